/*
 * Tests the spine designer, which edits the spine strips, title and logo of a CoverSession's
 * document through handlers named after form controls. Every test gets a fresh start directory,
 * seeded with the shipped files and made current, and a session that has loaded the default
 * project with an empty undo history and no modified flag. Dialog answers are queued in advance
 * through ScriptedDialogs, and cleanup fails any test that raised an unscripted dialog or left an
 * answer unused. Results are read back from the document, the undo history, the user settings,
 * side picture files and projects saved with WriteProject.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTest>
#include <functional>

#include "cover/CoverPainter.h"
#include "cover/SpineStrip.h"
#include "persist/IniFile.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"
#include "shell/SpineDesigner.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/UndoSteps.h"

namespace {
using Operation = std::function<void(SpineDesigner&, ScriptedDialogs&)>;

// The font a scripted font dialog returns. Rows compare the stored font with it as a whole, so
// every field must pass through the handler.
const TextFont kChosenFont{QStringLiteral("Times New Roman"), 14, -19, Colors::Red, StyleItalic, 238};
// Colours are handed to the colour dialog as integers. gradientColoursAreMirrored shows kRed
// painting as Qt::red and kBlue as Qt::blue.
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;

// Encodes a solid image of one colour into memory in the given format. The default 12×20 size
// differs from the 10×30 used where a reopened picture's size is checked.
QByteArray encodeImage(const QColor& color, const char* format, QSize size = QSize(12, 20)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Truncates any earlier contents, so rewriting the project after filtering its lines leaves none
// of the old text. Unlike the startup tests' helper, it creates no folders.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// The colour in the middle of a picture as the strips would show it.
QColor centreColour(const Picture& picture) {
    const QImage image = picture.image();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

QColor pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}
} // namespace

using namespace Qt::StringLiterals;
// Registers the std::function type so that addColumn and QFETCH can carry operations as row data.
Q_DECLARE_METATYPE(Operation)

// The spine designer's operations on a session that has loaded the shipped default project from
// a start directory holding the shipped files.
class SpineDesignerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void defaultState();
    void everyChangeIsOneUndoStep_data();
    void everyChangeIsOneUndoStep();
    void cancelledDialogsChangeNothing_data();
    void cancelledDialogsChangeNothing();
    void typingMakesOneStep();
    void gradientColoursAreMirrored();
    void placementIsStored_data();
    void placementIsStored();
    void logoLayout();
    void logoTooLongLeavesAnEmptyTitle();
    void openingAPicture_data();
    void openingAPicture();
    void pictureTheLoaderCannotRead_data();
    void pictureTheLoaderCannotRead();
    void displayOffAndOnAgain();
    void sideFileTypeIsProbed();
    void openingTheWindow_data();
    void openingTheWindow();
    void projectWithSpinePictureReopensWhole();

private:
    // The session is built on the dialogs, and the designer on the session. cleanup therefore
    // resets the designer before the session, and the dialogs, declared first, are destroyed last.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<SpineDesigner> m_designer;
    // m_base is the current directory when the test case starts. Each test's program and pictures
    // folders live below it, and cleanup returns to it.
    QString m_base;
    QString m_start;
    QString m_pictures;
    TestEnvironment m_environment;
};

void SpineDesignerTest::initTestCase() {
    m_base = QDir::currentPath();
}

void SpineDesignerTest::init() {
    // Both folders are removed and recreated, so side pictures or projects a previous test wrote
    // cannot affect this one.
    m_start = QDir(m_base).filePath(QStringLiteral("program"));
    m_pictures = QDir(m_base).filePath(QStringLiteral("pictures"));
    for (const QString& folder : {m_start, m_pictures}) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    // The start directory is seeded before it becomes current, and the session is created only
    // afterwards. This order lets startUp with an empty path load the default project found there.
    TestEnvironment::seedStartDirectory(m_start);
    QDir::setCurrent(m_start);
    TestEnvironment::forgetDialogFolders();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_session->startUp(QString());
    // Loading the default project must not count as an edit. Clearing the history and the modified
    // flag means each test sees only its own steps.
    m_session->clearUndoHistory();
    m_session->setModified(false);
    m_designer = std::make_unique<SpineDesigner>(*m_session);
}

void SpineDesignerTest::cleanup() {
    // Every scripted answer must have been used and no unscripted dialog raised. The failure
    // message lists the unexpected dialogs.
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    QVERIFY(m_dialogs->allAnswered());
    m_designer.reset();
    m_session.reset();
    // Returning to m_base lets the next init remove and recreate the program folder while it is
    // not current.
    QDir::setCurrent(m_base);
}

// This is the default state the layout tests start from: both strips at top 609 and 445 rows tall,
// a centred title, the gradient shown, and no logo or picture.
void SpineDesignerTest::defaultState() {
    const CoverDocument& doc = m_session->document();
    QVERIFY(doc.spine.gradientShown);
    QVERIFY(!m_designer->pictureShown());
    QCOMPARE(int(doc.spine.placement), int(SpinePlacement::Center));
    QVERIFY(!doc.logo.shown);
    QVERIFY(!doc.logo.itemsVisible);
    QCOMPARE(doc.spine.CDL, (ElementRect{52, 609, 24, 445}));
    QCOMPARE(doc.spine.CDR, (ElementRect{598, 609, 24, 445}));
    QCOMPARE(m_designer->pictureStatus(), QStringLiteral("(none)"));
}

void SpineDesignerTest::everyChangeIsOneUndoStep_data() {
    QTest::addColumn<Operation>("operation");
    // Each row makes one change. Where the handler opens a dialog, the row queues the answer
    // first, and some rows check the stored value before the undo check runs.
    QTest::newRow("title text") << Operation(
        [](SpineDesigner& d, ScriptedDialogs&) { d.EdtChange(u"Hřbet"_s); });
    QTest::newRow("title font") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerFont(kChosenFont);
        d.RxSpeedButton1Click();
        QCOMPARE(d.spine().font, kChosenFont);
    });
    QTest::newRow("title colour") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerColor(kRed);
        d.ClBt1Click();
        QCOMPARE(d.spine().font.color, kRed);
    });
    QTest::newRow("placement left") << Operation(
        [](SpineDesigner& d, ScriptedDialogs&) { d.setPlacement(SpinePlacement::Left); });
    QTest::newRow("placement right") << Operation(
        [](SpineDesigner& d, ScriptedDialogs&) { d.setPlacement(SpinePlacement::Right); });
    QTest::newRow("first colour") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerColor(kRed);
        d.RxSpeedButton2Click();
        QCOMPARE(d.spine().firstColor, kRed);
    });
    QTest::newRow("last colour") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerColor(kBlue);
        d.RxSpeedButton3Click();
        QCOMPARE(d.spine().lastColor, kBlue);
    });
    QTest::newRow("tile") << Operation(
        [](SpineDesigner& d, ScriptedDialogs&) { d.setPictureStretched(false); });
    QTest::newRow("picture shown") << Operation(
        [](SpineDesigner& d, ScriptedDialogs&) { d.setPictureShown(true); });
    QTest::newRow("logo text") << Operation(
        [](SpineDesigner& d, ScriptedDialogs&) { d.EdLgChange(u"Logo"_s); });
    QTest::newRow("logo font") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerFont(kChosenFont);
        d.BtnFntLogaClick();
        QCOMPARE(d.logo().font, kChosenFont);
    });
    QTest::newRow("logo colour") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerColor(kBlue);
        d.ClBt2Click();
        QCOMPARE(d.logo().font.color, kBlue);
    });
    QTest::newRow("first logo colour") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerColor(kRed);
        d.RxSpeedButton6Click();
        QCOMPARE(d.logo().firstColor, kRed);
    });
    QTest::newRow("last logo colour") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerColor(kBlue);
        d.RxSpeedButton7Click();
        QCOMPARE(d.logo().lastColor, kBlue);
    });
    QTest::newRow("logo shown") << Operation([](SpineDesigner& d, ScriptedDialogs&) { d.LogoClick(true); });
    // One call gives the separator height to both logo lines, IMGL and IMGR.
    QTest::newRow("separator") << Operation([](SpineDesigner& d, ScriptedDialogs&) {
        d.SPChange(7);
        QCOMPARE(d.logo().IMGL.height, 7);
        QCOMPARE(d.logo().IMGR.height, 7);
    });
}

// undoAllSteps counts the undo steps needed to empty the history. The count must be exactly one,
// after which the document must equal the copy taken before the change.
void SpineDesignerTest::everyChangeIsOneUndoStep() {
    QFETCH(Operation, operation);
    const CoverDocument before = m_session->document();
    operation(*m_designer, *m_dialogs);
    QVERIFY(m_session->isModified());
    QVERIFY(!(m_session->document() == before));
    QCOMPARE(undoAllSteps(*m_session), 1);
    QVERIFY(m_session->document() == before);
}

void SpineDesignerTest::cancelledDialogsChangeNothing_data() {
    QTest::addColumn<Operation>("operation");
    // Builds an operation from a pointer to a parameterless handler, which cancels the font dialog
    // first. The colour variant below does the same for colour handlers.
    const auto font = [](void (SpineDesigner::*click)()) {
        return Operation([click](SpineDesigner& d, ScriptedDialogs& s) {
            s.cancelFont();
            (d.*click)();
        });
    };
    const auto color = [](void (SpineDesigner::*click)()) {
        return Operation([click](SpineDesigner& d, ScriptedDialogs& s) {
            s.cancelColor();
            (d.*click)();
        });
    };
    QTest::newRow("title font") << font(&SpineDesigner::RxSpeedButton1Click);
    QTest::newRow("logo font") << font(&SpineDesigner::BtnFntLogaClick);
    QTest::newRow("title colour") << color(&SpineDesigner::ClBt1Click);
    QTest::newRow("first colour") << color(&SpineDesigner::RxSpeedButton2Click);
    QTest::newRow("last colour") << color(&SpineDesigner::RxSpeedButton3Click);
    QTest::newRow("logo colour") << color(&SpineDesigner::ClBt2Click);
    QTest::newRow("first logo colour") << color(&SpineDesigner::RxSpeedButton6Click);
    QTest::newRow("last logo colour") << color(&SpineDesigner::RxSpeedButton7Click);
    // An empty path answers the open-file dialog as a cancel.
    QTest::newRow("picture") << Operation([](SpineDesigner& d, ScriptedDialogs& s) {
        s.answerOpenFile(QString());
        d.RxSpeedButton5Click();
    });
    // A separator of 16 is outside the accepted range and is ignored, while
    // logoTooLongLeavesAnEmptyTitle shows that 15 is taken.
    QTest::newRow("separator out of range")
        << Operation([](SpineDesigner& d, ScriptedDialogs&) { d.SPChange(16); });
}

// Nothing may change: the document equals the copy, the modified flag stays clear and no undo step
// exists.
void SpineDesignerTest::cancelledDialogsChangeNothing() {
    QFETCH(Operation, operation);
    const CoverDocument before = m_session->document();
    operation(*m_designer, *m_dialogs);
    QVERIFY(m_session->document() == before);
    QVERIFY(!m_session->isModified());
    QVERIFY(!m_session->canUndo());
}

void SpineDesignerTest::typingMakesOneStep() {
    const QString original = m_session->document().spine.text;
    // Three successive edits of the title text merge into one undo step, so a single undo brings
    // back the original title.
    for (const QString& text : {u"H"_s, u"Hř"_s, u"Hřb"_s})
        m_designer->EdtChange(text);
    QCOMPARE(m_session->document().spine.text, u"Hřb"_s);
    QCOMPARE(undoAllSteps(*m_session), 1);
    QCOMPARE(m_session->document().spine.text, original);
}

void SpineDesignerTest::gradientColoursAreMirrored() {
    m_dialogs->answerColor(kRed);
    m_designer->RxSpeedButton2Click();
    m_dialogs->answerColor(kBlue);
    m_designer->RxSpeedButton3Click();

    // As the surface paints the strips: the left one red at the top and blue at the bottom, the
    // right one the other way round.
    QImage image(kDesignSurfaceSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The title is cleared on a copy so it cannot cover the sampled pixels. These lie 5 pixels in
    // from each strip's left edge, on its first and last row.
    CoverDocument doc = m_session->document();
    doc.spine.text.clear();
    paintCover(painter, doc);
    painter.end();
    const ElementRect& left = doc.spine.CDL;
    const ElementRect& right = doc.spine.CDR;
    // The first colour sits at the top of the left strip and the last colour at its bottom. The
    // right strip runs the other way.
    QCOMPARE(pixel(image, left.left + 5, left.top), QColor(Qt::red));
    QCOMPARE(pixel(image, left.left + 5, left.top + left.height - 1), QColor(Qt::blue));
    QCOMPARE(pixel(image, right.left + 5, right.top), QColor(Qt::blue));
    QCOMPARE(pixel(image, right.left + 5, right.top + right.height - 1), QColor(Qt::red));
}

void SpineDesignerTest::placementIsStored_data() {
    QTest::addColumn<SpinePlacement>("placement");
    QTest::addColumn<int>("stored");
    QTest::newRow("left") << SpinePlacement::Left << 3;
    QTest::newRow("centre") << SpinePlacement::Center << 2;
    QTest::newRow("right") << SpinePlacement::Right << 1;
}

void SpineDesignerTest::placementIsStored() {
    QFETCH(SpinePlacement, placement);
    QFETCH(int, stored);
    // The default placement is Center, so the centre row first moves to Left, which makes storing
    // Center follow a real change.
    if (placement == SpinePlacement::Center)
        m_designer->setPlacement(SpinePlacement::Left);
    m_designer->setPlacement(placement);
    // The project is written and the integer under SecCD/CDAlTxt is read back: Left is stored as
    // 3, Center as 2 and Right as 1.
    const QString path = QDir(m_start).filePath(QStringLiteral("umisteni.tbp"));
    QVERIFY(m_session->WriteProject(path));
    QCOMPARE(IniFile(path).readInteger(QStringLiteral("SecCD"), QStringLiteral("CDAlTxt")), stored);
}

void SpineDesignerTest::logoLayout() {
    m_designer->SPChange(2);
    m_designer->EdLgChange(u"MOJE"_s);
    m_designer->LogoClick(true);
    const CoverDocument& doc = m_session->document();
    // W is the laid-out width of the logo text, and the expected boxes below are expressed in it.
    const int W = logoTextWidth(doc.logo.font, doc.logo.text);
    QVERIFY(W > 0);
    // Left strip from the top: title, line, logo; right strip: logo, line, title.
    QCOMPARE(doc.spine.CDL, (ElementRect{52, 609, 24, 435 - W - 2}));
    QCOMPARE(doc.logo.IMGL, (ElementRect{52, 609 + 435 - W - 2, 24, 2}));
    QCOMPARE(doc.logo.TXTL, (ElementRect{52, 609 + 435 - W, 24, W + 10}));
    QCOMPARE(doc.logo.TXTR, (ElementRect{598, 609, 24, W + 10}));
    QCOMPARE(doc.logo.IMGR, (ElementRect{598, 619 + W, 24, 2}));
    QCOMPARE(doc.spine.CDR, (ElementRect{598, 619 + W + 2, 24, 435 - W - 2}));
    QVERIFY(doc.logo.itemsVisible);

    // A longer text and another separator lay the strips out again at once.
    m_designer->SPChange(9);
    m_designer->EdLgChange(u"MOJE DLOUHÉ LOGO"_s);
    // doc is a reference to the session's document, so it shows the new layout without being
    // fetched again.
    const int W2 = logoTextWidth(doc.logo.font, doc.logo.text);
    QVERIFY(W2 > W);
    QCOMPARE(doc.spine.CDL.height, 435 - W2 - 9);
    QCOMPARE(doc.spine.CDR.top, 619 + W2 + 9);

    // Hiding the logo restores both full 445-row strips and clears itemsVisible.
    m_designer->LogoClick(false);
    QCOMPARE(doc.spine.CDL, (ElementRect{52, 609, 24, 445}));
    QCOMPARE(doc.spine.CDR, (ElementRect{598, 609, 24, 445}));
    QVERIFY(!doc.logo.itemsVisible);
}

void SpineDesignerTest::logoTooLongLeavesAnEmptyTitle() {
    // Separator 15 with 200 wide letters asks for more than 445 rows. Both title heights stop at
    // 0, the left logo box ends at the strip's bottom edge 609 + 445, the right title starts
    // there, and the left line stays at or below 609.
    m_designer->SPChange(15);
    m_designer->EdLgChange(QString(200, QLatin1Char('W')));
    m_designer->LogoClick(true);
    const CoverDocument& doc = m_session->document();
    QCOMPARE(doc.spine.CDL.height, 0);
    QCOMPARE(doc.spine.CDR.height, 0);
    // The logo boxes and lines stay within the strips' 445 rows.
    QCOMPARE(doc.logo.TXTL.top + doc.logo.TXTL.height, 609 + 445);
    QCOMPARE(doc.spine.CDR.top, 609 + 445);
    QVERIFY(doc.logo.IMGL.top >= 609);
}

void SpineDesignerTest::openingAPicture_data() {
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<QString>("status"); // empty: the picture's path
    QTest::newRow("display off") << false << SpineDesigner::kNotStored;
    QTest::newRow("display on") << true << QString();
}

void SpineDesignerTest::openingAPicture() {
    QFETCH(bool, shownBefore);
    QFETCH(QString, status);
    // The history is cleared after turning the display on, so the undo count below covers only the
    // opening of the picture.
    if (shownBefore)
        m_designer->setPictureShown(true);
    m_session->clearUndoHistory();
    const QString path = QDir(m_pictures).filePath(QStringLiteral("hrbet.bmp"));
    writeFile(path, encodeImage(Qt::green, "BMP"));

    m_dialogs->answerOpenFile(path);
    m_designer->RxSpeedButton5Click();

    const CoverDocument& doc = m_session->document();
    // The dialog must have used the picture filter. The status is kNotStored when the display was
    // off beforehand and the path otherwise. The path goes into imageSources[2] and both ImgLR and
    // ImgLRName, and the picture replaces the gradient.
    QCOMPARE(m_dialogs->fileRequests.last().filter, SpineDesigner::kPictureFilter);
    QCOMPARE(m_designer->pictureStatus(), status.isEmpty() ? path : status);
    QCOMPARE(doc.imageSources[2], path);
    QVERIFY(!doc.spine.gradientShown);
    QVERIFY(m_designer->pictureShown());
    QCOMPARE(centreColour(doc.spine.picture), QColor(Qt::green));
    QCOMPARE(UserSettings::readString(QStringLiteral("ImgLR")), path);
    QCOMPARE(UserSettings::readString(QStringLiteral("ImgLRName")), path);
    // One undo reverses the whole opening, including turning the display on, so the gradient comes
    // back only when the display was off before.
    QCOMPARE(undoAllSteps(*m_session), 1);
    QCOMPARE(m_session->document().spine.gradientShown, !shownBefore);
    QVERIFY(m_session->document().spine.picture.isNull());
}

void SpineDesignerTest::pictureTheLoaderCannotRead_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Rows: a GIF, which the picture loader does not read, and a .jpg file whose contents do not
    // decode as an image.
    QTest::newRow("GIF is not read") << "obrazek.gif" << encodeImage(Qt::green, "GIF");
    QTest::newRow("damaged JPEG") << "poskozeny.jpg" << QByteArray("\xFF\xD8\xFF\xE0 not a JPEG at all");
}

void SpineDesignerTest::pictureTheLoaderCannotRead() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // Both settings start as kNone, so the checks below can show that a failed load leaves them
    // untouched.
    UserSettings::writeString(QStringLiteral("ImgLR"), SpineDesigner::kNone);
    UserSettings::writeString(QStringLiteral("ImgLRName"), SpineDesigner::kNone);
    const QString path = QDir(m_pictures).filePath(name);
    writeFile(path, bytes);

    m_dialogs->answerOpenFile(path);
    m_designer->RxSpeedButton5Click();

    // The loader's message; the status and the source name have taken the path, nothing else.
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(m_dialogs->asked.last().kind, QStringLiteral("error"));
    QCOMPARE(m_designer->pictureStatus(), path);
    QCOMPARE(m_session->document().imageSources[2], path);
    // The gradient stays and no picture is kept, even though the status and imageSources[2]
    // already hold the path.
    QVERIFY(m_session->document().spine.gradientShown);
    QVERIFY(m_session->document().spine.picture.isNull());
    QCOMPARE(UserSettings::readString(QStringLiteral("ImgLR")), SpineDesigner::kNone);
    QCOMPARE(UserSettings::readString(QStringLiteral("ImgLRName")), SpineDesigner::kNone);
}

void SpineDesignerTest::displayOffAndOnAgain() {
    const QString path = QDir(m_pictures).filePath(QStringLiteral("hrbet.bmp"));
    writeFile(path, encodeImage(Qt::green, "BMP"));
    m_dialogs->answerOpenFile(path);
    m_designer->RxSpeedButton5Click();

    // Turning the display off brings back the gradient and drops the picture. With no side file
    // yet, the status is kNotStored.
    m_designer->setPictureShown(false);
    const CoverDocument& doc = m_session->document();
    QVERIFY(doc.spine.gradientShown);
    QVERIFY(doc.spine.picture.isNull());
    QCOMPARE(m_designer->pictureStatus(), SpineDesigner::kNotStored);

    // Checked again: the picture comes back from the file "ImgLRName" names ...
    m_designer->setPictureShown(true);
    // The opened path is what ImgLRName holds here, so the green picture returns.
    QCOMPARE(centreColour(doc.spine.picture), QColor(Qt::green));
    QCOMPARE(m_designer->pictureStatus(), SpineDesigner::kNotStored);

    // ... or from its side file, when there is one.
    writeFile(path + QStringLiteral(".im3"), encodeImage(Qt::magenta, "BMP"));
    // The side file is the ImgLRName value plus ".im3". Once it exists, the status reads as
    // stored, hidden or shown along with the display, and turning the display on loads the side
    // file (magenta) instead of the original (green).
    m_designer->setPictureShown(false);
    QCOMPARE(m_designer->pictureStatus(), SpineDesigner::kStoredHidden);
    m_designer->setPictureShown(true);
    QCOMPARE(centreColour(doc.spine.picture), QColor(Qt::magenta));
    QCOMPARE(m_designer->pictureStatus(), SpineDesigner::kStoredShown);
}

void SpineDesignerTest::sideFileTypeIsProbed() {
    // A side file holding a JPEG under a project without "Img3Type": first recorded as ".ERR",
    // then every extension is tried; the last that reads it is ".jpeg".
    const QString project = m_session->projectFilePath();
    // The default project must exist as a file, because its Img3Type entry is removed on disk
    // below.
    QVERIFY(!project.isEmpty());
    {
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArrayList kept;
        // Keys are matched regardless of case, so every spelling of the Img3Type line is dropped.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.toLower().startsWith("img3type="))
                kept.push_back(line);
        }
        file.close();
        writeFile(project, kept.join('\n'));
    }
    QVERIFY(!IniFile(project).contains(QStringLiteral("SecCD"), QStringLiteral("Img3Type")));
    const QString name = QStringLiteral("hrbet");
    // ImgLRName holds only a bare name, so the side file is written into the start directory,
    // which is the current directory.
    writeFile(QDir(m_start).filePath(name + QStringLiteral(".im3")), encodeImage(Qt::yellow, "JPG"));
    UserSettings::writeString(QStringLiteral("ImgLRName"), name);

    m_designer->setPictureShown(true);
    QCOMPARE(centreColour(m_session->document().spine.picture).name(), QColor(Qt::yellow).name());
    // The probe records the extension that read the side file in the project, under
    // SecCD/Img3Type.
    QCOMPARE(IniFile(project).readString(QStringLiteral("SecCD"), QStringLiteral("Img3Type")), u".jpeg"_s);
    QCOMPARE(m_designer->pictureStatus(), SpineDesigner::kStoredShown);
}

void SpineDesignerTest::openingTheWindow_data() {
    QTest::addColumn<bool>("pictureShown");
    QTest::addColumn<bool>("sideFile");
    QTest::addColumn<QString>("status");
    QTest::newRow("gradient, stored") << false << true << SpineDesigner::kStoredHidden;
    QTest::newRow("gradient, not stored") << false << false << SpineDesigner::kNotStored;
    QTest::newRow("picture, stored") << true << true << SpineDesigner::kStoredShown;
    QTest::newRow("picture, not stored") << true << false << SpineDesigner::kNotStored;
}

void SpineDesignerTest::openingTheWindow() {
    QFETCH(bool, pictureShown);
    QFETCH(bool, sideFile);
    QFETCH(QString, status);
    const QString name = QStringLiteral("nazev");
    UserSettings::writeString(QStringLiteral("ImgLRName"), name);
    if (sideFile)
        writeFile(QDir(m_start).filePath(name + QStringLiteral(".im3")), encodeImage(Qt::cyan, "BMP"));
    m_designer->setPictureShown(pictureShown);
    // ImgLR is removed directly from the native user settings, so UserSettings reads it back as
    // kAbsentText.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Kavrin"_s, u"Velmora"_s)
        .remove(u"Set/ImgLR"_s);
    QCOMPARE(UserSettings::readString(QStringLiteral("ImgLR")), UserSettings::kAbsentText);

    // FormShow sets the status from the display flag and from whether the side file exists, and
    // writes kNone back to the missing ImgLR.
    m_designer->FormShow();
    QCOMPARE(m_designer->pictureStatus(), status);
    QCOMPARE(UserSettings::readString(QStringLiteral("ImgLR")), SpineDesigner::kNone);
}

void SpineDesignerTest::projectWithSpinePictureReopensWhole() {
    const QString path = QDir(m_pictures).filePath(QStringLiteral("hrbet.bmp"));
    // A 10×30 picture, unlike the default size, lets the reopened size show that the image itself
    // was saved and read back.
    writeFile(path, encodeImage(Qt::green, "BMP", QSize(10, 30)));
    m_dialogs->answerOpenFile(path);
    m_designer->RxSpeedButton5Click();
    m_designer->setPictureStretched(false);
    m_designer->setPlacement(SpinePlacement::Right);
    m_designer->EdtChange(u"Nové album"_s);
    m_designer->EdLgChange(u"LOGO"_s);
    m_designer->SPChange(4);
    m_designer->LogoClick(true);
    // The CK fields are set through edit next to the designer's changes, to check that they
    // survive the same save.
    m_session->edit([](CoverDocument& d) {
        d.CK.number = u"12345"_s;
        d.CK.visible = true;
        d.CK.rect = ElementRect{400, 700, 200, 90};
    });
    const CoverDocument saved = m_session->document();
    const QString project = QDir(m_start).filePath(QStringLiteral("album.tbp"));
    QVERIFY(m_session->WriteProject(project));

    // A second session on the same dialogs reads the project. Its spine settings, picture, logo,
    // both strip rectangles and CK must match the saved copy.
    CoverSession reopened(*m_dialogs);
    QVERIFY(reopened.ReadProject(project));
    const CoverDocument& read = reopened.document();
    QCOMPARE(read.spine.text, saved.spine.text);
    QCOMPARE(int(read.spine.placement), int(SpinePlacement::Right));
    QVERIFY(!read.spine.stretchPicture);
    QVERIFY(!read.spine.gradientShown);
    QCOMPARE(read.spine.picture.size(), QSize(10, 30));
    QCOMPARE(centreColour(read.spine.picture), QColor(Qt::green));
    QCOMPARE(read.logo, saved.logo);
    QCOMPARE(read.spine.CDL, saved.spine.CDL);
    QCOMPARE(read.spine.CDR, saved.spine.CDR);
    QCOMPARE(read.CK, saved.CK);
}

QTEST_MAIN(SpineDesignerTest)
#include "tst_spinedesigner.moc"
