/*
 * Tests the editing rows placed on the design surface. Each entry of kTextRows gets a text field
 * or editor button, a font button, three alignment buttons and a colour button, all acting through
 * a CoverSession. Designer builds the surface, the session and the rows the way the program does.
 * ScriptedDialogs answers font, colour and question requests from answers queued before each
 * click, and collects any request that had no queued answer in unexpected. Most cases copy the
 * document, press a control, then compare the document, the modified flag and the undo history
 * with that copy. The ColorButton look is checked pixel by pixel, and the last case checks the
 * same rows inside TFrmMain.
 */
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

#include "cover/ui/ColorButton.h"
#include "cover/ui/DesignSurface.h"
#include "cover/ui/EditingRows.h"
#include "cover/ui/FrmEdit.h"
#include "shell/CoverSession.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// A main window stand-in with the surface and its editing rows, as the program sets them up.
struct Designer {
    // Declared before session because session is built from it, and members are initialised in
    // declaration order.
    ScriptedDialogs dialogs;
    CoverSession session{dialogs};
    // Declared after session, so window and the widgets under it are destroyed before session.
    QWidget window;
    DesignSurface* surface = nullptr;
    EditingRows* rows = nullptr;

    Designer() {
        surface = new DesignSurface(session.document(), &window);
        // The surface hears every session documentChanged, as in the program; the later cases that
        // rely on a repaint or refresh depend on this.
        QObject::connect(&session, &CoverSession::documentChanged, surface, &DesignSurface::documentChanged);
        rows = installEditingRows(*surface, session, &window);
        // The fields hold the texts, as after loading a project.
        session.copyTextsToEditFields();
        session.setModified(false);
        session.clearUndoHistory();
        window.resize(surface->size());
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    CoverDocument& doc() { return session.document(); }
    // The element a row edits, as the row commands map it; for a memo row this is not its display
    // label.
    TextElement& element(int row) { return rows->commands().rowElement(row); }
    // Only rows whose kTextRows entry has a displayLabel have a label; every other row returns
    // nullptr, and each caller checks for that.
    TextElement* label(int row) {
        const char* name = kTextRows[size_t(row)].displayLabel;
        return name ? doc().textByName(QLatin1String(name)) : nullptr;
    }
    // The controls are looked up by object name among the surface's descendants, which is where
    // installEditingRows puts them.
    template <typename T> T* find(const QString& name) { return surface->findChild<T*>(name); }
};

// A linear scan of kTextRows by element name; an unknown name gives -1.
int rowOf(const QString& element) {
    for (int row = 0; row < kTextRowCount; ++row) {
        if (element == QLatin1String(kTextRows[size_t(row)].element))
            return row;
    }
    return -1;
}

// Adds one data row, named after its element, for each row index the predicate accepts.
void addRowsOf(const std::function<bool(int)>& wanted) {
    for (int row = 0; row < kTextRowCount; ++row) {
        if (wanted(row))
            QTest::newRow(kTextRows[size_t(row)].element) << row;
    }
}

QColor pixel(QWidget* widget, QPoint at) {
    // The widget is grabbed anew on each call, so the colour reflects its current state, for
    // example pressed or under the pointer.
    return widget->grab().toImage().pixelColor(at);
}

bool hasPixelOf(QWidget* widget, const QColor& color) {
    const QImage image = widget->grab().toImage();
    // The two-pixel margin skips the border, so only the face and the caption are searched; the
    // border colour is checked separately at (0,0).
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            if (image.pixelColor(x, y) == color)
                return true;
        }
    }
    return false;
}
} // namespace

class TestEditingRows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsStandWhereTheRowsSay_data();
    void controlsStandWhereTheRowsSay();
    void typingCopiesEveryKeystroke_data();
    void typingCopiesEveryKeystroke();
    void fieldFollowsTheSessionWithoutFeedingBack();
    void fontButton_data();
    void fontButton();
    void cancelledFontStillMarksModified_data();
    void cancelledFontStillMarksModified();
    void alignmentButtons_data();
    void alignmentButtons();
    void colourButton_data();
    void colourButton();
    void cancelledColourChangesNothing_data();
    void cancelledColourChangesNothing();
    void colourButtonsFollowTheDocument();
    void colourButtonLook();
    void captionReadableOnEveryFace_data();
    void captionReadableOnEveryFace();
    void editorButtonsAndLabelsOpenTheEditor_data();
    void editorButtonsAndLabelsOpenTheEditor();
    void undoKeysInAFieldAreLeftToTheWindow();
    void textTooLongForAFieldIsNotCut();
    void mainWindowCarriesTheRows_data();
    void mainWindowCarriesTheRows();
};

void TestEditingRows::initTestCase() {
    // The main window registers its file type; no desktop tool is started for it here.
    qputenv("PATH", "");
    TestEnvironment::seedStartDirectory(QDir::currentPath());
}

void TestEditingRows::controlsStandWhereTheRowsSay_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("fieldTop");
    QTest::addColumn<int>("fontTop");
    QTest::addColumn<QStringList>("alignment");
    QTest::addColumn<int>("alignmentTop");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("colourTop");
    // Builds the three alignment button names in left, centre, right order.
    const auto names = [](int l, int c, int r) {
        return QStringList{QStringLiteral("SpeedButton%1").arg(l), QStringLiteral("SpeedButton%1").arg(c),
                           QStringLiteral("SpeedButton%1").arg(r)};
    };
    QTest::newRow("MTht") << "MTht"
                          << "MEht" << 79 << 76 << names(1, 2, 3) << 76 << "ClBt1" << 103;
    // MThn's alignment buttons are numbered 37..39, outside the run 1..36 that the other rows
    // follow in row order.
    QTest::newRow("MThn") << "MThn"
                          << "MEhn" << 163 << 160 << names(37, 38, 39) << 160 << "ClBt2" << 187;
    QTest::newRow("MTn") << "MTn"
                         << "MEN" << 224 << 222 << names(7, 8, 9) << 221 << "ClBt3" << 248;
    QTest::newRow("MTdn") << "MTdn"
                          << "MEdn" << 287 << 284 << names(10, 11, 12) << 284 << "ClBt4" << 311;
    QTest::newRow("MTit") << "MTit"
                          << "MEit" << 375 << 372 << names(13, 14, 15) << 371 << "ClBt5" << 398;
    QTest::newRow("MTdit") << "MTdit"
                           << "MEdit" << 451 << 448 << names(16, 17, 18) << 448 << "ClBt6" << 475;
    QTest::newRow("MTdt") << "MTdt"
                          << "MEdt" << 507 << 504 << names(19, 20, 21) << 504 << "ClBt7" << 531;
    QTest::newRow("BTht") << "BTht"
                          << "BEht" << 618 << 615 << names(22, 23, 24) << 615 << "clbt8" << 642;
    QTest::newRow("BTno") << "BTno"
                          << "BENO" << 674 << 671 << names(25, 26, 27) << 671 << "clbt9" << 698;
    // For BTo and BTit the field column names a tool button, not a line edit, and its top matches
    // the font and alignment tops.
    QTest::newRow("BTo") << "BTo"
                         << "BEo" << 713 << 713 << names(28, 29, 30) << 713 << "clbt10" << 740;
    QTest::newRow("BTit") << "BTit"
                          << "BEit" << 951 << 951 << names(31, 32, 33) << 951 << "clbt11" << 978;
    // In every row the colour button's top is the alignment top plus 27, for example 76 and 103
    // for MTht, or 1020 and 1047 for BTdt.
    QTest::newRow("BTdt") << "BTdt"
                          << "BEDT" << 1024 << 1020 << names(34, 35, 36) << 1020 << "clbt12" << 1047;
}

void TestEditingRows::controlsStandWhereTheRowsSay() {
    QFETCH(QString, element);
    QFETCH(QString, field);
    QFETCH(int, fieldTop);
    QFETCH(int, fontTop);
    QFETCH(QStringList, alignment);
    QFETCH(int, alignmentTop);
    QFETCH(QString, colour);
    QFETCH(int, colourTop);
    Designer d;
    const int row = rowOf(element);
    const bool front = element.startsWith(QLatin1String("MT"));
    // Only these two rows show an editor button in place of a line edit.
    const bool memo = element == QLatin1String("BTo") || element == QLatin1String("BTit");

    QWidget* fieldWidget = d.find<QWidget>(field);
    QVERIFY(fieldWidget);
    if (memo) {
        auto* button = qobject_cast<QToolButton*>(fieldWidget);
        QVERIFY(button);
        QCOMPARE(button, d.rows->editorButton(row));
        QCOMPARE(button->geometry(), QRect(656, fieldTop, 137, 25));
        QCOMPARE(button->text(),
                 element == QLatin1String("BTo") ? QStringLiteral(" Obsah") : QStringLiteral(" Info text"));
        QCOMPARE(button->toolTip(), element == QLatin1String("BTo")
                                        ? QStringLiteral("Editace pole obsahu")
                                        : QStringLiteral("Editace pole informací"));
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        QVERIFY(button->font().bold() && button->font().italic());
        QCOMPARE(button->font().pixelSize(), 12);
        QVERIFY(!button->icon().isNull());
    } else {
        auto* edit = qobject_cast<QLineEdit*>(fieldWidget);
        QVERIFY(edit);
        QCOMPARE(edit, d.rows->editField(row));
        // Front fields sit at x 547 and are 186 wide; back fields sit at x 657 and are 138 wide.
        QCOMPARE(edit->geometry(), front ? QRect(547, fieldTop, 186, 21) : QRect(657, fieldTop, 138, 21));
        QCOMPARE(edit->toolTip(), QStringLiteral("Editační pole textu"));
    }

    // Font buttons are numbered from 1 in row order, so row 0 is RxSpeedButton1.
    auto* font = d.find<QToolButton>(QStringLiteral("RxSpeedButton%1").arg(row + 1));
    QVERIFY(font);
    QCOMPARE(font, d.rows->fontButton(row));
    QCOMPARE(font->geometry(), QRect(front ? 741 : 796, fontTop, 25, 25));
    QCOMPARE(font->text(), QStringLiteral("T"));
    QCOMPARE(font->toolTip(), QStringLiteral("Nastavení písma"));

    const std::array<int, 3> frontLefts{770, 794, 818}, backLefts{826, 850, 874};
    const std::array<Alignment, 3> alignments{Alignment::Left, Alignment::Center, Alignment::Right};
    // Only row 1's left button uses a different wording; the centre and right hints are shared by
    // all rows.
    const QStringList hints{row == 1 ? QStringLiteral("Zarovnávat vlevo")
                                     : QStringLiteral("Zarovnávat doleva"),
                            QStringLiteral("Zarovnávat na střed"), QStringLiteral("Zarovnávat vpravo")};
    for (int i = 0; i < 3; ++i) {
        auto* button = d.find<QToolButton>(alignment[i]);
        QVERIFY2(button, qPrintable(alignment[i]));
        QCOMPARE(button, d.rows->alignmentButton(row, alignments[size_t(i)]));
        // The alignment buttons are 24 apart: 770, 794, 818 on the front and 826, 850, 874 on the
        // back.
        QCOMPARE(button->geometry(),
                 QRect((front ? frontLefts : backLefts)[size_t(i)], alignmentTop, 24, 25));
        QCOMPARE(button->toolTip(), hints[i]);
    }

    auto* colourButton = d.find<ColorButton>(colour);
    QVERIFY(colourButton);
    QCOMPARE(colourButton, d.rows->colorButton(row));
    // The colour button starts at the left edge of the first alignment button, 770 or 826.
    QCOMPARE(colourButton->geometry(), QRect(front ? 770 : 826, colourTop, 72, 14));
    QCOMPARE(colourButton->text(), QStringLiteral("Barva textu"));
    QCOMPARE(colourButton->toolTip(), QStringLiteral("Rozšířené nastavení barvy textu"));
}

void TestEditingRows::typingCopiesEveryKeystroke_data() {
    QTest::addColumn<int>("row");
    // Rows with a negative editField index have no line edit and are left out.
    addRowsOf([](int row) { return kTextRows[size_t(row)].editField >= 0; });
}

void TestEditingRows::typingCopiesEveryKeystroke() {
    QFETCH(int, row);
    Designer d;
    const CoverDocument before = d.doc();
    QLineEdit* field = d.rows->editField(row);
    // Clicking and then selecting everything makes the first keystroke replace the whole text.
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QVERIFY(!d.session.isModified());

    const QString typed = QStringLiteral("Žár");
    for (int i = 0; i < typed.size(); ++i) {
        // Key_unknown with a text sends the character as typed input, so a letter such as Ž
        // reaches the field unchanged.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(typed.at(i)), Qt::NoModifier);
        // After each keystroke both the element and the session's copy of the field already hold
        // the prefix typed so far, for example "Žá" after two.
        QCOMPARE(d.element(row).text, typed.left(i + 1));
        QCOMPARE(d.session.editField(kTextRows[size_t(row)].editField), typed.left(i + 1));
    }
    QVERIFY(d.session.isModified());
    // Only this element took the text.
    CoverDocument expected = before;
    expected.textByName(QLatin1String(kTextRows[size_t(row)].element))->text = typed;
    // Comparing whole documents also proves that no other element changed.
    QVERIFY(d.doc() == expected);

    // Typing in one field without leaving it is one step.
    d.session.undo();
    QVERIFY(d.doc() == before);
    QCOMPARE(field->text(), before.textByName(d.element(row).name)->text);
    QVERIFY(!d.session.canUndo());
    d.session.redo();
    QCOMPARE(field->text(), typed);

    // Emptying the field empties the text.
    field->selectAll();
    // Backspace over a full selection leaves an empty field, and the element text becomes an empty
    // string.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(d.element(row).text, QString());
}

void TestEditingRows::textTooLongForAFieldIsNotCut() {
    Designer d;
    QLineEdit* field = d.rows->editField(0);
    const QString longTitle(field->maxLength() + 10, QLatin1Char('x'));
    // The text put into the field is 10 characters longer than the field's maxLength.
    d.session.setEditFieldText(0, longTitle);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_End);
    // Backspace at the end of the over-long text must leave the document's full title in place,
    // not a shortened copy.
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(d.session.document().MTht.text, longTitle);

    // With a short text the field edits normally: End then Y appends to krátký.
    d.session.setEditFieldText(0, QStringLiteral("krátký"));
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClick(field, Qt::Key_Y);
    QCOMPARE(d.session.document().MTht.text, QStringLiteral("krátkýy"));
}

void TestEditingRows::fieldFollowsTheSessionWithoutFeedingBack() {
    Designer d;
    QLineEdit* field = d.rows->editField(2);
    int edits = 0;
    // QLineEdit emits textEdited only for user edits, so a count of 0 after setEditFieldText shows
    // the session update was not taken as typing.
    connect(field, &QLineEdit::textEdited, this, [&] { ++edits; });
    d.session.setEditFieldText(2, QStringLiteral("Titul"));
    QCOMPARE(field->text(), QStringLiteral("Titul"));
    QCOMPARE(edits, 0);

    // The cursor stays where the user types.
    QTest::mouseClick(field, Qt::LeftButton);
    // With the cursor at 2 in Titul, X goes between i and t, giving Tixtul, and the cursor ends at
    // 3 instead of being reset by the refresh.
    field->setCursorPosition(2);
    QTest::keyClick(field, Qt::Key_X);
    QCOMPARE(d.doc().MTn.text, QStringLiteral("Tixtul"));
    QCOMPARE(field->cursorPosition(), 3);

    // Leaving the field ends the typing step: the next keystrokes are a step of their own.
    d.rows->editField(3)->setFocus();
    QTest::mouseClick(field, Qt::LeftButton);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Y);
    d.session.undo();
    QCOMPARE(field->text(), QStringLiteral("Tixtul"));
}

void TestEditingRows::fontButton_data() {
    QTest::addColumn<int>("row");
    addRowsOf([](int) { return true; });
}

void TestEditingRows::fontButton() {
    QFETCH(int, row);
    Designer d;
    const TextFont offered = d.element(row).font;
    const CoverDocument before = d.doc();
    QLineEdit* field = d.rows->editField(row);
    // Memo rows have no line edit, so a pixel size is taken only when a field exists.
    const int fieldPixels = field ? field->font().pixelSize() : 0;
    const TextFont chosen{QStringLiteral("Courier New"), 14, -19, Colors::Maroon,
                          StyleBold | StyleItalic,       186};
    // The font answer is queued before the click, so the dialog returns chosen.
    d.dialogs.answerFont(chosen);

    QTest::mouseClick(d.rows->fontButton(row), Qt::LeftButton);
    QVERIFY(d.dialogs.unexpected.isEmpty());
    // The dialog is offered the element's current font.
    QCOMPARE(d.dialogs.lastFontOffered, offered);
    QCOMPARE(d.element(row).font, chosen);
    if (TextElement* label = d.label(row))
        QCOMPARE(label->font, chosen);
    QVERIFY(d.session.isModified());
    // The colour button takes the colour that came with the chosen font.
    QCOMPARE(d.rows->colorButton(row)->faceColor(), Colors::Maroon);
    if (field) {
        // The field types in the chosen face, at its own size.
        QCOMPARE(field->font().family(), chosen.toQFont().family());
        QCOMPARE(field->font().pixelSize(), fieldPixels);
        // Only the family follows the chosen font; the field keeps its own pixel size and stays
        // non-bold even though chosen is bold.
        QVERIFY(!field->font().bold());
    }
    // Nothing else changed, and the change is one step.
    CoverDocument expected = before;
    expected.textByName(QLatin1String(kTextRows[size_t(row)].element))->font = chosen;
    if (TextElement* label = d.label(row))
        expected.textByName(label->name)->font = chosen;
    QVERIFY(d.doc() == expected);
    d.session.undo();
    QVERIFY(d.doc() == before);
    QVERIFY(!d.session.canUndo());
}

void TestEditingRows::cancelledFontStillMarksModified_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("BTht") << rowOf(QStringLiteral("BTht"));
    // One row with a line edit and the contents memo row.
    QTest::newRow("BTo") << kContentsRow;
}

void TestEditingRows::cancelledFontStillMarksModified() {
    QFETCH(int, row);
    Designer d;
    const CoverDocument before = d.doc();
    // The button is painted green first, so the refresh after cancelling can be seen to restore
    // rowColor.
    d.rows->colorButton(row)->setFaceColor(Colors::Green);
    d.dialogs.cancelFont();
    QTest::mouseClick(d.rows->fontButton(row), Qt::LeftButton);
    QVERIFY(d.dialogs.unexpected.isEmpty());
    QVERIFY(d.doc() == before);
    // Cancelling still marks the session modified, yet the document equals before and no undo step
    // is recorded.
    QVERIFY(d.session.isModified());
    // The colour button is refreshed all the same; no step was made of nothing.
    QCOMPARE(d.rows->colorButton(row)->faceColor(), d.rows->commands().rowColor(row));
    QVERIFY(!d.session.canUndo());
}

void TestEditingRows::alignmentButtons_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("which");
    const char* words[] = {"left", "centre", "right"};
    for (int row = 0; row < kTextRowCount; ++row) {
        for (int which = 0; which < 3; ++which)
            QTest::addRow("%s %s", kTextRows[size_t(row)].element, words[which]) << row << which;
    }
}

void TestEditingRows::alignmentButtons() {
    QFETCH(int, row);
    QFETCH(int, which);
    const Alignment wanted = std::array{Alignment::Left, Alignment::Center, Alignment::Right}[size_t(which)];
    Designer d;
    // Start from another alignment so the click shows.
    const Alignment other = wanted == Alignment::Left ? Alignment::Right : Alignment::Left;
    // Set directly on the document, bypassing the session, so this creates no undo step and the
    // undo after the click returns to other.
    d.element(row).alignment = other;
    if (TextElement* label = d.label(row))
        label->alignment = other;

    QTest::mouseClick(d.rows->alignmentButton(row, wanted), Qt::LeftButton);
    QCOMPARE(d.element(row).alignment, wanted);
    if (TextElement* label = d.label(row))
        QCOMPARE(label->alignment, wanted);
    QVERIFY(d.session.isModified());
    d.session.undo();
    QCOMPARE(d.element(row).alignment, other);
}

void TestEditingRows::colourButton_data() {
    QTest::addColumn<int>("row");
    addRowsOf([](int) { return true; });
}

void TestEditingRows::colourButton() {
    QFETCH(int, row);
    Designer d;
    TextElement* label = d.label(row);
    // A memo's row offers the colour of its label.
    if (label)
        label->font.color = Colors::Green;
    // A memo row offers its label's colour (Green here); any other row offers the element's own
    // colour.
    const qint32 offered = label ? Colors::Green : d.element(row).font.color;
    d.dialogs.answerColor(Colors::Red);

    QTest::mouseClick(d.rows->colorButton(row), Qt::LeftButton);
    QVERIFY(d.dialogs.unexpected.isEmpty());
    QCOMPARE(d.dialogs.lastColorOffered, offered);
    // Both the element and its label take the answered Red.
    QCOMPARE(d.element(row).font.color, Colors::Red);
    if (label)
        QCOMPARE(label->font.color, Colors::Red);
    QCOMPARE(d.rows->colorButton(row)->faceColor(), Colors::Red);
    QVERIFY(d.session.isModified());
}

void TestEditingRows::cancelledColourChangesNothing_data() {
    QTest::addColumn<int>("row");
    QTest::newRow("MTdn") << rowOf(QStringLiteral("MTdn"));
    QTest::newRow("BTit") << kInfoRow;
}

void TestEditingRows::cancelledColourChangesNothing() {
    QFETCH(int, row);
    Designer d;
    TextElement* label = d.label(row);
    if (label)
        label->font.color = Colors::Green;
    const CoverDocument before = d.doc();
    d.dialogs.cancelColor();
    QTest::mouseClick(d.rows->colorButton(row), Qt::LeftButton);
    QVERIFY(d.dialogs.unexpected.isEmpty());
    // Cancelling the colour dialog leaves the session unmodified.
    QVERIFY(!d.session.isModified());
    if (label) {
        // The memo takes its label's colour again.
        QCOMPARE(d.element(row).font.color, Colors::Green);
        QCOMPARE(label->font.color, Colors::Green);
    } else {
        QVERIFY(d.doc() == before);
    }
}

void TestEditingRows::colourButtonsFollowTheDocument() {
    Designer d;
    d.doc().MTit.font.color = Colors::Navy;
    d.doc().BTo2.font.color = Colors::Green;
    d.doc().BTo.font.color = Colors::Red; // the memo's own colour is not what its row shows
    // Direct document edits change no buttons until notifyDocumentChanged is called.
    d.session.notifyDocumentChanged();
    QCOMPARE(d.rows->colorButton(rowOf(QStringLiteral("MTit")))->faceColor(), Colors::Navy);
    // The contents row shows BTo2's Green, not BTo's own Red.
    QCOMPARE(d.rows->colorButton(kContentsRow)->faceColor(), Colors::Green);

    // A loaded face shows in the edit field.
    d.doc().BTdt.font.face = QStringLiteral("Courier New");
    d.session.notifyDocumentChanged();
    QCOMPARE(d.rows->editField(rowOf(QStringLiteral("BTdt")))->font().family(),
             d.doc().BTdt.font.toQFont().family());
}

void TestEditingRows::colourButtonLook() {
    QWidget window;
    auto* button = new ColorButton(&window);
    button->setGeometry(10, 10, 72, 14);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Grey until set; the border in its own colour; the caption light.
    QCOMPARE(pixel(button, {3, 2}), toQColor(8421504));
    QCOMPARE(pixel(button, {0, 0}), toQColor(8556441));
    QVERIFY(hasPixelOf(button, toQColor(16772588)));
    button->setFaceColor(Colors::Red);
    QCOMPARE(pixel(button, {3, 2}), QColor(255, 0, 0));

    // Pressed (and under the pointer): gold with a black caption.
    QTest::mousePress(button, Qt::LeftButton, {}, {36, 7});
    // While the button is pressed, the face and caption differ from the Red set just before.
    QCOMPARE(pixel(button, {3, 2}), toQColor(704216));
    QVERIFY(hasPixelOf(button, Qt::black));
    QTest::mouseRelease(button, Qt::LeftButton, {}, {36, 7});
    // Moving the pointer away brings back the set face colour; moving it back over the button
    // restores the lit look without a press.
    QTest::mouseMove(&window, {150, 80});
    QTRY_VERIFY(!button->underMouse());
    QCOMPARE(pixel(button, {3, 2}), QColor(255, 0, 0));
    QTest::mouseMove(button, {36, 7});
    QTRY_VERIFY(button->underMouse());
    QCOMPARE(pixel(button, {3, 2}), toQColor(704216));
}

void TestEditingRows::captionReadableOnEveryFace_data() {
    QTest::addColumn<qint32>("face");
    QTest::addColumn<bool>("blackCaption");
    QTest::newRow("grey, as until set") << Colors::Grey << false;
    QTest::newRow("navy") << Colors::Navy << false;
    QTest::newRow("red") << Colors::Red << false;
    QTest::newRow("black") << Colors::Black << false;
    QTest::newRow("white") << Colors::White << true;
    QTest::newRow("yellow") << qint32(0x00FFFF) << true;
    QTest::newRow("lime") << qint32(0x00FF00) << true;
    QTest::newRow("silver") << Colors::Silver << true;
    QTest::newRow("system window (white)") << Colors::Window << true;
}

void TestEditingRows::captionReadableOnEveryFace() {
    QFETCH(qint32, face);
    QFETCH(bool, blackCaption);
    QWidget window;
    auto* button = new ColorButton(&window);
    // Away from where the pointer may have been left: a lit button has a black caption anyway.
    button->setGeometry(10, 60, 72, 14);
    window.resize(200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pointer is moved off the button first, because a lit button would show a black caption
    // whatever its face.
    QTest::mouseMove(&window, {150, 20});
    QTRY_VERIFY(!button->underMouse());
    button->setFaceColor(face);

    const QColor light = toQColor(ColorButton::kCaption);
    const QColor black(Qt::black);
    // captionColor picks black or kCaption depending on the face.
    QCOMPARE(button->captionColor(), blackCaption ? black : light);
    // The caption as painted: its colour is there and the other one is not.
    if (toQColor(face) != black)
        QCOMPARE(hasPixelOf(button, black), blackCaption);
    QCOMPARE(hasPixelOf(button, light), !blackCaption);
}

void TestEditingRows::editorButtonsAndLabelsOpenTheEditor_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("code");
    // Code 1 is the contents editor and 2 the info editor; each is reached from its BE button and
    // from its label on the surface.
    QTest::newRow("BEo") << "BEo" << 1;
    QTest::newRow("BTo2") << "BTo2" << 1;
    QTest::newRow("BEit") << "BEit" << 2;
    QTest::newRow("BTit2") << "BTit2" << 2;
}

void TestEditingRows::editorButtonsAndLabelsOpenTheEditor() {
    QFETCH(QString, how);
    QFETCH(int, code);
    Designer d;
    // Both memos get explicit rects before ChBL is called.
    d.doc().BTo.rect = {112, 686, 200, 60};
    d.doc().BTit.rect = {112, 896, 200, 60};
    d.session.ChBL();
    QList<FrmEdit*> opened;
    connect(d.rows, &EditingRows::editorOpened, this, [&](FrmEdit* editor) {
        opened.append(editor);
        if (editor->targetCode() == 1) // modal: close it once it runs
            QTimer::singleShot(0, editor, &QDialog::close);
    });
    if (how.startsWith(QLatin1String("BE"))) {
        QTest::mouseClick(d.find<QToolButton>(how), Qt::LeftButton);
    } else {
        // A label is clicked at the centre of its rect on the surface.
        const QPoint inside = d.surface->item(how)->rect.center();
        QTest::mouseClick(d.surface, Qt::LeftButton, {}, inside);
    }
    QCOMPARE(opened.size(), 1);
    // The info editor is modeless and stays open after the click, so it is checked while visible
    // and then closed here.
    if (code == 2) {
        QCOMPARE(opened[0]->targetCode(), 2);
        QVERIFY(opened[0]->isVisible());
        QVERIFY(!opened[0]->isModal());
        opened[0]->close();
    }
}

void TestEditingRows::undoKeysInAFieldAreLeftToTheWindow() {
    Designer d;
    int windowUndos = 0;
    auto* undo = new QAction(&d.window);
    undo->setShortcut(QKeySequence::Undo);
    d.window.addAction(undo);
    connect(undo, &QAction::triggered, this, [&] { ++windowUndos; });
    QLineEdit* field = d.rows->editField(0);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    // The undo key sequence in the field fires the window's action once and is not used for
    // QLineEdit's own undo, so the typed ab remains after MTht.
    QTest::keySequence(field, QKeySequence(QKeySequence::Undo));
    QCOMPARE(windowUndos, 1);
    QCOMPARE(field->text(), QStringLiteral("MThtab"));
}

void TestEditingRows::mainWindowCarriesTheRows_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("menu item") << "Smazattexy1";
    QTest::newRow("tool button") << "ClrTxt";
}

void TestEditingRows::mainWindowCarriesTheRows() {
    QFETCH(QString, how);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Panel1 is the design surface, as panelAndScrollArea checks by object name.
    auto* field = window.Panel1->findChild<QLineEdit*>(QStringLiteral("MEht"));
    QVERIFY(field);
    QVERIFY(window.Panel1->findChild<ColorButton*>(QStringLiteral("clbt12")));
    QTest::keyClicks(field, QStringLiteral("Titul"));
    QCOMPARE(window.session().document().MTht.text, QStringLiteral("Titul"));
    // Typing into the field alone is enough to enable saving.
    QVERIFY(window.Fsave->isEnabled());

    // The answer is queued for the clear-text question; the menu item and the tool button both
    // lead to it.
    dialogs.answerDotaz(1);
    if (how == QLatin1String("ClrTxt"))
        QTest::mouseClick(window.ClrTxt, Qt::LeftButton);
    else
        window.Smazattexy1->trigger();
    QVERIFY(dialogs.unexpected.isEmpty());
    QCOMPARE(dialogs.asked.last().caption, QStringLiteral("Smazat text ?"));
    // After confirming, the title, BTo's lines and the field's text are all empty.
    QCOMPARE(window.session().document().MTht.text, QString());
    QCOMPARE(window.session().document().BTo.lines, QStringList());
    QCOMPARE(field->text(), QString());
}

RAVELUND_TEST_MAIN(TestEditingRows)
#include "tst_editingrows.moc"
