/*
 * Drives the disc label window FrmCD through its buttons, edit fields, panel clicks and handle
 * signals, over a CoverSession whose dialogs are scripted. It then checks the document's disc, the
 * session's modified flag and its undo history. Each test builds its own Label, which resets the
 * modified flag and the undo history before showing the window, so only the test's own actions are
 * counted. Answers to font, colour, file, printer and question dialogs are queued before the click
 * that opens them. The count from undoAllSteps is compared with the number of actions, so each
 * action must record exactly the expected number of undo steps.
 */
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

#include "cdlabel/ui/DiscLabelCommands.h"
#include "cdlabel/ui/DiscLabelPanel.h"
#include "cdlabel/ui/FrmCD.h"
#include "cover/ui/ColorButton.h"
#include "cover/ui/SelectionHandle.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/UndoSteps.h"

using Arrow = DiscLabelEditing::Arrow;

// The disc label window driven as a user drives it, over a session with scripted dialogs.
namespace {
struct Label {
    ScriptedDialogs dialogs;
    // The members are built in the order they are declared: the session needs the dialogs and the
    // window needs the session, so reordering them would hand over references to objects not yet
    // built.
    CoverSession session{dialogs};
    FrmCD window{session};

    Label() {
        // Clearing the flag and the history here means each test starts unmodified with nothing to
        // undo, whatever building the window did.
        session.setModified(false);
        session.clearUndoHistory();
        // A fixed window size gives every run the same panel layout, which the fixed points
        // clicked in selectsAndPlacesATextWithTheHandle depend on.
        window.resize(900, 700);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    // Returns a reference into the live document, so changes made through the window show up at
    // once.
    DiscLabel& disc() { return session.document().disc; }
};

QString writeBitmap(const QString& name, const QColor& color) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(color);
    const QString path = QDir::current().filePath(name);
    // An empty string means the save failed; opensAPicture checks for that.
    return image.save(path, "BMP") ? path : QString();
}
} // namespace

// Registering Arrow as a metatype lets it be a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Arrow)

class TestFrmCD : public QObject {
    Q_OBJECT

private slots:
    void movesAndStretchesThePicture_data();
    void movesAndStretchesThePicture();
    void editsTheTexts();
    void cancelledDialogsChangeNothing();
    void clearsTextsOnlyOnYes_data();
    void clearsTextsOnlyOnYes();
    void opensAPicture();
    void selectsAndPlacesATextWithTheHandle();
    void printsByTheChosenDriver();
    void labelSavesAndReloadsWithTheProject();
    void mainWindowItemsShowTheWindow();
};

void TestFrmCD::movesAndStretchesThePicture_data() {
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<bool>("largeStep");
    QTest::addColumn<bool>("inwards");
    QTest::addColumn<Arrow>("arrow");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<ElementRect>("expected"); // from the default 161, 89, 446, 446
    // The large step is 10 and the small step is 1: three moves right give 161 + 3 × 10 = 191.
    QTest::newRow("move right by 10, three times")
        << false << true << false << Arrow::Right << 3 << ElementRect{191, 89, 446, 446};
    QTest::newRow("move up by 1") << false << false << false << Arrow::Up << 2
                                  << ElementRect{161, 87, 446, 446};
    QTest::newRow("move left by 1") << false << false << false << Arrow::Left << 1
                                    << ElementRect{160, 89, 446, 446};
    QTest::newRow("move down by 10") << false << true << false << Arrow::Down << 1
                                     << ElementRect{161, 99, 446, 446};
    QTest::newRow("stretch right +") << true << false << false << Arrow::Right << 1
                                     << ElementRect{161, 89, 447, 446};
    // In stretch mode, plus moves the edge on the arrow's side outward, and Minus moves the
    // opposite edge in the arrow's direction. For example, right with Minus gives left 161 + 1 =
    // 162 and width 446 − 1 = 445.
    QTest::newRow("stretch right -") << true << false << true << Arrow::Right << 1
                                     << ElementRect{162, 89, 445, 446};
    QTest::newRow("stretch left +") << true << true << false << Arrow::Left << 1
                                    << ElementRect{151, 89, 456, 446};
    QTest::newRow("stretch left -") << true << false << true << Arrow::Left << 1
                                    << ElementRect{161, 89, 445, 446};
    QTest::newRow("stretch down +") << true << false << false << Arrow::Down << 1
                                    << ElementRect{161, 89, 446, 447};
    QTest::newRow("stretch down -") << true << true << true << Arrow::Down << 1
                                    << ElementRect{161, 99, 446, 436};
    QTest::newRow("stretch up +") << true << false << false << Arrow::Up << 1
                                  << ElementRect{161, 88, 446, 447};
    QTest::newRow("stretch up -") << true << false << true << Arrow::Up << 1
                                  << ElementRect{161, 89, 446, 445};
    // No limits: through zero and back.
    QTest::newRow("shrunk past nothing")
        << true << true << true << Arrow::Left << 46 << ElementRect{161, 89, -14, 446};
}

void TestFrmCD::movesAndStretchesThePicture() {
    QFETCH(bool, stretch);
    QFETCH(bool, largeStep);
    QFETCH(bool, inwards);
    QFETCH(Arrow, arrow);
    QFETCH(int, clicks);
    QFETCH(ElementRect, expected);
    Label label;
    QCOMPARE(label.disc().IMG1.rect, (ElementRect{161, 89, 446, 446}));
    // R10 sets the large step for stretching and P10 sets it for moving.
    if (largeStep)
        (stretch ? label.window.R10() : label.window.P10())->setChecked(true);
    if (inwards)
        label.window.Minus()->setChecked(true);
    QToolButton* button = stretch ? label.window.stretchArrow(arrow) : label.window.moveArrow(arrow);
    for (int i = 0; i < clicks; ++i)
        button->click();
    QCOMPARE(label.disc().IMG1.rect, expected);
    QVERIFY(label.session.isModified());
    // Each click must be exactly one undo step, and undoing all of them must restore the default
    // rect.
    QCOMPARE(undoAllSteps(label.session), clicks);
    QCOMPARE(label.disc().IMG1.rect, (ElementRect{161, 89, 446, 446}));
}

void TestFrmCD::editsTheTexts() {
    Label label;
    QLineEdit* field = label.window.editField(1);
    QCOMPARE(field->text(), label.disc().texts[1].text);
    field->clear();
    // Key clicks followed by insert build the whole text, which later undoes as a single step.
    QTest::keyClicks(field, QStringLiteral("Zlu"));
    field->insert(QStringLiteral("ťoučký kůň"));
    QCOMPARE(label.disc().texts[1].text, QStringLiteral("Zluťoučký kůň"));
    QVERIFY(label.session.isModified());

    TextFont chosen{QStringLiteral("DejaVu Serif"), 14, -19, Colors::Navy, StyleItalic, 238};
    // The answer is queued before the click; the chosen font's colour must also appear on that
    // text's colour button.
    label.dialogs.answerFont(chosen);
    label.window.fontButton(2)->click();
    QCOMPARE(label.disc().texts[2].font, chosen);
    QCOMPARE(label.window.colorButton(2)->faceColor(), Colors::Navy);

    label.dialogs.answerColor(Colors::Red);
    label.window.colorButton(3)->click();
    QCOMPARE(label.disc().texts[3].font.color, Colors::Red);
    QCOMPARE(label.window.colorButton(3)->faceColor(), Colors::Red);

    label.window.alignmentButton(0, Alignment::Right)->click();
    QCOMPARE(label.disc().texts[0].alignment, Alignment::Right);
    QVERIFY(label.dialogs.allAnswered());
    // The typing is one step, then font, colour and alignment one each.
    QCOMPARE(undoAllSteps(label.session), 4);
    // After the undo, the whole disc equals a fresh document's disc, which shows the edits touched
    // nothing else.
    QCOMPARE(label.disc(), CoverDocument().disc);
    // Undoing brings the edit field along.
    QCOMPARE(field->text(), CoverDocument().disc.texts[1].text);
}

void TestFrmCD::cancelledDialogsChangeNothing() {
    Label label;
    label.dialogs.cancelFont();
    label.window.fontButton(0)->click();
    label.dialogs.cancelColor();
    label.window.colorButton(0)->click();
    // An empty file name from the open dialog counts as a cancel, just like the cancelled font,
    // colour and printer dialogs.
    label.dialogs.answerOpenFile(QString());
    label.window.findChild<QToolButton*>(QStringLiteral("SpeedItem4"))->click();
    label.dialogs.cancelPrinter();
    // With driver 2, printing (SpeedItem3) asks for a printer, which is cancelled here.
    UserSettings::writeInteger(QStringLiteral("Drv"), 2);
    label.window.findChild<QToolButton*>(QStringLiteral("SpeedItem3"))->click();
    QVERIFY(label.dialogs.allAnswered());
    QVERIFY(label.dialogs.messages().isEmpty());
    QVERIFY(!label.session.isModified());
    QVERIFY(!label.session.canUndo());
}

void TestFrmCD::clearsTextsOnlyOnYes_data() {
    QTest::addColumn<int>("answer");
    // The rows are named after the two answers to the question; a non-zero answer clears the
    // texts.
    QTest::newRow("Ne") << 0;
    QTest::newRow("Ano") << 1;
}

void TestFrmCD::clearsTextsOnlyOnYes() {
    QFETCH(int, answer);
    Label label;
    label.dialogs.answerDotaz(answer);
    label.window.findChild<QToolButton*>(QStringLiteral("SpeedItem2"))->click();
    QVERIFY(label.dialogs.allAnswered());
    QCOMPARE(label.dialogs.asked.first().caption, QStringLiteral("Smazat text ?"));
    for (int i = 0; i < FrmCD::kTextCount; ++i) {
        // When answer is 0 every text keeps its default; when it is non-zero every text is empty,
        // both in the document and in its edit field.
        const QString expected = answer ? QString() : CoverDocument().disc.texts[size_t(i)].text;
        QCOMPARE(label.disc().texts[size_t(i)].text, expected);
        QCOMPARE(label.window.editField(i)->text(), expected);
    }
    // Only clearing marks the session as modified.
    QCOMPARE(label.session.isModified(), answer == 1);
}

void TestFrmCD::opensAPicture() {
    Label label;
    const QString start = QDir::currentPath();
    const QString blue = writeBitmap(QStringLiteral("modra.bmp"), Qt::blue);
    QVERIFY(!blue.isEmpty());
    label.dialogs.answerOpenFile(blue);
    label.window.SpeedItem4Click();
    QCOMPARE(label.dialogs.fileRequests.first().title, QStringLiteral("Otevřít nálepku CD..."));
    // The new picture replaces the image but keeps the default rect, and its path is recorded in
    // imageSources slot 5.
    QCOMPARE(label.disc().IMG1.picture.size(), QSize(20, 10));
    QCOMPARE(label.disc().IMG1.rect, (ElementRect{161, 89, 446, 446}));
    QCOMPARE(label.session.document().imageSources[5], blue);
    // The file dialog must leave the process's current directory as it was.
    QCOMPARE(QDir::currentPath(), start);
    QVERIFY(label.session.isModified());

    // A file that is no picture: the loader's message, the picture kept.
    const QString broken = QDir::current().filePath(QStringLiteral("rozbity.jpg"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    label.dialogs.answerOpenFile(broken);
    label.window.SpeedItem4Click();
    // A file that does not load produces exactly one message and leaves the earlier picture and
    // its recorded source in place.
    QCOMPARE(label.dialogs.messages().size(), 1);
    QCOMPARE(label.disc().IMG1.picture.size(), QSize(20, 10));
    QCOMPARE(label.session.document().imageSources[5], blue);
}

void TestFrmCD::selectsAndPlacesATextWithTheHandle() {
    Label label;
    DiscLabelPanel& panel = label.window.panel();
    const ElementRect txt2 = label.disc().texts[1].rect;
    // A click inside the second text selects it and counts as a change.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(txt2.left + 5, txt2.top + 5));
    QCOMPARE(label.window.selectedText(), 1);
    QVERIFY(panel.handle().isAttached());
    QVERIFY(label.session.isModified());
    // Selecting marks the session as modified but records no undo step.
    QVERIFY(!label.session.canUndo());

    // The handle reports a new place: one step.
    const ElementRect moved{240, 160, 300, 37};
    // Emitting elementPlaced directly stands in for dragging the handle, and it records exactly
    // one step.
    emit panel.handle().elementPlaced(moved);
    QCOMPARE(label.disc().texts[1].rect, moved);
    QCOMPARE(undoAllSteps(label.session), 1);
    QCOMPARE(label.disc().texts[1].rect, txt2);

    // A click on the white round the label releases it; the centre hole covers the texts.
    QCOMPARE(panel.textAt(QPoint(383, 311)), std::nullopt);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(620, 300));
    QCOMPARE(label.window.selectedText(), -1);
    QVERIFY(!panel.handle().isAttached());
}

void TestFrmCD::printsByTheChosenDriver() {
    Label label;
    // The second engine prints through the first engine's disc-label template: its print dialog.
    UserSettings::writeInteger(QStringLiteral("Drv"), 1);
    label.dialogs.cancelPrinter();
    label.window.SpeedItem3Click();
    QVERIFY(label.dialogs.allAnswered());
    UserSettings::writeInteger(QStringLiteral("Drv"), 7);
    // Driver 7 must raise no dialog at all, so only the other two prints leave entries in asked.
    label.window.SpeedItem3Click();
    QVERIFY(label.dialogs.unexpected.isEmpty());
    UserSettings::writeInteger(QStringLiteral("Drv"), 2);
    label.dialogs.cancelPrinter();
    label.window.SpeedItem3Click();
    QVERIFY(label.dialogs.allAnswered());
    QVERIFY(label.dialogs.messages().isEmpty());
    QCOMPARE(label.dialogs.asked.size(), 2);
}

void TestFrmCD::labelSavesAndReloadsWithTheProject() {
    const QString project = QDir::current().filePath(QStringLiteral("nalepka.tbp"));
    DiscLabel saved;
    {
        Label label;
        label.window.moveArrow(Arrow::Right)->click();
        label.window.stretchArrow(Arrow::Down)->click();
        label.window.editField(3)->setText(QStringLiteral("Příliš žluťoučký"));
        label.window.alignmentButton(3, Alignment::Left)->click();
        label.dialogs.answerOpenFile(writeBitmap(QStringLiteral("zelena.bmp"), Qt::green));
        label.window.SpeedItem4Click();
        QVERIFY(label.session.WriteProject(project));
        saved = label.disc();
    }
    Label reloaded;
    QVERIFY(reloaded.session.ReadProject(project));
    // One move right gives 161 + 1 = 162, and one stretch down gives 446 + 1 = 447.
    QCOMPARE(reloaded.disc().IMG1.rect, (ElementRect{162, 89, 446, 447}));
    QCOMPARE(reloaded.disc().texts[3].text, QStringLiteral("Příliš žluťoučký"));
    QCOMPARE(reloaded.disc().texts[3].alignment, Alignment::Left);
    QCOMPARE(reloaded.disc().IMG1.picture.image().pixel(0, 0), qRgb(0, 255, 0));
    QCOMPARE(reloaded.window.editField(3)->text(), QStringLiteral("Příliš žluťoučký"));
    QCOMPARE(reloaded.disc().texts, saved.texts);
}

void TestFrmCD::mainWindowItemsShowTheWindow() {
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    QWidget mainWindow;
    auto* menuItem = new QAction(&mainWindow);
    // The items are named before installCommands runs, and triggering them afterwards shows the
    // window, so the commands find them under these names.
    menuItem->setObjectName(QStringLiteral("TisknaCD1"));
    auto* toolItem = new QToolButton(&mainWindow);
    toolItem->setObjectName(QStringLiteral("PotickCD"));
    auto* commands = installCommands<DiscLabelCommands>(mainWindow, session);
    FrmCD* window = commands->window();
    // The commands create the window up front but leave it hidden.
    QVERIFY(window && !window->isVisible());
    menuItem->trigger();
    QVERIFY(window->isVisible());
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    QCOMPARE(window->windowTitle(), QStringLiteral("Tisk nálepky pro CD"));
    // Closing only hides it; the tool-bar item shows the same window again.
    window->SpeedItem1Click();
    QVERIFY(!window->isVisible());
    toolItem->click();
    QVERIFY(window->isVisible());
    // Showing the window twice must reuse the same FrmCD rather than create a second one.
    QCOMPARE(mainWindow.findChildren<FrmCD*>().size(), 1);
}

RAVELUND_TEST_MAIN(TestFrmCD)
#include "tst_frmcd.moc"
