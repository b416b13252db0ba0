// The driver dialog "Výběr ovladače pro tisk": its controls, the entry chosen from the stored
// driver, the driver stored at once on a new choice, the extended row, the correction with its
// -1000 rule and unreadable text, "Původní", and the printer's resolution.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <limits>

#include "FixedPrinters.h"
#include "persist/UserSettings.h"
#include "print/PrintDriverSettings.h"
#include "print/ui/FrmDriver.h"
#include "print/ui/IntegerSpinEdit.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

namespace {

// Opens the native user-scope store that the dialog reads and writes; init clears it before every
// test and data row, so a stored driver or correction never carries over.
QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Kavrin"_s, u"Velmora"_s);
}

// Marker in the data tables for "nothing stored"; storeOrForget removes the key for it, and
// readInteger gives it back for a missing key, as the opening test compares.
constexpr int kAbsent = UserSettings::kAbsentNumber;

// Removes the key from the "Set/" group, where the tests expect UserSettings to keep a named
// integer, so the dialog opens with no value; any other value is written normally.
void storeOrForget(const QString& name, int value) {
    if (value == kAbsent)
        userSettings().remove(u"Set/"_s + name);
    else
        UserSettings::writeInteger(name, value);
}

// The extended row lies wholly inside the window, or wholly below its bottom edge.
bool extendedRowShown(const TFrmDriver& dialog) {
    // Any one of the four controls reaching outside the dialog's rectangle fails the check.
    for (const QWidget* control :
         {static_cast<const QWidget*>(dialog.Label2), static_cast<const QWidget*>(dialog.LogPx),
          static_cast<const QWidget*>(dialog.Button2), static_cast<const QWidget*>(dialog.Val)}) {
        if (!dialog.rect().contains(control->geometry()))
            return false;
    }
    return true;
}

// True only when all four controls start at or below the window's height, so they exist and keep
// their places but the fixed height hides them.
bool extendedRowCutOff(const TFrmDriver& dialog) {
    for (const QWidget* control :
         {static_cast<const QWidget*>(dialog.Label2), static_cast<const QWidget*>(dialog.LogPx),
          static_cast<const QWidget*>(dialog.Button2), static_cast<const QWidget*>(dialog.Val)}) {
        // A top above the bottom edge means at least part of that control is inside the window.
        if (control->geometry().top() < dialog.height())
            return false;
    }
    return true;
}

// Selecting all and deleting first makes the typed text replace the old value instead of joining
// it; keyClicks then sends one key per character, so the field's own key handling runs. Empty text
// leaves the field empty.
void typeInto(IntegerSpinEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

} // namespace

// Each test builds its own TFrmDriver over the shared printers fixture and reads the results back
// from the user settings.
class TestFrmDriver : public QObject {
    Q_OBJECT

private slots:
    void init() { userSettings().clear(); }

    void window();
    void controls_data();
    void controls();
    void opening_data();
    void opening();
    void choiceStoredAtOnce();
    void extendedRow();
    void correctionOnOpening_data();
    void correctionOnOpening();
    void correctionStoredOnOk_data();
    void correctionStoredOnOk();
    void stornoKeepsTheCorrection();
    void spinArrows_data();
    void spinArrows();
    void printerResolution();
    void confirmOffersOneSideViews_data();
    void confirmOffersOneSideViews();

private:
    // Shared by all tests; printerResolution changes its resolution and puts it back to 0.
    FixedPrinters printers;
};

void TestFrmDriver::window() {
    TFrmDriver dialog(printers);
    dialog.show();
    QCOMPARE(dialog.objectName(), u"FrmDriver"_s);
    QCOMPARE(dialog.windowTitle(), u"Výběr ovladače pro tisk"_s);
    QCOMPARE(dialog.toolTip(), u"Vyberte driver"_s);
    QCOMPARE(dialog.font().pixelSize(), 11);
    // Fixed border: the window cannot be resized.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    // kCollapsedHeight includes the frame, so the client area is that height less kFrameHeight.
    QCOMPARE(dialog.height(), TFrmDriver::kCollapsedHeight - TFrmDriver::kFrameHeight);
    QVERIFY(dialog.Button1->isDefault());
    QCOMPARE(dialog.Combo->isEditable(), false);
    // The three entries sit at indices 0, 1 and 2, the same numbers stored as the driver setting
    // in the opening tests.
    QCOMPARE(dialog.Combo->count(), 3);
    QCOMPARE(dialog.Combo->itemText(0), u"HyperReport (do verze 1.4)"_s);
    QCOMPARE(dialog.Combo->itemText(1), u"QuickReport (ze starších verzí tamberke)"_s);
    QCOMPARE(dialog.Combo->itemText(2), u"KavrinReport (náš ovladač tisku)"_s);
}

void TestFrmDriver::controls_data() {
    QTest::addColumn<QString>("name");
    // Rows are looked up by object name, so renaming a control breaks its row.
    QTest::addColumn<QRect>("geometry"); // width and height 0: sized to its caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Label1") << u"Label1"_s << QRect(7, 8, 0, 0) << u"Vyberte ovladač tisku:"_s
                            << u"Výběr ovladače pro tisk"_s;
    QTest::newRow("Combo") << u"Combo"_s << QRect(7, 24, 249, 21) << QString()
                           << u"Výběr ovladače pro tisk"_s;
    QTest::newRow("Roz") << u"Roz"_s << QRect(135, 4, 0, 0) << u"Rozšířené nastavení"_s
                         << u"Zobrazit podrobnější nastavení"_s;
    QTest::newRow("Button1") << u"Button1"_s << QRect(49, 54, 78, 23) << u"&Ok"_s << u"Uložit nastavení"_s;
    QTest::newRow("Button3") << u"Button3"_s << QRect(137, 54, 78, 23) << u"&Storno"_s
                             << u"Neukládat nastavení"_s;
    QTest::newRow("Label2") << u"Label2"_s << QRect(8, 96, 0, 0) << u"Px/Palec (LogPixels):"_s
                            << u"Tiskárna bude odměřovat určenou hodnotu pixelů na palec"_s;
    QTest::newRow("LogPx") << u"LogPx"_s << QRect(120, 94, 73, 22) << QString() << QString();
    QTest::newRow("Button2") << u"Button2"_s << QRect(203, 93, 51, 22) << u"Původní"_s
                             << u"Nastaví původní hodnotu"_s;
    QTest::newRow("Val") << u"Val"_s << QRect(8, 109, 0, 0) << QString() << QString();
}

void TestFrmDriver::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    TFrmDriver dialog(printers);
    // findChild searches by objectName, so the names in the table must match the ones the dialog
    // sets.
    auto* control = dialog.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->pos(), geometry.topLeft());
    // A zero width in the table skips the size check for labels that size themselves to their
    // caption.
    if (geometry.width() > 0)
        QCOMPARE(control->size(), geometry.size());
    QCOMPARE(control->toolTip(), hint);
    // The "text" property is read generically, so labels, the check box and buttons share one
    // check; Combo, LogPx and Val have no caption and skip it.
    if (!caption.isEmpty()) {
        const QVariant text = control->property("text");
        QCOMPARE(text.toString(), caption);
    }
}

// Stored driver to shown entry: absent and -2 open on entry 0, -1 and 3 open with no entry (-1),
// and only 2 shows Roz.
void TestFrmDriver::opening_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("entry");
    QTest::addColumn<bool>("rozShown");
    QTest::newRow("absent") << kAbsent << 0 << false;
    QTest::newRow("HyperReport") << 0 << 0 << false;
    QTest::newRow("QuickReport") << 1 << 1 << false;
    QTest::newRow("KavrinReport") << 2 << 2 << true;
    QTest::newRow("-1: none") << -1 << -1 << false;
    QTest::newRow("-2: the first") << -2 << 0 << false;
    QTest::newRow("3: none") << 3 << -1 << false;
}

void TestFrmDriver::opening() {
    QFETCH(int, stored);
    QFETCH(int, entry);
    QFETCH(bool, rozShown);
    storeOrForget(PrintDriverSettings::kDriverSetting, stored);
    TFrmDriver dialog(printers);
    dialog.show();
    QCOMPARE(dialog.Combo->currentIndex(), entry);
    QCOMPARE(dialog.Roz->isVisible(), rozShown);
    QVERIFY(!dialog.Roz->isChecked());
    // The extended row always opens hidden below the bottom edge, even when Roz is shown, because
    // Roz opens unchecked.
    QVERIFY(extendedRowCutOff(dialog));
    // Opening stores nothing about the driver.
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kDriverSetting), stored);
}

// A new combo choice is written to the driver setting at once, before Ok or Storno.
void TestFrmDriver::choiceStoredAtOnce() {
    UserSettings::writeInteger(PrintDriverSettings::kDriverSetting, 0);
    UserSettings::writeInteger(PrintDriverSettings::kCorrectionSetting, 12);
    TFrmDriver dialog(printers);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.Combo->setFocus();
    // Down moves from the stored entry 0 to entry 1, which is written straight away.
    QTest::keyClick(dialog.Combo, Qt::Key_Down);
    QCOMPARE(dialog.Combo->currentIndex(), 1);
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kDriverSetting), 1);
    QVERIFY(!dialog.Roz->isVisible());
    QTest::keyClick(dialog.Combo, Qt::Key_Down);
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kDriverSetting), 2);
    QVERIFY(dialog.Roz->isVisible());
    // Back to entry 1, so Roz hides again and the stored driver returns to 1.
    QTest::keyClick(dialog.Combo, Qt::Key_Up);
    QVERIFY(!dialog.Roz->isVisible());

    // "&Storno" keeps the choice and the stored correction.
    typeInto(dialog.LogPx, u"40"_s);
    // Storno rejects the dialog; the driver stays 1 because the choice was already stored, and the
    // 40 typed into LogPx is never written, leaving 12.
    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kDriverSetting), 1);
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), 12);
}

void TestFrmDriver::extendedRow() {
    UserSettings::writeInteger(PrintDriverSettings::kDriverSetting, 2);
    TFrmDriver dialog(printers);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(extendedRowCutOff(dialog));
    // Clicks 4 pixels in from the left at half the height, so the point falls on the check box
    // itself.
    QTest::mouseClick(dialog.Roz, Qt::LeftButton, {}, QPoint(4, dialog.Roz->height() / 2));
    QVERIFY(dialog.Roz->isChecked());
    // Checking Roz grows the window to kExpandedHeight less the frame, bringing the extended row
    // inside.
    QCOMPARE(dialog.height(), TFrmDriver::kExpandedHeight - TFrmDriver::kFrameHeight);
    QVERIFY(extendedRowShown(dialog));
    QTest::mouseClick(dialog.Roz, Qt::LeftButton, {}, QPoint(4, dialog.Roz->height() / 2));
    QCOMPARE(dialog.height(), TFrmDriver::kCollapsedHeight - TFrmDriver::kFrameHeight);
    QVERIFY(extendedRowCutOff(dialog));
    // The buttons stay in the collapsed window.
    QVERIFY(dialog.rect().contains(dialog.Button1->geometry()));
    QVERIFY(dialog.rect().contains(dialog.Button3->geometry()));
}

// Below -1000 the stored correction opens as 0 and is written back as 0; -1000 itself and anything
// above are kept; with nothing stored the field shows 0 and 0 is stored.
void TestFrmDriver::correctionOnOpening_data() {
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("storedAfter");
    QTest::newRow("absent") << kAbsent << 0 << 0;
    QTest::newRow("-5000") << -5000 << 0 << 0;
    QTest::newRow("-1001") << -1001 << 0 << 0;
    QTest::newRow("-1000") << -1000 << -1000 << -1000;
    QTest::newRow("-20") << -20 << -20 << -20;
    QTest::newRow("35") << 35 << 35 << 35;
}

void TestFrmDriver::correctionOnOpening() {
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(int, storedAfter);
    storeOrForget(PrintDriverSettings::kCorrectionSetting, stored);
    TFrmDriver dialog(printers);
    dialog.show();
    QCOMPARE(dialog.LogPx->value(), shown);
    // The text must equal the plain decimal number, with no added formatting.
    QCOMPARE(dialog.LogPx->text(), QString::number(shown));
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), storedAfter);
}

// Anything other than a whole number inside the int range stores 0 on Ok; -1500 is stored as
// typed, although the next opening would turn it into 0 by the rule above.
void TestFrmDriver::correctionStoredOnOk_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("number") << u"25"_s << 25;
    QTest::newRow("negative") << u"-1500"_s << -1500;
    QTest::newRow("letters") << u"abc"_s << 0;
    QTest::newRow("digits then letters") << u"12a"_s << 0;
    QTest::newRow("minus alone") << u"-"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("decimal") << u"1.5"_s << 0;
    QTest::newRow("beyond the integer range") << u"99999999999"_s << 0;
}

void TestFrmDriver::correctionStoredOnOk() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    // Starting from 7 shows whether the typed value was stored, since 0 is itself a possible
    // result.
    UserSettings::writeInteger(PrintDriverSettings::kCorrectionSetting, 7);
    TFrmDriver dialog(printers);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    typeInto(dialog.LogPx, typed);
    // The field keeps whatever was typed, letters included; the check happens only when the value
    // is stored.
    QCOMPARE(dialog.LogPx->text(), typed);
    // Typing alone stores nothing.
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), 7);
    // Enter in the field confirms the dialog, as its default button.
    QTest::keyClick(dialog.LogPx, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), stored);
}

void TestFrmDriver::stornoKeepsTheCorrection() {
    UserSettings::writeInteger(PrintDriverSettings::kCorrectionSetting, 50);
    {
        TFrmDriver dialog(printers);
        dialog.show();
        // "Původní" sets the field to 0 without storing it.
        QTest::mouseClick(dialog.Button2, Qt::LeftButton);
        QCOMPARE(dialog.LogPx->value(), 0);
        QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), 50);
        QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    }
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), 50);
    TFrmDriver dialog(printers);
    dialog.show();
    QTest::mouseClick(dialog.Button2, Qt::LeftButton);
    // Ok after "Původní" stores the 0.
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QCOMPARE(UserSettings::readInteger(PrintDriverSettings::kCorrectionSetting), 0);
}

// The arrows step by one with no floor at -1000, text that is not a number counts as 0 (so Up
// gives 1), and the int limits hold instead of wrapping.
void TestFrmDriver::spinArrows_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    QTest::newRow("up") << u"5"_s << int(Qt::Key_Up) << u"6"_s;
    QTest::newRow("down below zero") << u"0"_s << int(Qt::Key_Down) << u"-1"_s;
    QTest::newRow("below -1000") << u"-1000"_s << int(Qt::Key_Down) << u"-1001"_s;
    QTest::newRow("up from text") << u"abc"_s << int(Qt::Key_Up) << u"1"_s;
    QTest::newRow("held at the top") << QString::number(top) << int(Qt::Key_Up) << QString::number(top);
    QTest::newRow("held at the bottom")
        << QString::number(bottom) << int(Qt::Key_Down) << QString::number(bottom);
}

void TestFrmDriver::spinArrows() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    // A bare IntegerSpinEdit, outside any dialog, so only the field's own stepping is tested.
    IntegerSpinEdit field;
    field.show();
    typeInto(&field, text);
    QTest::keyClick(&field, Qt::Key(key));
    QCOMPARE(field.text(), after);
}

void TestFrmDriver::printerResolution() {
    printers.resolution = 600;
    UserSettings::writeInteger(PrintDriverSettings::kCorrectionSetting, 35);
    TFrmDriver dialog(printers);
    dialog.show();
    // The label shows the printer's resolution alone; the stored correction of 35 is not added to
    // it.
    QCOMPARE(dialog.Val->text(), u"Px/Palec = 600"_s);
    // Puts the shared fixture back, so later tests do not see 600.
    printers.resolution = 0;
}

// Ok sends oneSideViewsChanged once, true for driver 0 and false for 1 and 2; stored driver 5 has
// no entry and sends nothing.
void TestFrmDriver::confirmOffersOneSideViews_data() {
    QTest::addColumn<int>("driver");
    QTest::addColumn<QList<bool>>("signalled");
    QTest::newRow("HyperReport offers them") << 0 << QList<bool>{true};
    QTest::newRow("QuickReport withholds them") << 1 << QList<bool>{false};
    QTest::newRow("KavrinReport withholds them") << 2 << QList<bool>{false};
    QTest::newRow("no driver leaves them") << 5 << QList<bool>{};
}

void TestFrmDriver::confirmOffersOneSideViews() {
    QFETCH(int, driver);
    QFETCH(QList<bool>, signalled);
    UserSettings::writeInteger(PrintDriverSettings::kDriverSetting, driver);
    TFrmDriver dialog(printers);
    // The spy is connected before show, so an emission during opening would also be counted.
    QSignalSpy spy(&dialog, &TFrmDriver::oneSideViewsChanged);
    dialog.show();
    QTest::mouseClick(dialog.Button1, Qt::LeftButton);
    QList<bool> seen;
    // The first argument of each emission, in the order they came.
    for (const QList<QVariant>& arguments : spy)
        seen << arguments.value(0).toBool();
    QCOMPARE(seen, signalled);
    // Ok also closes the dialog.
    QVERIFY(!dialog.isVisible());
}

RAVELUND_TEST_MAIN(TestFrmDriver)
#include "tst_frmdriver.moc"
