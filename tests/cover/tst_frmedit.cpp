/*
 * Drives the text editor window FrmEdit through a scripted cover session and checks that the memo
 * lines stored in the session's CoverDocument, its modified flag and its undo history keep in step
 * with what the editor shows. Each test builds a Designer and opens one of two kinds of editor.
 * Info editors stay open and are handed back to the test. The contents editor is modal, so its
 * checks go into whileContentsEditorOpen and run once it shows. Keystrokes, clicks and direct
 * QPlainTextEdit calls then edit the text area, including long lines that the editor shows in
 * kLongParagraph-sized pieces, and init clears the stored window placement before every test.
 */
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

#include "cover/ui/DesignSurface.h"
#include "cover/ui/EditingRows.h"
#include "cover/ui/FrmEdit.h"
#include "shell/CoverSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/UndoSteps.h"

namespace {
// Holds one session with its design surface and editing rows in a shown window. Declaration order
// matters: session is built from dialogs, so dialogs must come first, and on destruction window
// goes before session and dialogs, taking the surface and rows it parents with it.
struct Designer {
    ScriptedDialogs dialogs;
    CoverSession session{dialogs};
    QWidget window;
    // Parented to window, which deletes it; the raw pointer is never deleted here.
    DesignSurface* surface = nullptr;
    EditingRows* rows = nullptr;
    // Runs inside the modal contents editor, once it is shown.
    std::function<void(FrmEdit*)> whileContentsEditorOpen;

    // Puts contents into the BTo memo and info into BTit, then clears the modified flag and the
    // undo history, so a test's modified checks and undo step counts see only what the test itself
    // did.
    explicit Designer(const QStringList& contents = {}, const QStringList& info = {}) {
        surface = new DesignSurface(session.document(), &window);
        rows = installEditingRows(*surface, session, &window);
        QObject::connect(rows, &EditingRows::editorOpened, rows, [this](FrmEdit* editor) {
            // Only an editor whose targetCode() is 1 gets the script and the automatic close; the
            // editors openInfo returns are left open for the test.
            if (editor->targetCode() != 1)
                return;
            // The editor runs modally inside openEditor, so anything done directly here would
            // happen before it is shown; a zero-delay timer fires once its modal loop runs. With
            // the editor as context object, the timer is dropped if the editor is gone first.
            QTimer::singleShot(0, editor, [this, editor] {
                if (whileContentsEditorOpen)
                    whileContentsEditorOpen(editor);
                // Closing ends the modal run so that openEditor can return; the check skips an
                // editor the script already closed, for example by clicking button 1.
                if (editor->isVisible())
                    editor->close();
            });
        });
        // Setting the lines goes through the session like any other edit; the two resets below
        // keep that setup out of the tests' modified and undo checks.
        session.setMemoLines(&CoverDocument::BTo, contents);
        session.setMemoLines(&CoverDocument::BTit, info);
        session.setModified(false);
        session.clearUndoHistory();
        // The window takes the surface's size and is exposed before any editor opens, so geometry
        // and focus checks work on a window that is really shown.
        window.resize(surface->size());
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    CoverDocument& doc() { return session.document(); }
    // Each call opens a further info editor (one test opens three) and waits until it is exposed
    // before returning it; the caller closes it.
    FrmEdit* openInfo() {
        FrmEdit* editor = rows->openEditor(MemoTarget::Info);
        (void)QTest::qWaitForWindowExposed(editor);
        return editor;
    }
    // Returns what undoAllSteps reports for the session; tests compare it with the number of steps
    // they expect and then check that the document is back to its earlier state.
    int undoSteps() { return undoAllSteps(session); }
};

// Positions count one step per paragraph break, including the soft breaks of a long line. With an
// anchor, the anchor is placed first and the position is then moved with KeepAnchor, so
// putCursor(editor, 12, 3) selects 3 to 12 and leaves the cursor at 12; an anchor of -1 gives a
// plain cursor.
void putCursor(FrmEdit* editor, int position, int anchor = -1) {
    QTextCursor cursor(editor->textArea()->document());
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0)
        cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->textArea()->setTextCursor(cursor);
}

// The editor's text read the slow way: one line per paragraph, a final empty one not counted.
QStringList linesOfPlainText(const QPlainTextEdit* text) {
    QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
    // On an empty document split gives one empty string, which is dropped, so an empty text reads
    // as the empty list the cleared-text row expects.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Digit i is (i + offset) % 10, so digits(5, 3) is "34567"; in a long line made this way any shift
// of a character by one changes the text. The uninitialised string is filled in full.
QString digits(int length, int offset = 0) {
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = QChar(u'0' + (i + offset) % 10);
    return text;
}
} // namespace

// Each slot is a Qt Test case, and each _data slot feeds rows to the slot of the same name.
class TestFrmEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void window();
    void bottomBar_data();
    void bottomBar();
    void fontComesFromTheProjectFileOnDisk();
    void openingSetsModifiedOnlyForAText_data();
    void openingSetsModifiedOnlyForAText();
    void typingGoesIntoTheMemo();
    void contentsEditorIsModalAndAligns();
    void editorFontSizeButtons();
    void insertTextClosesTheEditor();
    void severalInfoEditorsShowTheCurrentInfoText();
    void infoEditorFollowsLongLines();
    void infoEditorFollowsAnyChangeOfTheInfoText_data();
    void infoEditorFollowsAnyChangeOfTheInfoText();
    void textAreaGoesWhileTheEditorIsWhole();
    void placementIsRemembered();
    void mainWindowGoesWithAnInfoEditorOpen();
    void paragraphsStayInStepWithTheText_data();
    void paragraphsStayInStepWithTheText();
    void longLinesAcrossSoftBreaks_data();
    void longLinesAcrossSoftBreaks();
};

// Runs before every slot; placementIsRemembered relies on it so that only its own first editor's
// geometry is stored.
void TestFrmEdit::init() {
    // Every test starts from a window that has never been placed.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
              QStringLiteral("Velmora"))
        .remove(QStringLiteral("FrmEdit"));
}

// The default editor is 473 x 305 with a bar 36 pixels high below the text area, which leaves the
// area 473 x 269.
void TestFrmEdit::window() {
    Designer d;
    FrmEdit* editor = d.openInfo();
    QCOMPARE(editor->windowTitle(), QStringLiteral("Editace textu"));
    QCOMPARE(editor->toolTip(), QStringLiteral("Vložte text"));
    QCOMPARE(editor->size(), QSize(473, 305));
    const Qt::WindowFlags flags = editor->windowFlags();
    QVERIFY(flags & Qt::WindowStaysOnTopHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!editor->isModal());

    QPlainTextEdit* text = editor->textArea();
    QCOMPARE(text->objectName(), QStringLiteral("Text"));
    QCOMPARE(text->geometry(), QRect(0, 0, 473, 305 - 36));
    QCOMPARE(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(text->font().pixelSize(), 11);

    // The text area fills whatever is left above the bar.
    editor->resize(600, 400);
    QCOMPARE(text->geometry(), QRect(0, 0, 600, 364));
    // Button 1 keeps x 118 and sits 6 pixels below the area's new bottom at 364, so the bar moves
    // down as the area grows while keeping its height.
    QCOMPARE(editor->button(1)->mapTo(editor, QPoint(0, 0)), QPoint(118, 364 + 6));
    editor->close();
}

// Places are relative to the bar; bottomBar moves them down by 269, the height of the text area at
// the default size.
void TestFrmEdit::bottomBar_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("hint");
    QTest::newRow("SpeedButton6") << 6 << QRect(43, 6, 28, 25) << "Zvětšit písmo v editoru";
    QTest::newRow("SpeedButton5") << 5 << QRect(75, 6, 28, 25) << "Zmenšit písmo v editoru";
    QTest::newRow("SpeedButton1") << 1 << QRect(118, 6, 121, 25) << "Vložit text";
    QTest::newRow("SpeedButton2") << 2 << QRect(254, 6, 28, 25) << "Zarovnat vlevo";
    QTest::newRow("SpeedButton3") << 3 << QRect(286, 6, 28, 25) << "Zarovnat na střed";
    QTest::newRow("SpeedButton4") << 4 << QRect(318, 6, 28, 25) << "Zarovnat vpravo";
}

void TestFrmEdit::bottomBar() {
    QFETCH(int, number);
    QFETCH(QRect, place);
    QFETCH(QString, hint);
    Designer d;
    FrmEdit* editor = d.openInfo();
    QToolButton* button = editor->button(number);
    QVERIFY(button);
    QCOMPARE(button->objectName(), QStringLiteral("SpeedButton%1").arg(number));
    QCOMPARE(QRect(button->mapTo(editor, QPoint(0, 0)), button->size()), place.translated(0, 305 - 36));
    QCOMPARE(button->toolTip(), hint);
    // Button 1 is the one button with a label; every other one must show an icon.
    if (number == 1)
        QCOMPARE(button->text(), QStringLiteral("Vložit text"));
    else
        QVERIFY(!button->icon().isNull());
    editor->close();
}

// Three stages: no project file yet, then a project written with Courier New and set 238, then the
// memo changed after writing and before a second editor opens.
void TestFrmEdit::fontComesFromTheProjectFileOnDisk() {
    Designer d({QStringLiteral("a")}, {QStringLiteral("b")});
    // Without a project file the keys are absent: the face "ERROR" is applied as it is.
    FrmEdit* first = d.openInfo();
    QCOMPARE(first->textArea()->font().family(), QStringLiteral("ERROR"));
    QCOMPARE(first->editorCharset(), d.doc().BTit.font.charset);
    first->close();

    d.doc().BTit.font.face = QStringLiteral("Courier New");
    d.doc().BTit.font.charset = 238;
    QVERIFY(d.session.WriteProject(QDir::current().filePath(QStringLiteral("fonts.tbp"))));
    // A font chosen since the project was written is not what the editor opens with...
    d.doc().BTit.font.face = QStringLiteral("Times New Roman");
    d.doc().BTit.font.charset = 0;
    FrmEdit* editor = d.openInfo();
    // The expected family goes through TextFont::toQFont, so whatever family the platform resolves
    // Courier New to is what the editor must show.
    QCOMPARE(editor->textArea()->font().family(), TextFont{QStringLiteral("Courier New")}.toQFont().family());
    // ...but a character set that differs from the memo's is corrected when it shows.
    QCOMPARE(editor->editorCharset(), 0);
    QCOMPARE(editor->textArea()->font().pixelSize(), 11);
    editor->close();
}

// Neither an empty memo nor a single empty line counts as a text; only real lines make opening the
// editor set the modified flag.
void TestFrmEdit::openingSetsModifiedOnlyForAText_data() {
    QTest::addColumn<QStringList>("contents");
    QTest::addColumn<bool>("modified");
    QTest::newRow("empty") << QStringList() << false;
    QTest::newRow("one empty line") << QStringList{QString()} << false;
    QTest::newRow("lines") << QStringList{QStringLiteral("01 Úvod"), QString(), QStringLiteral("03")} << true;
}

void TestFrmEdit::openingSetsModifiedOnlyForAText() {
    QFETCH(QStringList, contents);
    QFETCH(bool, modified);
    Designer d(contents);
    QString shown;
    d.whileContentsEditorOpen = [&](FrmEdit* editor) { shown = editor->textArea()->toPlainText(); };
    // For the contents editor openEditor returns nullptr once the modal run is over; shown holds
    // the text the script saw while the editor was open.
    QVERIFY(d.rows->openEditor(MemoTarget::Contents) == nullptr);
    // The lines appear joined by line breaks: "01 Úvod", an empty paragraph and "03".
    QCOMPARE(shown, contents.join(QLatin1Char('\n')));
    QCOMPARE(d.session.isModified(), modified);
    QCOMPARE(d.doc().BTo.lines, contents);
    // Writing the same lines back is no step.
    QVERIFY(!d.session.canUndo());
}

// Each keystroke reaches BTit at once, and BTit2 receives the same lines joined by line breaks,
// while BTo is left alone.
void TestFrmEdit::typingGoesIntoTheMemo() {
    Designer d({}, {QStringLiteral("Nahráno"), QStringLiteral("2004")});
    const CoverDocument before = d.doc();
    FrmEdit* editor = d.openInfo();
    QPlainTextEdit* text = editor->textArea();
    text->setFocus();
    // Typing starts after "2004", so the second line becomes "2004ab".
    text->moveCursor(QTextCursor::End);
    QTest::keyClicks(text, QStringLiteral("ab"));
    QCOMPARE(d.doc().BTit.lines, (QStringList{QStringLiteral("Nahráno"), QStringLiteral("2004ab")}));
    QCOMPARE(d.doc().BTit2.text, QStringLiteral("Nahráno\n2004ab"));
    // A line break at the end is no line of its own until something is typed on it.
    QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(d.doc().BTit.lines.size(), 2);
    QTest::keyClicks(text, QStringLiteral("c"));
    QCOMPARE(d.doc().BTit.lines, (QStringList{QStringLiteral("Nahráno"), QStringLiteral("2004ab"), "c"}));
    QVERIFY(d.session.isModified());
    QCOMPARE(d.doc().BTo, before.BTo);
    editor->close();
    // The whole typing is one step.
    QCOMPARE(d.undoSteps(), 1);
    QVERIFY(d.doc() == before);
}

// The script runs while the editor is the application's active modal widget; button 4 is right
// alignment in the bottomBar table.
void TestFrmEdit::contentsEditorIsModalAndAligns() {
    Designer d({QStringLiteral("01")});
    bool modal = false;
    d.whileContentsEditorOpen = [&](FrmEdit* editor) {
        modal = editor->isModal() && QApplication::activeModalWidget() == editor;
        QTest::mouseClick(editor->button(4), Qt::LeftButton);
    };
    QVERIFY(d.rows->openEditor(MemoTarget::Contents) == nullptr);
    QVERIFY(modal);
    // BTo and BTo2 both take the alignment, and BTit stays left.
    QCOMPARE(d.doc().BTo.alignment, Alignment::Right);
    QCOMPARE(d.doc().BTo2.alignment, Alignment::Right);
    QCOMPARE(d.doc().BTit.alignment, Alignment::Left);
    QVERIFY(d.session.isModified());
    // The editor is gone once it closed.
    QVERIFY(d.window.findChildren<FrmEdit*>().isEmpty());
}

// Button 5 takes one point off per press from 8 and stops at 1, which the seventh of twelve
// presses reaches; three presses on button 6 then give 4.
void TestFrmEdit::editorFontSizeButtons() {
    Designer d;
    const CoverDocument before = d.doc();
    FrmEdit* editor = d.openInfo();
    const int start = editor->editorFontSize();
    QCOMPARE(start, 8);
    for (int press = 1; press <= 12; ++press) {
        QTest::mouseClick(editor->button(5), Qt::LeftButton);
        // Expected runs 7, 6, ..., 1, then stays at 1 for presses eight to twelve.
        const int expected = std::max(1, start - press);
        QCOMPARE(editor->editorFontSize(), expected);
        QCOMPARE(editor->textArea()->font().pointSize(), expected);
    }
    for (int press = 1; press <= 3; ++press)
        QTest::mouseClick(editor->button(6), Qt::LeftButton);
    QCOMPARE(editor->editorFontSize(), 4);
    // The editor's own font only.
    QVERIFY(d.doc() == before);
    QVERIFY(!d.session.isModified());
    editor->close();
}

// The script types x, Return and y into the contents editor and clicks button 1, which must close
// the editor at once; the two lines then reach BTo and, joined, BTo2.
void TestFrmEdit::insertTextClosesTheEditor() {
    Designer d;
    d.whileContentsEditorOpen = [&](FrmEdit* editor) {
        editor->textArea()->setFocus();
        QTest::keyClicks(editor->textArea(), QStringLiteral("x"));
        QTest::keyClick(editor->textArea(), Qt::Key_Return);
        QTest::keyClicks(editor->textArea(), QStringLiteral("y"));
        QTest::mouseClick(editor->button(1), Qt::LeftButton);
        QVERIFY(!editor->isVisible());
    };
    d.rows->openEditor(MemoTarget::Contents);
    QCOMPARE(d.doc().BTo.lines, (QStringList{"x", "y"}));
    QCOMPARE(d.doc().BTo2.text, QStringLiteral("x\ny"));
}

// Two info editors on one memo: an edit in either reaches the memo and the other editor, whose
// cursor keeps its place in the text.
void TestFrmEdit::severalInfoEditorsShowTheCurrentInfoText() {
    Designer d({QStringLiteral("obsah")}, {QStringLiteral("info"), QStringLiteral("druhý")});
    FrmEdit* first = d.openInfo();
    FrmEdit* second = d.openInfo();
    QVERIFY(first != second && first->isVisible() && second->isVisible());
    // The second does not cover the first: it stands off by about a title bar.
    const QPoint apart = second->pos() - first->pos();
    QVERIFY2(apart.x() >= 20 && apart.y() >= 20,
             qPrintable(QStringLiteral("%1 %2").arg(apart.x()).arg(apart.y())));
    QCOMPARE(second->size(), first->size());

    putCursor(second, 7); // "info\ndr|uhý"
    first->textArea()->setFocus();
    putCursor(first, 4);
    // The 1 goes in at 4, the end of "info"; the second editor's cursor at 7 lies after it and
    // moves one on, to 8.
    QTest::keyClicks(first->textArea(), QStringLiteral("1"));
    QCOMPARE(d.doc().BTit.lines, (QStringList{"info1", "druhý"}));
    // The other editor shows it, its cursor still before "uhý".
    QCOMPARE(second->textArea()->toPlainText(), QStringLiteral("info1\ndruhý"));
    QCOMPARE(second->textArea()->textCursor().position(), 8);
    QTest::keyClicks(second->textArea(), QStringLiteral("X"));
    QCOMPARE(d.doc().BTit.lines, (QStringList{"info1", "drXuhý"}));
    QCOMPARE(first->textArea()->toPlainText(), QStringLiteral("info1\ndrXuhý"));
    // The first editor's cursor at 5, after "info1", lies before the X and stays.
    QCOMPARE(first->textArea()->textCursor().position(), 5);

    // A contents editor opened and closed in between leaves the info editors their target.
    d.rows->openEditor(MemoTarget::Contents);
    QTest::keyClicks(first->textArea(), QStringLiteral("3"));
    QCOMPARE(d.doc().BTit.lines, (QStringList{"info13", "drXuhý"}));
    QCOMPARE(second->editorLines(), d.doc().BTit.lines);
    QCOMPARE(d.doc().BTo.lines, QStringList{"obsah"});

    // A third editor stands apart from both.
    FrmEdit* third = d.openInfo();
    // At least 40 in Manhattan distance, twice each single offset checked above.
    QVERIFY((third->pos() - first->pos()).manhattanLength() >= 40);
    QVERIFY((third->pos() - second->pos()).manhattanLength() >= 40);
    QCOMPARE(third->textArea()->toPlainText(), QStringLiteral("info13\ndrXuhý"));
    third->close();
    first->close();
    second->close();
    // Each editor's typing is a step of its own.
    QCOMPARE(d.undoSteps(), 3);
    QCOMPARE(d.doc().BTit.lines, (QStringList{"info", "druhý"}));
}

void TestFrmEdit::infoEditorFollowsLongLines() {
    // A line long enough to be shown in pieces, typed at in one editor and followed by another.
    const int piece = FrmEdit::kLongParagraph;
    Designer d({}, {digits(20000), QStringLiteral("konec")});
    FrmEdit* first = d.openInfo();
    FrmEdit* second = d.openInfo();
    // With pieces of 8192 the soft breaks take positions 8192 and 16385, so 16394 lies 8
    // characters into the third piece, before line character 16392. Position 8193, where the first
    // editor types, is the start of the second piece, before line character 8192.
    putCursor(second, 2 * piece + 10);
    first->textArea()->setFocus();
    putCursor(first, piece + 1);
    QTest::keyClicks(first->textArea(), QStringLiteral("x"));
    const QStringList expected{QString(digits(20000)).insert(piece, u'x'), QStringLiteral("konec")};
    QCOMPARE(d.doc().BTit.lines, expected);
    QCOMPARE(second->editorLines(), expected);
    // Still four paragraphs: the line of 20001 characters splits as 8192 + 8192 + 3617, then
    // "konec".
    QCOMPARE(linesOfPlainText(second->textArea()).size(), 4);
    // The x lies before the second editor's cursor in the same line, so that cursor moves one on,
    // to 16395.
    QCOMPARE(second->textArea()->textCursor().position(), 2 * piece + 11);
    // Typing on in the second goes on from there.
    QTest::keyClicks(second->textArea(), QStringLiteral("y"));
    // Before the edit the cursor stood before digit 16392; the "x" moved that digit one on.
    const QString line = digits(20000);
    QCOMPARE(d.doc().BTit.lines.first().mid(2 * piece + 8, 4),
             line.mid(2 * piece + 7, 1) + "y" + line.mid(2 * piece + 8, 2));
    QCOMPARE(first->editorLines(), d.doc().BTit.lines);
    first->close();
    second->close();
}

void TestFrmEdit::infoEditorFollowsAnyChangeOfTheInfoText_data() {
    QTest::addColumn<QStringList>("info");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("cursor");   // in the editor before the change
    QTest::addColumn<int>("expected"); // after it
    // Cursor 3 is the end of "a\nb"; after "new\n" is put in front, that end is at 7. The cursor
    // keeps its place in the text that did not change.
    QTest::newRow("line inserted above") << QStringList{"a", "b"} << QStringList{"new", "a", "b"} << 3 << 7;
    QTest::newRow("line removed below") << QStringList{"a", "b", "c"} << QStringList{"a", "b"} << 1 << 1;
    // Clearing everything leaves the cursor at 0; filling an empty text puts it at the end, 3 in
    // "x\ny".
    QTest::newRow("all cleared") << QStringList{"abc"} << QStringList{} << 2 << 0;
    QTest::newRow("filled from empty") << QStringList{} << QStringList{"x", "y"} << 0 << 3;
    // In "aaa\nbbb\nccc" position 9 is one character into "ccc"; with "BB" for "bbb" that line
    // starts at 7, so the cursor comes to 8.
    QTest::newRow("one line replaced")
        << QStringList{"aaa", "bbb", "ccc"} << QStringList{"aaa", "BB", "ccc"} << 9 << 8;
}

void TestFrmEdit::infoEditorFollowsAnyChangeOfTheInfoText() {
    QFETCH(QStringList, info);
    QFETCH(QStringList, changed);
    QFETCH(int, cursor);
    QFETCH(int, expected);
    Designer d({}, info);
    FrmEdit* editor = d.openInfo();
    putCursor(editor, cursor);
    // Any change of the info text, an undo or the listing of a folder as much as another editor
    // (setting the memo's lines is an edit of its own).
    d.session.setMemoLines(&CoverDocument::BTit, changed);
    QCOMPARE(editor->editorLines(), changed);
    QCOMPARE(linesOfPlainText(editor->textArea()), changed);
    QCOMPARE(editor->textArea()->textCursor().position(), expected);
    QCOMPARE(d.doc().BTit.lines, changed);
    // The editor's own undo does not bring back the text it did not type.
    QVERIFY(!editor->textArea()->document()->isUndoAvailable());
    editor->close();
}

void TestFrmEdit::textAreaGoesWhileTheEditorIsWhole() {
    // The window's last focus change on its way out reaches the text area; the text area must
    // be gone by then, while the editor it reports to is still whole.
    Designer d({}, {QStringLiteral("info")});
    FrmEdit* editor = d.openInfo();
    editor->activateWindow();
    editor->textArea()->setFocus();
    // Activation reaches the window asynchronously, so focus is polled until it arrives.
    QTRY_VERIFY(editor->textArea()->hasFocus());
    // Held as a QObject pointer so the cast is decided at run time. While an object is destroyed
    // its dynamic type falls back through its base classes, so the cast finds a FrmEdit only if
    // the text area is deleted during FrmEdit's own destructor, before QWidget's destructor
    // removes the remaining children.
    QObject* const asObject = editor;
    bool editorWholeWhenTextWent = false;
    QObject::connect(editor->textArea(), &QObject::destroyed,
                     [&] { editorWholeWhenTextWent = qobject_cast<FrmEdit*>(asObject) != nullptr; });
    delete editor;
    QVERIFY(editorWholeWhenTextWent);
    // Destroying the editor leaves the memo as it was.
    QCOMPARE(d.doc().BTit.lines, QStringList{"info"});
}

// The first Designer and its editor are gone before the second opens, so only the stored settings
// can carry the placement over. The test compares the geometry read back after a short wait, not
// the rectangle it asked for, since the window system may adjust where a window goes.
void TestFrmEdit::placementIsRemembered() {
    QRect placed;
    {
        Designer d;
        FrmEdit* editor = d.openInfo();
        editor->setGeometry(QRect(130, 90, 520, 330));
        QTest::qWait(10);
        placed = editor->geometry();
        editor->close();
    }
    Designer d;
    FrmEdit* editor = d.openInfo();
    QCOMPARE(editor->geometry(), placed);
    QCOMPARE(editor->size(), QSize(520, 330));
    editor->close();
}

void TestFrmEdit::mainWindowGoesWithAnInfoEditorOpen() {
    // Held in a unique_ptr so that it can be destroyed while the editor is open; the QPointer
    // turns null when the editor is deleted.
    auto d = std::make_unique<Designer>(QStringList{}, QStringList{QStringLiteral("info")});
    QPointer<FrmEdit> editor = d->openInfo();
    editor->activateWindow();
    editor->textArea()->setFocus();
    QTRY_VERIFY(editor->textArea()->hasFocus());
    // The editor goes with the rows it works through, before they are gone.
    d.reset();
    QVERIFY(editor.isNull());
}

void TestFrmEdit::paragraphsStayInStepWithTheText_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("insert lines in a line") << "insert lines";
    QTest::newRow("delete across lines") << "delete across";
    QTest::newRow("backspace at a line start") << "backspace";
    QTest::newRow("delete at a line end") << "delete";
    QTest::newRow("undo and redo") << "undo redo";
    QTest::newRow("paste lines over a selection") << "paste";
    QTest::newRow("select all and type") << "replace all";
}

void TestFrmEdit::paragraphsStayInStepWithTheText() {
    QFETCH(QString, edit);
    Designer d({}, {QStringLiteral("jedna"), QStringLiteral("dva"), QString(), QStringLiteral("čtyři"),
                    QStringLiteral("pět")});
    FrmEdit* editor = d.openInfo();
    QPlainTextEdit* text = editor->textArea();
    text->setFocus();
    // The text is "jedna\ndva\n\nčtyři\npět": "dva" runs from 6 to 9, the empty line is at 10,
    // "čtyři" starts at 11 and "pět" at 17.
    if (edit == QLatin1String("insert lines")) {
        putCursor(editor, 2);
        // Cuts "jedna" after "je" and inserts text with both kinds of line break.
        text->insertPlainText(QStringLiteral("A\nB\r\nC"));
    } else if (edit == QLatin1String("delete across")) {
        // Selects from 3 in "jedna" to 12 in "čtyři", across three paragraph breaks.
        putCursor(editor, 12, 3);
        QTest::keyClick(text, Qt::Key_Delete);
    } else if (edit == QLatin1String("backspace")) {
        // At the start of "dva", Backspace joins it to "jedna".
        putCursor(editor, 6);
        QTest::keyClick(text, Qt::Key_Backspace);
    } else if (edit == QLatin1String("delete")) {
        // At the end of "dva", the first Delete takes in the empty line and the second joins
        // "čtyři", giving "dvačtyři".
        putCursor(editor, 9);
        QTest::keyClick(text, Qt::Key_Delete);
        QTest::keyClick(text, Qt::Key_Delete);
    } else if (edit == QLatin1String("undo redo")) {
        putCursor(editor, 12, 3);
        QTest::keyClick(text, Qt::Key_Delete);
        text->undo();
        // Checked between undo and redo too, so that both directions are followed.
        QCOMPARE(d.doc().BTit.lines, linesOfPlainText(text));
        text->redo();
    } else if (edit == QLatin1String("paste")) {
        QApplication::clipboard()->setText(QStringLiteral("x\ny\n"));
        // Selects from 1 to 14, before "ři"; the pasted text ends with a line break.
        putCursor(editor, 14, 1);
        text->paste();
    } else if (edit == QLatin1String("replace all")) {
        text->selectAll();
        QTest::keyClicks(text, QStringLiteral("z"));
    }
    QCOMPARE(d.doc().BTit.lines, linesOfPlainText(text));
    // The memo must match both the plain text and the editor's own lines.
    QCOMPARE(d.doc().BTit.lines, editor->editorLines());
    editor->close();
}

void TestFrmEdit::longLinesAcrossSoftBreaks_data() {
    // A line of 20 000 characters shows as three paragraphs: 8192 + 8192 + 3616 characters.
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("expected");
    const int piece = FrmEdit::kLongParagraph;
    const QString line = digits(20000);
    const QString tail = QStringLiteral("konec");
    // without(from, count) is the line with count characters taken out at line index from.
    const auto without = [&](int from, int count) { return QString(line).remove(from, count); };
    QTest::newRow("untouched") << "none" << QStringList{line, tail};
    QTest::newRow("type after a soft break")
        << "type at second piece" << QStringList{QString(line).insert(piece, u'x'), tail};
    // Backspace after the break takes line character 8191, the last of the first piece; Delete at
    // the break takes 8192, the first of the second. The break holds no character of its own.
    QTest::newRow("backspace after a soft break")
        << "backspace at second piece" << QStringList{without(piece - 1, 1), tail};
    QTest::newRow("delete before a soft break")
        << "delete at end of first piece" << QStringList{without(piece, 1), tail};
    QTest::newRow("enter at a soft break")
        << "enter at second piece" << QStringList{line.left(piece), line.mid(piece), tail};
    QTest::newRow("enter inside a piece")
        << "enter inside second piece" << QStringList{line.left(piece + 100), line.mid(piece + 100), tail};
    // Positions 8000 to 8400 hold line characters 8000 to 8191 and, past the break at 8192, 8192
    // to 8398: 192 + 207 = 399.
    QTest::newRow("delete a selection across a soft break")
        << "delete selection" << QStringList{without(8000, 399), tail};
    QTest::newRow("backspace joins the next line") << "backspace at tail" << QStringList{line + tail};
    // The long paste replaces both lines, so "konec" goes with the selection.
    QTest::newRow("paste a long line over everything") << "paste long" << QStringList{digits(30000, 3)};
    // Five characters from line index 8190, two before the break and three after it, with no break
    // copied.
    QTest::newRow("copy across a soft break") << "copy" << QStringList{line.mid(piece - 2, 5)};
}

void TestFrmEdit::longLinesAcrossSoftBreaks() {
    QFETCH(QString, edit);
    QFETCH(QStringList, expected);
    const int piece = FrmEdit::kLongParagraph;
    Designer d({}, {digits(20000), QStringLiteral("konec")});
    FrmEdit* editor = d.openInfo();
    QPlainTextEdit* text = editor->textArea();
    // Three pieces of the long line, then "konec".
    QCOMPARE(text->document()->blockCount(), 4);
    // Opening the editor on these lines has already set the modified flag.
    QVERIFY(d.session.isModified());
    text->setFocus();
    // Document positions: the soft breaks stand at 8192 and 16385, the second piece starts at 8193.
    if (edit == QLatin1String("type at second piece")) {
        putCursor(editor, piece + 1);
        QTest::keyClicks(text, QStringLiteral("x"));
    } else if (edit == QLatin1String("backspace at second piece")) {
        putCursor(editor, piece + 1);
        QTest::keyClick(text, Qt::Key_Backspace);
    } else if (edit == QLatin1String("delete at end of first piece")) {
        putCursor(editor, piece);
        QTest::keyClick(text, Qt::Key_Delete);
    } else if (edit == QLatin1String("enter at second piece")) {
        putCursor(editor, piece + 1);
        QTest::keyClick(text, Qt::Key_Return);
    } else if (edit == QLatin1String("enter inside second piece")) {
        // Position 8293 is line character 8292, 100 characters into the second piece.
        putCursor(editor, piece + 101);
        QTest::keyClick(text, Qt::Key_Return);
    } else if (edit == QLatin1String("delete selection")) {
        putCursor(editor, 8400, 8000);
        QTest::keyClick(text, Qt::Key_Delete);
    } else if (edit == QLatin1String("backspace at tail")) {
        // The last paragraph is "konec"; Backspace at its start joins it to the long line.
        putCursor(editor, text->document()->lastBlock().position());
        QTest::keyClick(text, Qt::Key_Backspace);
    } else if (edit == QLatin1String("paste long")) {
        QApplication::clipboard()->setText(digits(30000, 3));
        text->selectAll();
        text->paste();
        // The 30000-character line still gives four paragraphs: 8192 × 3 + 5424.
        QCOMPARE(text->document()->blockCount(), 4);
    } else if (edit == QLatin1String("copy")) {
        putCursor(editor, piece + 4, piece - 2);
        text->copy();
        QCOMPARE(QApplication::clipboard()->text(), expected.first());
        // Copying leaves the memo as it was, so the unchanged lines are expected.
        expected = QStringList{digits(20000), QStringLiteral("konec")};
    }
    QCOMPARE(d.doc().BTit.lines, expected);
    editor->close();
}

RAVELUND_TEST_MAIN(TestFrmEdit)
#include "tst_frmedit.moc"
