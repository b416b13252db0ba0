/*
 * Builds the barcode number dialog by hand, with each widget at a fixed pixel place, and ties it
 * to a BarcodeNumberEntry that holds the typed number. Each edit of the field passes the text to
 * the entry and then redraws the preview from the entry's previewNumber, so the preview shows what
 * the entry makes of the text, not the raw text. The tick button lets the entry take the number
 * and then accepts. The cross only rejects, so the entry's ImageButton1Click never runs. The
 * dialog centres itself on its screen the first time it is shown.
 */
#include "cover/ui/FrmSetCK.h"

#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

#include "cover/BarcodeSymbol.h"

namespace {
// The two picture buttons: a red cross and a green tick.
QIcon buttonGlyph(bool confirm) {
    // Each glyph is drawn on a transparent 16 x 16 pixmap. Its strokes stay a few pixels inside
    // the edge so the 2.5-pixel round caps are not cut off.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (confirm) {
        painter.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(QColor(192, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    return QIcon(pixmap);
}

// The same text goes to the tooltip and the status tip, so the hint shows both on hover and in a
// status bar.
void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}
} // namespace

BarcodePreview::BarcodePreview(QWidget* parent) : QWidget(parent) {}

void BarcodePreview::setNumber(const QString& number) {
    m_number = number;
    update();
}

void BarcodePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The whole widget rectangle is passed in, so the symbol stretches with the widget's size.
    // Only the bar height comes from the fixed millimetre value.
    drawBarcodeSymbol(painter, QRectF(rect()), m_number, kBarcodePreviewBarHeightMm);
}

TFrmSetCK::TFrmSetCK(CoverSession& session, QWidget* parent) : QDialog(parent), m_entry(session) {
    setObjectName(QStringLiteral("FrmSetCK"));
    setWindowTitle(QStringLiteral("Čárový kód"));
    // A fixed frame with no buttons in its title bar.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(kClientSize);

    CKPrw = new BarcodePreview(this);
    CKPrw->setObjectName(QStringLiteral("CKPrw"));
    CKPrw->setGeometry(1, -1, 137, 76);
    setHint(CKPrw, QStringLiteral("Čárový kód"));
    // The preview starts from the entry's own number, because the field starts empty and its
    // signal is not connected yet.
    CKPrw->setNumber(m_entry.previewNumber());

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(0, 75, 139, 21);
    setHint(Edit1, QStringLiteral("Čárový kód"));

    ImageButton2 = new QToolButton(this);
    ImageButton2->setObjectName(QStringLiteral("ImageButton2"));
    ImageButton2->setGeometry(42, 99, 24, 24);
    ImageButton2->setIcon(buttonGlyph(false));
    ImageButton2->setAutoRaise(true);
    setHint(ImageButton2, QStringLiteral("Storno"));

    ImageButton1 = new QToolButton(this);
    ImageButton1->setObjectName(QStringLiteral("ImageButton1"));
    ImageButton1->setGeometry(74, 99, 23, 24);
    ImageButton1->setIcon(buttonGlyph(true));
    ImageButton1->setAutoRaise(true);
    setHint(ImageButton1, QStringLiteral("Nastavit číslo"));

    // The signals are connected only after every widget exists and the preview is filled, so
    // building the dialog runs no handler.
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmSetCK::Edit1Change);
    connect(ImageButton1, &QToolButton::clicked, this, &TFrmSetCK::ImageButton1Click);
    connect(ImageButton2, &QToolButton::clicked, this, &TFrmSetCK::ImageButton2Click);
}

TFrmSetCK::~TFrmSetCK() = default;

void TFrmSetCK::Edit1Change(const QString& text) {
    m_entry.Edit1Change(text);
    // The preview is read back from the entry after the entry has taken the text.
    CKPrw->setNumber(m_entry.previewNumber());
}

void TFrmSetCK::ImageButton1Click() {
    // The entry takes the number before accept(), so it is stored by the time exec() returns to
    // the caller.
    m_entry.ImageButton1Click();
    accept();
}

void TFrmSetCK::ImageButton2Click() {
    reject();
}

void TFrmSetCK::showEvent(QShowEvent* event) {
    // m_centred limits centring to the first show, so a later show keeps the place the user moved
    // the dialog to.
    if (!m_centred) {
        m_centred = true;
        // Centres on the screen's available area. For example, with 1920 x 1040 available, its
        // centre is (959, 519) and the dialog's rect centre is (69, 61), so the dialog moves to
        // (890, 458). With no screen it stays where it is.
        if (const QScreen* shown = screen())
            move(shown->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}
