/*
 * Builds the driver dialog with fixed positions and reads the stored driver and correction each
 * time the program shows it. A driver is stored as soon as the user picks it, while the correction
 * is stored only on "&Ok". The extended-settings box is visible only while the built-in driver is
 * selected. Checking it switches the window between two heights, which reveals or hides the
 * correction row placed below the collapsed area.
 */
#include "print/ui/FrmDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "cover/TextFont.h"
#include "print/PrintDriverSettings.h"
#include "print/PrinterInformation.h"
#include "print/ui/IntegerSpinEdit.h"

namespace {
// Labels get only a position, so adjustSize sizes them to their text; plain text keeps markup-like
// text from being read as rich text.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QPoint position) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(position);
    label->adjustSize();
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        const QRect& geometry) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setGeometry(geometry);
    return button;
}
} // namespace

TFrmDriver::TFrmDriver(PrinterInformationSource& printers, QWidget* parent)
    : QDialog(parent), m_printers(printers) {
    setObjectName(QStringLiteral("FrmDriver"));
    setWindowTitle(QStringLiteral("Výběr ovladače pro tisk"));
    setToolTip(QStringLiteral("Vyberte driver"));
    // No minimise or maximise buttons; the size itself is fixed by setWindowHeight.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(TextFont{QStringLiteral("MS Sans Serif"), 8, -11, Colors::Black, 0, 1}.toQFont());

    Label1 = makeLabel(this, "Label1", QStringLiteral("Vyberte ovladač tisku:"), {7, 8});
    Label1->setToolTip(QStringLiteral("Výběr ovladače pro tisk"));

    Combo = new QComboBox(this);
    Combo->setObjectName(QStringLiteral("Combo"));
    Combo->setEditable(false);
    Combo->addItems(PrintDriverSettings::driverEntries());
    Combo->setToolTip(QStringLiteral("Výběr ovladače pro tisk"));
    Combo->setGeometry(7, 24, 249, 21);

    Roz = new QCheckBox(QStringLiteral("Rozšířené nastavení"), this);
    Roz->setObjectName(QStringLiteral("Roz"));
    Roz->setToolTip(QStringLiteral("Zobrazit podrobnější nastavení"));
    Roz->move(135, 4);
    Roz->adjustSize();
    // Stays hidden until FormShow or ComboChange finds the built-in driver selected.
    Roz->hide();

    Button1 = makeButton(this, "Button1", QStringLiteral("&Ok"), QStringLiteral("Uložit nastavení"),
                         {49, 54, 78, 23});
    Button1->setDefault(true);
    Button3 = makeButton(this, "Button3", QStringLiteral("&Storno"), QStringLiteral("Neukládat nastavení"),
                         {137, 54, 78, 23});

    // The correction row sits at y 94 and below, past the collapsed inside height of 86 (110 −
    // 24), so it is seen only at the expanded inside height of 126.
    Label2 = makeLabel(this, "Label2", QStringLiteral("Px/Palec (LogPixels):"), {8, 96});
    Label2->setToolTip(QStringLiteral("Tiskárna bude odměřovat určenou hodnotu pixelů na palec"));
    LogPx = new IntegerSpinEdit(this);
    LogPx->setObjectName(QStringLiteral("LogPx"));
    LogPx->setGeometry(120, 94, 73, 22);
    Button2 = makeButton(this, "Button2", QStringLiteral("Původní"),
                         QStringLiteral("Nastaví původní hodnotu"), {203, 93, 51, 22});
    Val = makeLabel(this, "Val", QStringLiteral("Px/Palec = "), {8, 109});

    setWindowHeight(kCollapsedHeight);

    // activated fires only for the user's choices, not for setCurrentIndex in FormShow, so showing
    // the dialog never stores a driver.
    connect(Combo, &QComboBox::activated, this, &TFrmDriver::ComboChange);
    connect(Roz, &QCheckBox::clicked, this, &TFrmDriver::RozClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmDriver::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmDriver::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TFrmDriver::Button3Click);
}

void TFrmDriver::setWindowHeight(int height) {
    // Heights are given as whole windows; 110 gives an inside of 86 and 150 an inside of 126, at a
    // fixed width of 263.
    setFixedSize(kClientWidth, height - kFrameHeight);
}

void TFrmDriver::showEvent(QShowEvent* event) {
    // Only shows the program asks for reread the settings and recentre the window; the window
    // system restoring it leaves the user's edits and position alone.
    if (!event->spontaneous()) {
        FormShow();
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void TFrmDriver::FormShow() {
    // Each show starts collapsed.
    setWindowHeight(kCollapsedHeight);
    const int driver = PrintDriverSettings::driver();
    // Far below the range (absent included) the first entry; other values outside it select none.
    Combo->setCurrentIndex(driver < -1 ? 0 : (driver <= PrintDriverSettings::BuiltIn ? driver : -1));
    // Follows the combo rather than the stored value, so the box also hides when no entry is
    // selected.
    Roz->setVisible(Combo->currentIndex() == PrintDriverSettings::BuiltIn);
    LogPx->setValue(PrintDriverSettings::correction());
    Val->setText(QStringLiteral("Px/Palec = ") + QString::number(m_printers.defaultPrinterResolution()));
    Val->adjustSize();
}

void TFrmDriver::ComboChange(int index) {
    // Stored at once, so it stays stored even when the dialog is then closed with "&Storno".
    PrintDriverSettings::setDriver(index);
    Roz->setVisible(index == PrintDriverSettings::BuiltIn);
}

void TFrmDriver::RozClick() {
    setWindowHeight(Roz->isChecked() ? kExpandedHeight : kCollapsedHeight);
}

void TFrmDriver::Button1Click() {
    // Reads the driver already stored by ComboChange; an empty result sends no signal and leaves
    // the views as they are.
    if (const auto offered = PrintDriverSettings::oneSideViewsAfterConfirm(PrintDriverSettings::driver()))
        emit oneSideViewsChanged(*offered);
    // The value is read from the field's text, so text that is not a whole number stores 0.
    PrintDriverSettings::setCorrection(LogPx->value());
    accept();
}

void TFrmDriver::Button2Click() {
    // Only the field changes; the stored correction stays until "&Ok".
    LogPx->setValue(0);
}

void TFrmDriver::Button3Click() {
    // Only the correction is dropped; a driver picked in the combo is already stored.
    reject();
}
