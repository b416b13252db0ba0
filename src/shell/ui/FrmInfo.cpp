/*
 * Builds the fixed-size information dialog: an embossed title, a read-only memo with the about
 * text centred line by line, two clickable links and a close button, all at set positions in a 515
 * by 371 window. The window paints its own banded gradient background and centres itself on its
 * screen each time it is shown. The links open their targets through the desktop's default handler
 * when clicked.
 */
#include "shell/ui/FrmInfo.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <utility>

#include "cover/TextFont.h"

namespace {

const QString kAboutText = QStringLiteral("Informace k programu\n"
                                          "--------------------------------------\n"
                                          "\n"
                                          "Tamberk CD slouží k návrhu a tisku obalů\n"
                                          "kompaktních disků: přední strany (bookletu),\n"
                                          "zadní strany s oběma hřbety a nálepky na disk.\n"
                                          "\n"
                                          "Texty, písma, barvy a obrázky nastavíte přímo\n"
                                          "na návrhové ploše, seznam skladeb vložíte jedním\n"
                                          "příkazem ze složky na disku a hotový návrh\n"
                                          "uložíte jako projekt (*.tbp) i s obrázky.\n"
                                          "\n"
                                          "Obal se tiskne ve skutečné velikosti, stačí ho\n"
                                          "vystřihnout, přeložit a vložit do krabičky.\n"
                                          "\n"
                                          "Své náměty a hlášení chyb nám posílejte\n"
                                          "na adresu uvedenou níže. Děkujeme, že\n"
                                          "používáte Tamberk CD.\n"
                                          "\n"
                                          "Kavrin, Tamberk CD 1.6");

QFont arialBold(int height) {
    return TextFont{
        QStringLiteral("Arial"), TextFont::sizeForHeight(height), height, Colors::Black, StyleBold, 238}
        .toQFont();
}

} // namespace

// Draws the text three times: white one pixel up and left, grey one pixel down and right, then the
// palette colour on top, giving a raised look. The label's own painting is replaced entirely.
void RaisedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const QRect area = contentsRect();
    const int flags = int(alignment());
    painter.setPen(Qt::white);
    painter.drawText(area.translated(-1, -1), flags, text());
    painter.setPen(QColor(128, 128, 128));
    painter.drawText(area.translated(1, 1), flags, text());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, text());
}

LinkLabel::LinkLabel(const QString& text, QUrl target, QWidget* parent)
    : QLabel(text, parent), m_target(std::move(target)) {
    QFont linkFont = arialBold(-16);
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, toQColor(Colors::Maroon));
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Opens only when the left button is released inside the label, so pressing and then dragging
    // off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        QDesktopServices::openUrl(m_target);
    QLabel::mouseReleaseEvent(event);
}

TFrmInfo::TFrmInfo(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmInfo"));
    setWindowTitle(QStringLiteral("Informace"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(515, 371);

    Verze = new RaisedLabel(QStringLiteral("Tamberk CD verze 1.6"), this);
    Verze->setObjectName(QStringLiteral("Verze"));
    Verze->setToolTip(QStringLiteral("Verze programu"));
    Verze->setFont(arialBold(-21));
    QPalette navy = Verze->palette();
    navy.setColor(QPalette::WindowText, toQColor(Colors::Navy));
    Verze->setPalette(navy);
    Verze->setAlignment(Qt::AlignCenter);
    Verze->setGeometry(0, 10, 515, 32);

    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setToolTip(QStringLiteral("Informační text"));
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setGeometry(9, 50, 497, 217);
    Memo1->setPlainText(kAboutText);
    // Setting the text gives plain left-aligned paragraphs; the block format merged over the whole
    // document centres each of them without touching their other properties.
    QTextCursor everything(Memo1->document());
    everything.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    everything.mergeBlockFormat(centred);

    WebLink = new LinkLabel(kWebAddress, QUrl(kWebAddress), this);
    WebLink->setObjectName(QStringLiteral("WebLink"));
    WebLink->setToolTip(QStringLiteral("Webové stránky programu"));
    WebLink->adjustSize();
    // adjustSize first gives the label its text width, then it is centred across the 515-pixel
    // window: a width of 215 lands at 150.
    WebLink->move((515 - WebLink->width()) / 2, 278);
    MailLink = new LinkLabel(kMailAddress, QUrl(QStringLiteral("mailto:") + kMailAddress), this);
    MailLink->setObjectName(QStringLiteral("MailLink"));
    MailLink->setToolTip(QStringLiteral("Napsat autorům programu"));
    MailLink->adjustSize();
    MailLink->move((515 - MailLink->width()) / 2, 304);

    Button1 = new QPushButton(QStringLiteral("Zavřít okno"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Zavřít informační okno"));
    // (515 - 110) / 2 = 202 centres the button.
    Button1->setGeometry((515 - 110) / 2, 334, 110, 27);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TFrmInfo::paintEvent(QPaintEvent*) {
    // White at the top to silver at the bottom, in even bands.
    QPainter painter(this);
    const QColor first = toQColor(Colors::White);
    const QColor last = toQColor(Colors::Silver);
    for (int step = 0; step < kGradientSteps; ++step) {
        // Band edges are computed from the product before dividing, so bands tile the height
        // exactly and the last one ends at height(). With four steps and height 371 they would be
        // 0–92, 92–185, 185–278 and 278–371.
        const int top = height() * step / kGradientSteps;
        const int bottom = height() * (step + 1) / kGradientSteps;
        // Dividing by steps minus one makes the first band exactly white and the last exactly
        // silver, with each band in between a linear mix.
        const auto mix = [&](int a, int b) { return a + (b - a) * step / (kGradientSteps - 1); };
        painter.fillRect(0, top, width(), bottom - top,
                         QColor(mix(first.red(), last.red()), mix(first.green(), last.green()),
                                mix(first.blue(), last.blue())));
    }
}

void TFrmInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred after the base show, when the window's screen is known. rect().center() of 515 by
    // 371 is (257, 185), so on an area from (0, 0) of 1920 by 1040, whose centre is (959, 519), it
    // moves to (702, 334).
    if (const QScreen* shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
}
