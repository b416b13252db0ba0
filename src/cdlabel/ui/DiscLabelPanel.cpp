/*
 * Draws the disc label and turns mouse presses and tooltip requests into hits on its texts. textAt
 * is the one hit test, shared by clicks and tooltips. Painting and hit testing both read the label
 * through a pointer that the owner sets and must keep alive. The selection handle is a child
 * widget whose elementPlaced signal is passed on as textPlaced.
 */
#include "cdlabel/ui/DiscLabelPanel.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "cover/CoverPainter.h"
#include "cover/DiscLabelItems.h"
#include "cover/ui/SelectionHandle.h"

namespace {
const QString kTextHint = QStringLiteral("Text");
} // namespace

DiscLabelPanel::DiscLabelPanel(QWidget* parent) : QWidget(parent), m_handle(new SelectionHandle(this)) {
    setObjectName(QStringLiteral("Panel1"));
    setFixedSize(DiscLabelItems::kPanelSize);
    setAutoFillBackground(false);
    connect(m_handle, &SelectionHandle::elementPlaced, this, &DiscLabelPanel::textPlaced);
}

void DiscLabelPanel::setLabel(const DiscLabel* label) {
    m_label = label;
    // Repaints at once with the new label, or shows a blank panel when the label is null.
    update();
}

std::optional<int> DiscLabelPanel::textAt(const QPoint& point) const {
    if (!m_label)
        return std::nullopt;
    // The centre hole lies above the texts and takes the click within its square.
    if (toQRect(DiscLabelItems::kCentreRect).contains(point))
        return std::nullopt;
    // The search runs from the last text down, so where two rectangles overlap, the text painted
    // later wins the click.
    for (int i = int(m_label->texts.size()) - 1; i >= 0; --i) {
        if (toQRect(m_label->texts[size_t(i)].rect).contains(point))
            return i;
    }
    return std::nullopt;
}

void DiscLabelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_label)
        return;
    using namespace DiscLabelItems;
    // Bottom to top, as the label's items lie.
    CoverPaintOptions options;
    options.smoothPictures = true;
    // The cache keeps the scaled picture between repaints, so it is not scaled again on every
    // paint.
    options.pictureCache = &m_pictures;
    paintPicture(painter, m_label->IMG1.picture, toQRect(m_label->IMG1.rect), false, false, options);
    painter.setRenderHint(QPainter::Antialiasing, true);
    drawMask(painter, QRectF(toQRect(kMaskRect)));
    for (const Blank& blank : kBlanks)
        painter.fillRect(toQRect(blank.rect), Qt::white);
    for (const TextElement& text : m_label->texts)
        paintText(painter, toQRect(text.rect), text.text, text.font, text.alignment);
    // The hole is drawn last, so it covers any text below it, just as textAt gives the centre
    // square the click.
    drawCentre(painter, QRectF(toQRect(kCentreRect)));
}

void DiscLabelPanel::mousePressEvent(QMouseEvent* event) {
    // Only the left button selects or releases a text; other buttons do nothing.
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int> text = textAt(event->position().toPoint()))
        emit textClicked(*text);
    else
        emit panelClicked();
}

bool DiscLabelPanel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString hint;
        // A text hint wins over a blank hint; a blank hint shows only where no text lies.
        if (textAt(help->pos())) {
            hint = kTextHint;
        } else {
            for (const DiscLabelItems::Blank& blank : DiscLabelItems::kBlanks) {
                if (toQRect(blank.rect).contains(help->pos()))
                    hint = DiscLabelItems::kBlankHint;
            }
        }
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        // Returning true marks the tooltip as handled, so the base class adds none. Where there is
        // no hint, a tooltip already shown is hidden.
        return true;
    }
    return QWidget::event(event);
}
