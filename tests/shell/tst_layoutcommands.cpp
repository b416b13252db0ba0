/*
 * Tests the commands that load, save and apply element layouts and that switch which side of the
 * cover is shown. Each test starts in `init`, which rebuilds a private start folder seeded with
 * the shipped files, makes it the current directory, and builds scripted dialogs, a session that
 * has started up, and the commands over that session. The scripted dialogs take queued answers
 * before a command runs and record every request and question the command makes, and the tests
 * read that record afterwards. `cleanup` then fails the test if any dialog appeared unplanned or a
 * queued answer was left unused. Shipped layouts are checked both through the commands and through
 * the windows that `install` and the main window connect.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "cover/CoverPainter.h"
#include "persist/IniFile.h"
#include "persist/LayoutFile.h"
#include "shell/CoverSession.h"
#include "shell/DialogFolders.h"
#include "shell/LayoutCommands.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// Value an absent number reads as; a layout whose file is missing sets every field of every
// rectangle to it.
constexpr int kAbsent = IniFile::kAbsentNumber;
// Bounds of the two pages, used by `shippedLayouts` to require every text and any placed moving
// picture to lie inside its page.
const QRect kFrontPage(52, 76, 459, 456);
const QRect kBackPage(78, 609, 518, 445);
// Where the moving pictures wait above the pages when a layout does not use them.
const ElementRect kIM1Parked{296, 51, 121, 17};
const ElementRect kIM2Parked{296, 583, 121, 18};

using Command = void (LayoutCommands::*)();

// Gives element i the values 90 + i, 620 + 3i, 40 + i, 12 + i, so element 2 gets 92, 626, 42, 14;
// no two elements are equal, so a load that mixes up elements fails a comparison.
LayoutFile::Rectangles distinctRectangles() {
    LayoutFile::Rectangles rects;
    for (int i = 0; i < LayoutFile::kElementCount; ++i)
        rects[size_t(i)] = ElementRect{90 + i, 620 + 3 * i, 40 + i, 12 + i};
    return rects;
}

void writeLayout(const QString& path, const LayoutFile::Rectangles& rects) {
    // Removes any earlier file first, so the saved file holds only what `LayoutFile::write` puts
    // there.
    QFile::remove(path);
    IniFile file(path);
    LayoutFile::write(file, rects);
    QVERIFY(file.save());
}

// Lines of a text as the surface draws them, and the room they need in its font.
QSize neededSize(const TextElement& text) {
    // A memo is measured line by line, any other text as one line: width is the widest advance,
    // height is the line count times the font's line height, so three lines in a 15-pixel font
    // need 45.
    const QStringList lines = text.isMemo ? text.lines : QStringList{text.text};
    const QFontMetrics metrics(text.font.toQFont());
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSize(width, int(lines.size()) * metrics.height());
}
} // namespace

// Registers the member pointer type so `QTest::addColumn<Command>` and `QFETCH` can store and
// return it.
Q_DECLARE_METATYPE(Command)

// The layout and view commands on a session that has loaded the shipped default project from a
// start directory holding the shipped files.
class LayoutCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void saveThenOpenRestoresTheLayout();
    void saveOverAnExistingFileAsks_data();
    void saveOverAnExistingFileAsks();
    void saveThatCannotWriteSaysSo();
    void cancelledOpenStillSetsModified();
    void completeCoverLayoutAndTheSpine_data();
    void completeCoverLayoutAndTheSpine();
    void shippedLayoutsComeFromTheProgramsFolder();
    void missingShippedLayoutMovesEverythingAway();
    void layoutCommandIsOneUndoStep();
    void undoKeepsTheView();
    void views_data();
    void views();
    void layoutWhileOnlyTheFrontIsShown();
    void shippedLayouts_data();
    void shippedLayouts();
    void standardLayoutIsTheDefaultProjects();
    void installConnectsTheWindowsItems_data();
    void installConnectsTheWindowsItems();
    void mainWindowOffersTheCommands();

private:
    // Holds the queued answers and the record of asked dialogs that each test checks; the session
    // is built over it.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<LayoutCommands> m_commands;
    // Each test's folders live under it, and `cleanup` makes it the current directory again.
    QString m_base; // this run's own folder, not shared with other test programs
    // Folder seeded with the shipped files, made current in `init`; the commands must read shipped
    // layouts from here.
    QString m_start;
    // Second folder for the user's own layout files and for decoys that must not be read.
    QString m_elsewhere;
};

void LayoutCommandsTest::initTestCase() {
    m_base = QDir::currentPath();
}

void LayoutCommandsTest::init() {
    // Both folders are removed and made again for every test, so files written or renamed by one
    // test never reach the next.
    m_start = QDir(m_base).filePath(QStringLiteral("program"));
    m_elsewhere = QDir(m_base).filePath(QStringLiteral("elsewhere"));
    for (const QString& folder : {m_start, m_elsewhere}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    TestEnvironment::seedStartDirectory(m_start);
    QDir::setCurrent(m_start);
    // Forgetting the remembered folders makes the first layout dialog open in the documents
    // folder, as `saveThenOpenRestoresTheLayout` expects.
    TestEnvironment::forgetDialogFolders();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_session->startUp(QString());
    m_commands = std::make_unique<LayoutCommands>(*m_session);
}

void LayoutCommandsTest::cleanup() {
    // Lists every unplanned dialog in the failure message.
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    QVERIFY(m_dialogs->allAnswered());
    // The commands are released before the session they were built on.
    m_commands.reset();
    m_session.reset();
    QDir::setCurrent(m_base);
}

void LayoutCommandsTest::saveThenOpenRestoresTheLayout() {
    CoverDocument& doc = m_session->document();
    // Distinct rectangles make the later comparison show that every element, not just some, came
    // back from the file.
    LayoutFile::apply(doc, distinctRectangles());
    const auto saved = LayoutFile::rectanglesOf(doc);
    // Counts the signal so the test can show that a successful save emits it once.
    QSignalSpy released(m_session.get(), &CoverSession::positionButtonsReleased);

    const QString path = QDir(m_elsewhere).filePath(QStringLiteral("moje.pos"));
    m_dialogs->answerSaveFile(path);
    m_commands->MSavePosClick();
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_dialogs->asked.size(), 1); // a new file: no question
    // Copies: the list of requests grows and moves its items.
    const UserDialogs::FileRequest saveRequest = m_dialogs->fileRequests.last();
    QCOMPARE(saveRequest.title, QStringLiteral("Uložit pozice oken"));
    QCOMPARE(saveRequest.filter, QStringLiteral("Pozice oken (*.pos)|*.pos|Všechny soubory (*.*)|*.*"));
    QCOMPARE(saveRequest.defaultSuffix, QStringLiteral("pos"));
    // The first layout dialog opens in the user's documents, not where the program keeps its files.
    QCOMPARE(saveRequest.directory, DialogFolders::documentsFolder());
    QVERIFY(!m_session->isModified());
    QCOMPARE(released.count(), 1);
    QCOMPARE(m_commands->layoutFilePath(), path);
    // The save dialog must not leave the current directory changed.
    QCOMPARE(QDir::currentPath(), m_start);

    // Applying the standard layout first makes the rectangles differ, so the open below has
    // something to restore.
    m_commands->Standartnpozice1Click();
    QVERIFY(LayoutFile::rectanglesOf(doc) != saved);

    m_dialogs->answerOpenFile(path);
    m_commands->Otevtpozice1Click();
    const UserDialogs::FileRequest openRequest = m_dialogs->fileRequests.last();
    QCOMPARE(openRequest.title, QStringLiteral("Otevřít pozici oken"));
    QCOMPARE(openRequest.filter, saveRequest.filter);
    QCOMPARE(openRequest.defaultSuffix, QStringLiteral("pos"));
    QCOMPARE(openRequest.directory, m_elsewhere); // where the last layout went
    QCOMPARE(LayoutFile::rectanglesOf(doc), saved);
    // Opening also gives the second copies of these two texts the rectangles of their first
    // copies, since the file holds no rectangles of their own.
    QCOMPARE(doc.BTo2.rect, doc.BTo.rect);
    QCOMPARE(doc.BTit2.rect, doc.BTit.rect);
    // Unlike saving, opening a layout marks the project modified.
    QVERIFY(m_session->isModified());
    QCOMPARE(m_commands->layoutFilePath(), path);
    QCOMPARE(QDir::currentPath(), m_start);

    // The dialogs offer the name last chosen in them.
    m_dialogs->answerSaveFile(QString());
    m_commands->MSavePosClick();
    // Only what the dialog is offered is checked here; the save itself is not checked again.
    QCOMPARE(m_dialogs->fileRequests.last().selectedFile, path);
    m_dialogs->answerOpenFile(QString());
    m_commands->Otevtpozice1Click();
    QCOMPARE(m_dialogs->fileRequests.last().selectedFile, path);
}

void LayoutCommandsTest::saveOverAnExistingFileAsks_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << 1;
    QTest::newRow("no") << 0;
}

void LayoutCommandsTest::saveOverAnExistingFileAsks() {
    QFETCH(int, answer);
    const QString path = QDir(m_elsewhere).filePath(QStringLiteral("stara.pos"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file has another section besides the layout one, so the test can show that saving
        // over it keeps that section.
        f.write("[Autor]\r\nJmeno=Petr\r\n[VzhledOken]\r\n1ILeft=1\r\n");
    }
    LayoutFile::apply(m_session->document(), distinctRectangles());
    QSignalSpy released(m_session.get(), &CoverSession::positionButtonsReleased);

    m_dialogs->answerSaveFile(path);
    // Row "yes" answers 1 to the overwrite question and row "no" answers 0.
    m_dialogs->answerDotaz(answer);
    m_commands->MSavePosClick();
    const auto question = m_dialogs->asked.last();
    QCOMPARE(question.kind, QStringLiteral("ShowDotaz"));
    QCOMPARE(question.caption, QStringLiteral("Soubor existuje!"));
    QCOMPARE(question.text, QStringLiteral("Soubor již existuje! Přepsat ?"));
    QCOMPARE(question.picture, 1);

    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("Autor"), QStringLiteral("Jmeno")), QStringLiteral("Petr"));
    // Declining leaves the one layout key as written, adds no keys, and emits no signal.
    if (answer == 1) {
        QCOMPARE(LayoutFile::read(ini), distinctRectangles());
        QCOMPARE(released.count(), 1);
    } else {
        QCOMPARE(ini.readInteger(QStringLiteral("VzhledOken"), QStringLiteral("1ILeft")), 1);
        QCOMPARE(ini.keyCount(QStringLiteral("VzhledOken")), 1);
        QCOMPARE(released.count(), 0);
    }
    QCOMPARE(QDir::currentPath(), m_start);
}

void LayoutCommandsTest::saveThatCannotWriteSaysSo() {
    // A folder where the file should be: nothing can be written there.
    const QString path = QDir(m_elsewhere).filePath(QStringLiteral("slozka.pos"));
    // A folder under the file's name exists, so the save first asks about overwriting and then
    // reports that it could not write.
    QVERIFY(QDir().mkpath(path));
    m_dialogs->answerSaveFile(path);
    // The overwrite question must be answered, or `cleanup` fails on an unused answer.
    m_dialogs->answerDotaz(1);
    m_commands->MSavePosClick();
    QCOMPARE(m_dialogs->asked.last().kind, QStringLiteral("error"));
    QVERIFY(m_dialogs->asked.last().caption.contains(QStringLiteral("slozka.pos")));
}

void LayoutCommandsTest::cancelledOpenStillSetsModified() {
    // The open dialog is answered so that no file is chosen; the command still marks the project
    // modified but changes no rectangle and adds no undo step.
    const auto before = LayoutFile::rectanglesOf(m_session->document());
    QVERIFY(!m_session->isModified());
    m_dialogs->answerOpenFile(QString());
    m_commands->Otevtpozice1Click();
    QVERIFY(m_session->isModified());
    QCOMPARE(LayoutFile::rectanglesOf(m_session->document()), before);
    QVERIFY(!m_session->canUndo()); // nothing changed, nothing to undo
    QVERIFY(m_commands->layoutFilePath().isEmpty());
    QCOMPARE(QDir::currentPath(), m_start);
}

void LayoutCommandsTest::completeCoverLayoutAndTheSpine_data() {
    QTest::addColumn<int>("backLeft");
    QTest::addColumn<bool>("logoShown");
    QTest::addColumn<bool>("stripsVisible");
    QTest::addColumn<bool>("logoItemsVisible");
    // Left 52 puts the back picture over the strips, and the strips hide; left 78 shows them, and
    // the logo items show only when the strips show and the logo is on.
    QTest::newRow("back picture from the left strip, logo off") << 52 << false << false << false;
    QTest::newRow("back picture from the left strip, logo on") << 52 << true << false << false;
    QTest::newRow("back picture between the strips, logo off") << 78 << false << true << false;
    QTest::newRow("back picture between the strips, logo on") << 78 << true << true << true;
}

void LayoutCommandsTest::completeCoverLayoutAndTheSpine() {
    QFETCH(int, backLeft);
    QFETCH(bool, logoShown);
    QFETCH(bool, stripsVisible);
    QFETCH(bool, logoItemsVisible);
    CoverDocument& doc = m_session->document();
    // Start from the opposite state, so each row shows the command changing it.
    doc.BckImg.rect.left = backLeft == 52 ? 78 : 52;
    m_session->setSpineLogoShown(logoShown);
    // With the back picture at the other left, the full rule here gives the strips the opposite of
    // the row's expected visibility.
    m_session->applySpineRule(true);
    QCOMPARE(doc.spine.visible, !stripsVisible);

    auto rects = LayoutFile::rectanglesOf(doc);
    // The last rectangle is the back picture; both rows end it at 622, for left 52 with width 570
    // and for left 78 with width 544.
    rects.back() = ElementRect{backLeft, 609, 622 - backLeft, 445};
    // Writing over the shipped file in the start folder makes the command load these rectangles;
    // `init` seeds the folder again for the next test.
    writeLayout(QDir(m_start).filePath(QStringLiteral("d_sablie.pod")), rects);
    m_commands->InternetObalClick();
    QCOMPARE(doc.BckImg.rect.left, backLeft);
    QCOMPARE(doc.spine.visible, stripsVisible);
    QCOMPARE(doc.logo.itemsVisible, logoItemsVisible);
    QVERIFY(m_session->isModified());

    // Opening a layout applies the short form of the rule: the strips, not the logo items.
    const QString path = QDir(m_elsewhere).filePath(QStringLiteral("l.pos"));
    rects.back().left = backLeft == 52 ? 78 : 52;
    writeLayout(path, rects);
    // The logo items are flipped by hand, so they stay flipped only if opening leaves them alone.
    doc.logo.itemsVisible = !logoItemsVisible;
    m_dialogs->answerOpenFile(path);
    m_commands->Otevtpozice1Click();
    QCOMPARE(doc.spine.visible, !stripsVisible);
    QCOMPARE(doc.logo.itemsVisible, !logoItemsVisible);
}

void LayoutCommandsTest::shippedLayoutsComeFromTheProgramsFolder() {
    // The folder list of the contents window moves the current directory for good.
    writeLayout(QDir(m_elsewhere).filePath(QStringLiteral("d_sabl2.pod")), distinctRectangles());
    // With the current directory moved to a folder holding a decoy of the same name, the command
    // must still read the start folder's file.
    QDir::setCurrent(m_elsewhere);
    m_commands->ablona21Click();
    QCOMPARE(m_commands->layoutFilePath(), QDir(m_start).filePath(QStringLiteral("d_sabl2.pod")));
    QCOMPARE(LayoutFile::rectanglesOf(m_session->document()),
             LayoutFile::read(IniFile(m_commands->layoutFilePath())));
    QCOMPARE(QDir::currentPath(), m_elsewhere);

    // Found in any letter case, as the program's files always were.
    QVERIFY(QFile::rename(QDir(m_start).filePath(QStringLiteral("d_sabl4.pod")),
                          QDir(m_start).filePath(QStringLiteral("D_SABL4.POD"))));
    m_commands->ablona41Click();
    QCOMPARE(m_commands->layoutFilePath(), QDir(m_start).filePath(QStringLiteral("D_SABL4.POD")));
    // A missing file sets every field to the absent value, so a present value shows the renamed
    // file was read.
    QVERIFY(m_session->document().MTht.rect.left != kAbsent);
}

void LayoutCommandsTest::missingShippedLayoutMovesEverythingAway() {
    QVERIFY(QFile::remove(QDir(m_start).filePath(QStringLiteral("d_sabl3.pod"))));
    m_commands->ablona31Click();
    const CoverDocument& doc = m_session->document();
    for (const ElementRect& r : LayoutFile::rectanglesOf(doc))
        QCOMPARE(r, (ElementRect{kAbsent, kAbsent, kAbsent, kAbsent}));
    QCOMPARE(doc.BTo2.rect, doc.BTo.rect);
    QVERIFY(m_dialogs->asked.isEmpty()); // no message
    // The strips stay visible, as the back picture's left edge is absent and so does not meet the
    // strips.
    QVERIFY(doc.spine.visible);
    // Such a cover still paints.
    QImage image(kDesignSurfaceSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CoverPaintOptions options;
    options.drawFurniture = true;
    // The test passes if painting the all-absent layout returns.
    paintCover(painter, doc, options);
}

void LayoutCommandsTest::layoutCommandIsOneUndoStep() {
    // A full copy of the document, so the undo below must restore everything, not only the
    // rectangles.
    const CoverDocument before = m_session->document();
    m_commands->ablona51Click();
    QVERIFY(m_session->document() != before);
    QVERIFY(m_session->canUndo());
    m_session->undo();
    QCOMPARE(m_session->document(), before);
    // One undo empties the stack, so the command added exactly one step.
    QVERIFY(!m_session->canUndo());
    m_session->redo();
    QCOMPARE(LayoutFile::rectanglesOf(m_session->document()),
             LayoutFile::read(IniFile(QDir(m_start).filePath(QStringLiteral("d_sabl5.pod")))));
}

void LayoutCommandsTest::undoKeepsTheView() {
    // Undoing an edit made before switching to one side changes the text, not the side shown.
    m_session->setEditFieldText(0, QStringLiteral("upraveno"));
    // Switching the view adds no undo step, so the undo goes back to the text edit.
    m_commands->JenPredniClick();
    m_session->undo();
    QVERIFY(m_session->document().MTht.text != QStringLiteral("upraveno"));
    QVERIFY(m_session->document().MTht.visible);
    QVERIFY(!m_session->document().BTht.visible);
    QVERIFY(!m_session->document().spine.visible);

    // Undoing the complete-cover layout on both pages brings the strips back.
    m_commands->Obstrany1Click();
    // With both pages shown and the default back picture, the complete-cover layout hides the
    // strips.
    m_commands->InternetObalClick();
    QVERIFY(!m_session->document().spine.visible);
    m_session->undo();
    QVERIFY(m_session->document().spine.visible);
    QVERIFY(m_session->document().BTht.visible);
}

void LayoutCommandsTest::views_data() {
    QTest::addColumn<bool>("barcodeOption");
    QTest::addColumn<bool>("logoShown");
    QTest::newRow("no barcode, no logo") << false << false;
    QTest::newRow("barcode and logo") << true << true;
}

void LayoutCommandsTest::views() {
    QFETCH(bool, barcodeOption);
    QFETCH(bool, logoShown);
    CoverDocument& doc = m_session->document();
    // Sets the barcode show option directly, so each row can check that the views change only
    // whether the barcode is shown.
    doc.CK.visible = barcodeOption;
    m_session->setSpineLogoShown(logoShown);
    const auto rects = LayoutFile::rectanglesOf(doc);
    QSignalSpy released(m_session.get(), &CoverSession::positionButtonsReleased);

    // Captures the document by reference, so each call reads the state after the latest command;
    // it returns 1 when all front items are shown, 0 when none are, and -1 for any mix.
    const auto frontShown = [&] {
        bool all = doc.IM1.visible && doc.MainImg.visible && doc.mainFrameVisible;
        bool any = doc.IM1.visible || doc.MainImg.visible || doc.mainFrameVisible;
        for (const TextElement* t : doc.frontTexts()) {
            all = all && t->visible;
            any = any || t->visible;
        }
        return all ? 1 : any ? -1 : 0; // 1 all shown, 0 all hidden, -1 mixed
    };
    const auto backShown = [&] {
        // The strips count as part of the back, so a back-only view must show them and a
        // front-only view must hide them.
        const bool items[] = {doc.IM2.visible,   doc.BckImg.visible, doc.backFramesVisible,
                              doc.BTht.visible,  doc.BTno.visible,   doc.BTo2.visible,
                              doc.BTit2.visible, doc.BTdt.visible,   doc.spine.visible};
        const bool all = std::all_of(std::begin(items), std::end(items), [](bool b) { return b; });
        const bool any = std::any_of(std::begin(items), std::end(items), [](bool b) { return b; });
        return all ? 1 : any ? -1 : 0;
    };

    m_commands->JenPredniClick();
    QCOMPARE(frontShown(), 1);
    QCOMPARE(backShown(), 0);
    // The front-only view hides the logo items and the barcode whatever their options are.
    QVERIFY(!doc.logo.itemsVisible);
    QVERIFY(!doc.barcodeShown());
    QCOMPARE(doc.CK.visible, barcodeOption); // the show option itself stays
    QCOMPARE(released.count(), 1);

    m_commands->JenZadniClick();
    QCOMPARE(frontShown(), 0);
    QCOMPARE(backShown(), 1);
    // The back-only view shows the logo items and the barcode as their options say.
    QCOMPARE(doc.logo.itemsVisible, logoShown);
    QCOMPARE(doc.barcodeShown(), barcodeOption);
    QCOMPARE(released.count(), 2);

    m_commands->Obstrany1Click();
    QCOMPARE(frontShown(), 1);
    QCOMPARE(backShown(), 1);
    QCOMPARE(doc.logo.itemsVisible, logoShown);
    QCOMPARE(doc.barcodeShown(), barcodeOption);
    QCOMPARE(released.count(), 2); // both pages leave the position buttons as they are

    // Only the back with the back picture over the strips: the full spine rule hides them.
    doc.BckImg.rect.left = doc.spine.CDL.left;
    m_commands->JenZadniClick();
    QVERIFY(!doc.spine.visible);
    QVERIFY(!doc.logo.itemsVisible);
    QCOMPARE(doc.barcodeShown(), barcodeOption);
    // Set back before the final comparison, which needs the rectangles unchanged; the view
    // commands themselves neither modify the project nor add undo steps.
    doc.BckImg.rect.left = 78;

    QVERIFY(!m_session->isModified());
    QVERIFY(!m_session->canUndo());
    QCOMPARE(LayoutFile::rectanglesOf(doc), rects);
}

void LayoutCommandsTest::layoutWhileOnlyTheFrontIsShown() {
    CoverDocument& doc = m_session->document();
    m_session->setSpineLogoShown(true);
    m_commands->JenPredniClick();
    // A layout applied while only the front is shown keeps the back hidden, strips and logo items
    // included.
    m_commands->ablona11Click();
    QVERIFY(!doc.spine.visible);
    QVERIFY(!doc.logo.itemsVisible);
    QVERIFY(!doc.BckImg.visible);
    m_commands->Obstrany1Click();
    // Showing both pages brings back the strips and the logo items, as the logo is on.
    QVERIFY(doc.spine.visible);
    QVERIFY(doc.logo.itemsVisible);
}

void LayoutCommandsTest::shippedLayouts_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("completeCover");
    QTest::newRow("standard") << &LayoutCommands::Standartnpozice1Click << "default.pod" << false;
    QTest::newRow("template 1") << &LayoutCommands::ablona11Click << "d_sabl1.pod" << false;
    QTest::newRow("template 2") << &LayoutCommands::ablona21Click << "d_sabl2.pod" << false;
    QTest::newRow("template 3") << &LayoutCommands::ablona31Click << "d_sabl3.pod" << false;
    QTest::newRow("template 4") << &LayoutCommands::ablona41Click << "d_sabl4.pod" << false;
    QTest::newRow("template 5") << &LayoutCommands::ablona51Click << "d_sabl5.pod" << false;
    // Only this row must put the back picture between the strips and hide them; every other row
    // must cover the back page exactly and keep the strips shown.
    QTest::newRow("complete cover") << &LayoutCommands::InternetObalClick << "d_sablie.pod" << true;
}

void LayoutCommandsTest::shippedLayouts() {
    QFETCH(Command, command);
    QFETCH(QString, file);
    QFETCH(bool, completeCover);
    const QString path = QDir(m_start).filePath(file);
    const IniFile ini(path);
    // Each shipped file must hold exactly the keys of the layout section.
    QCOMPARE(ini.keyCount(LayoutFile::kSection), LayoutFile::kKeyCount);

    (m_commands.get()->*command)();
    QCOMPARE(m_commands->layoutFilePath(), path);
    const CoverDocument& doc = m_session->document();
    // Every field of every rectangle must be present in each shipped file.
    for (const ElementRect& r : LayoutFile::rectanglesOf(doc)) {
        for (int value : {r.left, r.top, r.width, r.height})
            QVERIFY(value != kAbsent);
    }

    // Every text inside its page, clear of the other texts and of its page's moving picture, and
    // large enough for the default project's text in its font.
    const auto front = doc.frontTexts();
    const std::vector<const TextElement*> back{&doc.BTht, &doc.BTno, &doc.BTo, &doc.BTit, &doc.BTdt};
    const auto checkPage = [&](const std::vector<const TextElement*>& texts, const QRect& page,
                               const ElementRect& movingPicture) {
        // Each pair of texts is checked once, from the first text of the pair.
        for (size_t i = 0; i < texts.size(); ++i) {
            const TextElement& t = *texts[i];
            const QRect r = toQRect(t.rect);
            QVERIFY2(page.contains(r), qPrintable(t.name));
            const QSize needed = neededSize(t);
            QVERIFY2(
                r.width() >= needed.width() && r.height() >= needed.height(),
                qPrintable(
                    QStringLiteral("%1 needs %2 x %3").arg(t.name).arg(needed.width()).arg(needed.height())));
            QVERIFY2(!r.intersects(toQRect(movingPicture)), qPrintable(t.name));
            for (size_t j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!r.intersects(toQRect(texts[j]->rect)),
                         qPrintable(t.name + QLatin1Char('/') + texts[j]->name));
        }
    };
    // The front texts are copied into a vector so that both pages share one check.
    checkPage(std::vector<const TextElement*>(front.begin(), front.end()), kFrontPage, doc.IM1.rect);
    checkPage(back, kBackPage, doc.IM2.rect);

    // The moving pictures lie on their pages or wait above them.
    QVERIFY(kFrontPage.contains(toQRect(doc.IM1.rect)) || doc.IM1.rect == kIM1Parked);
    QVERIFY(kBackPage.contains(toQRect(doc.IM2.rect)) || doc.IM2.rect == kIM2Parked);

    if (completeCover) {
        QCOMPARE(doc.BckImg.rect.left, doc.spine.CDL.left);
        // The back picture runs from the left strip's left edge to the right strip's right edge,
        // and from the top of the back page down its full height.
        QCOMPARE(doc.BckImg.rect.left + doc.BckImg.rect.width, doc.spine.CDR.left + doc.spine.CDR.width);
        QCOMPARE(doc.BckImg.rect.top, kBackPage.top());
        QCOMPARE(doc.BckImg.rect.height, kBackPage.height());
        QVERIFY(!doc.spine.visible);
    } else {
        // Without the complete cover, the back picture fills exactly the back page.
        QCOMPARE(toQRect(doc.BckImg.rect), kBackPage);
        QVERIFY(doc.spine.visible);
    }

    // Each layout is a layout of its own.
    static QList<LayoutFile::Rectangles> seen;
    const auto rects = LayoutFile::rectanglesOf(doc);
    QVERIFY(!seen.contains(rects));
    seen << rects;
}

void LayoutCommandsTest::standardLayoutIsTheDefaultProjects() {
    // What the user sees at start comes back with the standard layout.
    const CoverDocument atStart = m_session->document();
    // Applying other rectangles first means the standard layout must restore the start state, not
    // merely leave it unchanged.
    LayoutFile::apply(m_session->document(), distinctRectangles());
    m_commands->Standartnpozice1Click();
    QCOMPARE(LayoutFile::rectanglesOf(m_session->document()), LayoutFile::rectanglesOf(atStart));
    // The second copies of these two texts come back to their start state too.
    QCOMPARE(m_session->document().BTo2.rect, atStart.BTo2.rect);
    QCOMPARE(m_session->document().BTit2.rect, atStart.BTit2.rect);
}

void LayoutCommandsTest::installConnectsTheWindowsItems_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("layoutFile"); // for the shipped layouts
    QTest::addColumn<QString>("dialog");     // for the commands that ask for a file (cancelled here)
    QTest::newRow("Otevtpozice1") << "Otevtpozice1"
                                  << ""
                                  << "openFile";
    QTest::newRow("MSavePos") << "MSavePos"
                              << ""
                              << "saveFile";
    QTest::newRow("Standartnpozice1") << "Standartnpozice1"
                                      << "default.pod"
                                      << "";
    QTest::newRow("Standartnpozice2") << "Standartnpozice2"
                                      << "default.pod"
                                      << "";
    QTest::newRow("ablona11") << "ablona11"
                              << "d_sabl1.pod"
                              << "";
    QTest::newRow("ablona21") << "ablona21"
                              << "d_sabl2.pod"
                              << "";
    QTest::newRow("ablona31") << "ablona31"
                              << "d_sabl3.pod"
                              << "";
    QTest::newRow("ablona41") << "ablona41"
                              << "d_sabl4.pod"
                              << "";
    QTest::newRow("ablona51") << "ablona51"
                              << "d_sabl5.pod"
                              << "";
    QTest::newRow("InternetObal") << "InternetObal"
                                  << "d_sablie.pod"
                                  << "";
    // The tool button and the menu item for the complete cover must both load the same file.
    QTest::newRow("Komplet") << "Komplet"
                             << "d_sablie.pod"
                             << "";
    QTest::newRow("JenPredni") << "JenPredni"
                               << ""
                               << "";
    QTest::newRow("JenZadni") << "JenZadni"
                              << ""
                              << "";
    QTest::newRow("Obstrany1") << "Obstrany1"
                               << ""
                               << "";
}

void LayoutCommandsTest::installConnectsTheWindowsItems() {
    QFETCH(QString, item);
    QFETCH(QString, layoutFile);
    QFETCH(QString, dialog);
    // A stand-in for the main window: its menu items and the tool button, found by name.
    QWidget window;
    // The full set of menu item names looked up by `install`; only the row's item is triggered.
    const QStringList actionNames{
        QStringLiteral("Otevtpozice1"),     QStringLiteral("MSavePos"),  QStringLiteral("Standartnpozice1"),
        QStringLiteral("Standartnpozice2"), QStringLiteral("ablona11"),  QStringLiteral("ablona21"),
        QStringLiteral("ablona31"),         QStringLiteral("ablona41"),  QStringLiteral("ablona51"),
        QStringLiteral("InternetObal"),     QStringLiteral("JenPredni"), QStringLiteral("JenZadni"),
        QStringLiteral("Obstrany1")};
    auto* menu = new QObject(&window); // actions may sit deeper in the tree
    for (const QString& name : actionNames) {
        auto* action = new QAction(name, menu);
        action->setObjectName(name);
    }
    auto* complete = new QToolButton(&window);
    complete->setObjectName(QStringLiteral("Komplet"));
    // `install` must make the window the parent of the commands it creates.
    LayoutCommands* commands = LayoutCommands::install(window, *m_session);
    QCOMPARE(commands->parent(), &window);

    if (dialog == QLatin1String("openFile"))
        m_dialogs->answerOpenFile(QString());
    else if (dialog == QLatin1String("saveFile"))
        m_dialogs->answerSaveFile(QString());
    // Both pages are hidden before a view command, so each view shows what it shows.
    m_session->document().MainImg.visible = false;
    m_session->document().BckImg.visible = false;
    // The complete cover is a tool button, not an action, so that row falls through to clicking
    // it.
    if (auto* action = window.findChild<QAction*>(item))
        action->trigger();
    else
        complete->click();

    const CoverDocument& doc = m_session->document();
    if (!layoutFile.isEmpty()) {
        QCOMPARE(commands->layoutFilePath(), QDir(m_start).filePath(layoutFile));
        QVERIFY(m_session->isModified());
    } else if (!dialog.isEmpty()) {
        // A cancelled dialog is the only entry recorded, and its kind names the dialog asked for.
        QCOMPARE(m_dialogs->asked.size(), 1);
        QCOMPARE(m_dialogs->asked.first().kind, dialog);
    } else {
        QVERIFY(commands->layoutFilePath().isEmpty());
        // Each view shows its own page: only the back-only view leaves the front picture hidden,
        // only the front-only view leaves the back picture hidden.
        QCOMPARE(doc.MainImg.visible, item != QLatin1String("JenZadni"));
        QCOMPARE(doc.BckImg.visible, item != QLatin1String("JenPredni"));
    }
    // One command per click, however the window is searched.
    QCOMPARE(m_session->canUndo(), !layoutFile.isEmpty());
    if (m_session->canUndo()) {
        m_session->undo();
        QVERIFY(!m_session->canUndo());
    }
}

void LayoutCommandsTest::mainWindowOffersTheCommands() {
    TFrmMain window(*m_dialogs);
    CoverSession& session = window.session();
    // The main window's session takes the current directory at start, which `init` set to the
    // start folder.
    QCOMPARE(session.startDirectory(), m_start);
    window.ablona21->trigger();
    QCOMPARE(LayoutFile::rectanglesOf(session.document()),
             LayoutFile::read(IniFile(QDir(m_start).filePath(QStringLiteral("d_sabl2.pod")))));
    window.Komplet->click();
    // The complete-cover layout puts the back picture over the strips, so they hide.
    QVERIFY(!session.document().spine.visible);
    window.JenZadni->trigger();
    QVERIFY(!session.document().MainImg.visible);
    window.Obstrany1->trigger();
    // Showing both pages brings the front picture back after the back-only view.
    QVERIFY(session.document().MainImg.visible);
}

RAVELUND_TEST_MAIN(LayoutCommandsTest)
#include "tst_layoutcommands.moc"
