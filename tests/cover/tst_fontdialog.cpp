// The texts' font dialog: it opens on the font as it renders, and gives back only what the user
// changed, so an untouched OK leaves a text's font exactly as it was.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "cover/ui/TextFontDialog.h"
#include "shell/ui/WidgetDialogs.h"
#include "support/TestEnvironment.h"

namespace {

// "Interpret" as the default project has it: Arial, bold, central European.
const TextFont kInterpret{QStringLiteral("Arial"), 14, -19, 0x00800000, StyleBold, 238};

// Runs `step` on the next modal dialog once it is shown.
void whenModalShown(std::function<void(QDialog*)> step) {
    // A zero-delay timer fires only once the event loop runs again, which happens inside the modal
    // loop of the dialog under test, so `step` sees that dialog open. A failing QVERIFY here
    // returns from the lambda only, but the failure is still recorded.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        step(dialog);
    });
}

// Clicks OK with the mouse, as a user would, rather than calling accept directly.
void pressOk(QDialog* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// A family the font system has under its own name, other than the one `font` renders with.
QString anotherFamily(const TextFontDialog& dialog) {
    // Prefers a DejaVu family that differs from the current selection, so typing its name is sure
    // to move the selection; if none is listed, it falls back to the first row, which may be the
    // current one.
    for (int row = 0; row < dialog.familyList->count(); ++row) {
        const QString family = dialog.familyList->item(row)->text();
        if (family != dialog.familyList->currentItem()->text() && family.startsWith(QLatin1String("DejaVu")))
            return family;
    }
    return dialog.familyList->item(0)->text();
}

} // namespace

class TestFontDialog : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheFontAsItRenders_data();
    void opensOnTheFontAsItRenders();
    void untouchedOkGivesTheFontBack_data();
    void untouchedOkGivesTheFontBack();
    void eachControlChangesItsOwnPart_data();
    void eachControlChangesItsOwnPart();
    void cancelGivesNothing();
    void faceNameWithoutTheFoundry();
    void scriptOfAFontWithoutOne_data();
    void scriptOfAFontWithoutOne();
    void sampleShowsTheChoice();
};

void TestFontDialog::opensOnTheFontAsItRenders_data() {
    QTest::addColumn<TextFont>("font");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("size");
    // Each row pairs a font with the Czech style name and size text the dialog should select for
    // it.
    QTest::newRow("Arial bold") << kInterpret << "Tučné"
                                << "14";
    QTest::newRow("Times New Roman italic")
        << TextFont{QStringLiteral("Times New Roman"), 12, -16, 0, StyleItalic | StyleUnderline, 238}
        << "Kurzíva"
        << "12";
    QTest::newRow("Courier New bold italic")
        << TextFont{QStringLiteral("Courier New"), 8, -11, 0, StyleBold | StyleItalic | StyleStrikeOut, 0}
        << "Tučná kurzíva"
        << "8";
    // A face the system lacks must still select a list row: the one for the family the font is
    // substituted with.
    QTest::newRow("face the system lacks")
        << TextFont{QStringLiteral("ERROR"), 10, 0, 0, 0, 238} << "Obyčejné"
        << "10";
}

void TestFontDialog::opensOnTheFontAsItRenders() {
    QFETCH(TextFont, font);
    QFETCH(QString, style);
    QFETCH(QString, size);
    // The dialog is never shown; every control must already be set by the constructor.
    TextFontDialog dialog(font);
    // The family the text is really drawn with is the one chosen in the list.
    const QString rendered = QFontInfo(font.toQFont()).family();
    QVERIFY(dialog.familyList->currentItem());
    QCOMPARE(dialog.familyList->currentItem()->text(), rendered);
    QCOMPARE(dialog.familyEdit->text(), rendered);
    QCOMPARE(TextFontDialog::renderedFamily(font), rendered);
    QVERIFY(dialog.styleList->currentItem());
    QCOMPARE(dialog.styleList->currentItem()->text(), style);
    QCOMPARE(dialog.sizeEdit->text(), size);
    QCOMPARE(dialog.strikeOut->isChecked(), bool(font.style & StyleStrikeOut));
    QCOMPARE(dialog.underline->isChecked(), bool(font.style & StyleUnderline));
    // Script and colour entries carry the charset and colour numbers as item data, so the number
    // compared is the font's own.
    QCOMPARE(dialog.scriptBox->currentData().toInt(), font.charset);
    QCOMPARE(dialog.colorBox->currentData().toInt(), font.color);
}

void TestFontDialog::untouchedOkGivesTheFontBack_data() {
    QTest::addColumn<TextFont>("font");
    QTest::newRow("Interpret") << kInterpret;
    // Height 0 means the size is given in points only; an untouched OK must keep that 0 rather
    // than fill in a pixel height.
    QTest::newRow("size in points only")
        << TextFont{QStringLiteral("Arial"), 11, 0, Colors::Red, StyleItalic, 0};
    QTest::newRow("colour of its own") << TextFont{QStringLiteral("Verdana"), 9, -12, 0x123456, 0, 238};
    // Named system colours and charsets the dialog does not name must also come back unchanged.
    QTest::newRow("system colour") << TextFont{QStringLiteral("Arial"), 8, -11, Colors::WindowText, 0, 238};
    QTest::newRow("unnamed character set")
        << TextFont{QStringLiteral("Arial"), 8, -11, 0, StyleUnderline, 77};
}

void TestFontDialog::untouchedOkGivesTheFontBack() {
    QFETCH(TextFont, font);
    // Through the dialogs the designer really shows, as the font button does.
    WidgetDialogs dialogs;
    whenModalShown([](QDialog* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Písmo"));
        pressOk(dialog);
    });
    // chooseFont blocks in the modal dialog until the queued step presses OK, then returns the
    // font, or nothing if the dialog was not accepted.
    const std::optional<TextFont> chosen = dialogs.chooseFont(font);
    QVERIFY(chosen);
    // Face and style are compared on their own first, so a failure points at the part that differs
    // before the whole font is compared.
    QCOMPARE(chosen->face, font.face);
    QCOMPARE(chosen->style, font.style);
    QCOMPARE(*chosen, font);
}

void TestFontDialog::eachControlChangesItsOwnPart_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<TextFont>("expected");
    // Every row starts from kInterpret and changes only what its control sets; the rest must come
    // back as the dialog found it.
    TextFont italic = kInterpret;
    italic.style = StyleItalic;
    QTest::newRow("style") << "style" << italic;
    TextFont larger = kInterpret;
    larger.size = 20;
    // Height follows size: 14 points is -19 in kInterpret, 20 gives -27 and 13 gives -17.
    larger.height = -27;
    QTest::newRow("size from the list") << "size list" << larger;
    TextFont typed = kInterpret;
    typed.size = 13;
    typed.height = -17;
    QTest::newRow("size typed") << "size typed" << typed;
    TextFont struck = kInterpret;
    // Strike-out is added alongside bold; it does not replace the chosen style.
    struck.style = StyleBold | StyleStrikeOut;
    QTest::newRow("strike-out") << "strike-out" << struck;
    TextFont underlined = kInterpret;
    underlined.style = StyleBold | StyleUnderline;
    QTest::newRow("underline") << "underline" << underlined;
    TextFont red = kInterpret;
    red.color = Colors::Red;
    QTest::newRow("colour") << "colour" << red;
    TextFont cyrillic = kInterpret;
    cyrillic.charset = 204;
    QTest::newRow("script") << "script" << cyrillic;
    QTest::newRow("family") << "family" << kInterpret; // the face is filled in below
}

void TestFontDialog::eachControlChangesItsOwnPart() {
    QFETCH(QString, change);
    QFETCH(TextFont, expected);
    TextFontDialog dialog(kInterpret);
    // The dialog must be shown and exposed for focus and typed keys to reach its line edits.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (change == QLatin1String("style")) {
        // Row 1 is italic alone, so bold is dropped, matching the expected style of StyleItalic.
        dialog.styleList->setCurrentRow(1);
    } else if (change == QLatin1String("size list")) {
        dialog.sizeList->setCurrentItem(
            dialog.sizeList->findItems(QStringLiteral("20"), Qt::MatchExactly).first());
    } else if (change == QLatin1String("size typed")) {
        dialog.sizeEdit->setFocus();
        dialog.sizeEdit->selectAll();
        QTest::keyClicks(dialog.sizeEdit, QStringLiteral("13"));
        // A typed size that the list does not hold leaves no size selected in the list.
        QVERIFY(!dialog.sizeList->currentItem());
    } else if (change == QLatin1String("strike-out")) {
        dialog.strikeOut->click();
    } else if (change == QLatin1String("underline")) {
        dialog.underline->click();
    } else if (change == QLatin1String("colour")) {
        const int red = dialog.colorBox->findText(QStringLiteral("Červená"));
        QVERIFY(red >= 0);
        dialog.colorBox->setCurrentIndex(red);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand to reach the dialog as a real pick would.
        emit dialog.colorBox->activated(red);
    } else if (change == QLatin1String("script")) {
        dialog.scriptBox->setCurrentIndex(dialog.scriptBox->findText(QStringLiteral("Cyrilice")));
    } else if (change == QLatin1String("family")) {
        // The expected face is known only now, since it depends on which families this system
        // lists.
        expected.face = anotherFamily(dialog);
        dialog.familyEdit->setFocus();
        dialog.familyEdit->selectAll();
        QTest::keyClicks(dialog.familyEdit, expected.face);
        // Typing a family name into the edit must select the matching list row.
        QCOMPARE(dialog.familyList->currentItem()->text(), expected.face);
    }
    // chosenFont reads the controls' current state without the dialog being accepted.
    QCOMPARE(dialog.chosenFont(), expected);
}

void TestFontDialog::cancelGivesNothing() {
    WidgetDialogs dialogs;
    whenModalShown([](QDialog* dialog) {
        auto* dialogBox = qobject_cast<TextFontDialog*>(dialog);
        QVERIFY(dialogBox);
        // A change is made before Cancel, so the empty result cannot come from there being nothing
        // to return.
        dialogBox->styleList->setCurrentRow(0);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    QVERIFY(!dialogs.chooseFont(kInterpret));
}

void TestFontDialog::faceNameWithoutTheFoundry() {
    TextFontDialog dialog(kInterpret);
    // List entries containing " [" are families told apart by their foundry; the face returned
    // must be the text before " [". Systems without such entries skip the test.
    const QList<QListWidgetItem*> withFoundry =
        dialog.familyList->findItems(QStringLiteral(" ["), Qt::MatchContains);
    if (withFoundry.isEmpty())
        QSKIP("no family here is told apart by its foundry");
    const QString listed = withFoundry.first()->text();
    dialog.familyList->setCurrentItem(withFoundry.first());
    QCOMPARE(dialog.chosenFont().face, listed.left(listed.indexOf(QStringLiteral(" ["))));
}

void TestFontDialog::scriptOfAFontWithoutOne_data() {
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("shown");
    // An unknown charset such as -11073 falls back to 238, while 0 is kept, and 77 is kept and
    // shown by number because no entry names it.
    QTest::newRow("absent from the project") << -11073 << 238 << "Středoevropské";
    QTest::newRow("western") << 0 << 0 << "Západní";
    QTest::newRow("a number the list does not name") << 77 << 77 << "Znaková sada 77";
}

void TestFontDialog::scriptOfAFontWithoutOne() {
    QFETCH(int, charset);
    QFETCH(int, chosen);
    QFETCH(QString, shown);
    TextFont font = kInterpret;
    font.charset = charset;
    TextFontDialog dialog(font);
    QCOMPARE(dialog.scriptBox->currentText(), shown);
    QCOMPARE(dialog.chosenFont().charset, chosen);
    // Pins the default charset at 238, the value the first row expects.
    QCOMPARE(TextFontDialog::kDefaultCharset, 238);
}

void TestFontDialog::sampleShowsTheChoice() {
    TextFontDialog dialog(kInterpret);
    // The sample starts from kInterpret: its family, bold style and colour.
    QCOMPARE(dialog.sample->font().family(), kInterpret.toQFont().family());
    QVERIFY(dialog.sample->font().bold());
    QCOMPARE(dialog.sample->palette().color(QPalette::WindowText), toQColor(kInterpret.color));
    // After picking row 1 and adding underline, the sample is italic without bold and underlined,
    // and its pixel size stays 19, from kInterpret's height of -19.
    dialog.styleList->setCurrentRow(1);
    dialog.underline->click();
    QVERIFY(dialog.sample->font().italic() && !dialog.sample->font().bold());
    QVERIFY(dialog.sample->font().underline());
    QCOMPARE(dialog.sample->font().pixelSize(), 19);
}

RAVELUND_TEST_MAIN(TestFontDialog)
#include "tst_fontdialog.moc"
