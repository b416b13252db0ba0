/*
 * Paints a device-independent Page onto any QPainter. paintPage hands each step, in order, to a
 * StepPainter visitor. The visitor converts the step's design-pixel coordinates through a
 * PageMapping one edge at a time, then draws with the cover's picture, text and barcode routines.
 * recordDrawing captures a drawing as a Recording step, and layOutWrappedText computes the
 * design-pixel origin of every wrapped line.
 */
#include "print/Page.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "cover/CoverPainter.h"
#include "cover/TextLayout.h"

namespace {
// Device coordinates stay far inside the integer range, so that edges taken from a damaged
// file cannot overflow the rectangles built from them.
constexpr double kFarthestDeviceUnit = 1 << 28;

// The visitor handed to std::visit, with one overload per step kind. It holds references to the
// painter and the mapping, so it must not outlive the paintPage call that creates it.
class StepPainter {
public:
    StepPainter(QPainter& painter, const PageMapping& mapping) : m_painter(painter), m_mapping(mapping) {}

    void operator()(const PageSteps::Outline& step) const {
        const Edges r = m_mapping.toDevice(step.rect);
        if (r.isEmpty())
            return;
        // Four one-unit bars along the inside of the edges: exact on every device.
        m_painter.fillRect(QRect(r.left, r.top, r.width(), 1), Qt::black);
        // Right and bottom edges are exclusive, so the bars lie one unit inside them: for device
        // edges 10 to 20, the right bar is at x = 19.
        m_painter.fillRect(QRect(r.left, r.bottom - 1, r.width(), 1), Qt::black);
        m_painter.fillRect(QRect(r.left, r.top, 1, r.height()), Qt::black);
        m_painter.fillRect(QRect(r.right - 1, r.top, 1, r.height()), Qt::black);
    }

    void operator()(const PageSteps::StretchedPicture& step) const {
        const Edges r = m_mapping.toDevice(step.rect);
        if (r.isEmpty())
            return;
        // The picture is stretched into the whole converted rectangle.
        CoverPaintOptions options;
        options.smoothPictures = true;
        // A PDF would compress a colour-keyed bitmap as JPEG, whose ringing at the edge of the
        // left-out colour prints as a grey rim round what shows through.
        m_painter.save();
        m_painter.setRenderHint(QPainter::LosslessImageRendering, step.transparent);
        paintPicture(m_painter, step.picture, r.toRect(), false, step.transparent, options,
                     step.transparentColor);
        m_painter.restore();
    }

    void operator()(const PageSteps::PictureWindow& step) const {
        const Edges r = m_mapping.toDevice(step.rect);
        if (r.isEmpty() || step.source.isEmpty())
            return;
        // Only the destination is mapped; the source window stays in the picture's own pixels.
        step.picture.drawWindow(m_painter, QRectF(step.source.toRect()), QRectF(r.toRect()));
    }

    void operator()(const PageSteps::TextLine& step) const {
        // The origin is mapped, and the font is rebuilt for the device's font resolution.
        drawTextLine(m_painter, m_mapping.toDevice(step.origin), step.text, fontOf(step.font),
                     toQColor(step.font.color));
    }

    void operator()(const PageSteps::WrappedText& step) const {
        const QFont font = fontOf(step.font);
        const QColor color = toQColor(step.font.color);
        // The lines are laid out in design pixels, and each origin is then mapped on its own.
        for (const PlacedLine& line : layOutWrappedText(step))
            drawTextLine(m_painter, m_mapping.toDevice(line.origin), line.text, font, color);
    }

    void operator()(const PageSteps::Recording& step) const {
        const Edges r = m_mapping.toDevice(step.rect);
        if (r.isEmpty() || step.frame.isEmpty())
            return;
        m_painter.save();
        m_painter.setClipRect(r.toRect(), Qt::IntersectClip);
        // Clipping to the rectangle keeps the drawing inside it. The translation puts frame (0, 0)
        // at the rectangle's top-left corner.
        m_painter.translate(r.left, r.top);
        // A recording plays itself enlarged by the device's resolution over the screen's; the
        // frame is to fill the rectangle, on any device.
        const QPaintDevice* device = m_painter.device();
        // Worked case: a drawing recorded at 96 dpi, played on a 600 dpi device into 625 units
        // from a 100-pixel frame, gets scale 0.16 × 6.25 = 1. Playback then enlarges it by 6.25,
        // which fills 625 units. A device with no usable dpi gets 1.0. The frame is non-empty here
        // (checked above), so the division is defined.
        const double dpiX = device && device->logicalDpiX() > 0
                                ? double(step.drawing.logicalDpiX()) / device->logicalDpiX()
                                : 1.0;
        const double dpiY = device && device->logicalDpiY() > 0
                                ? double(step.drawing.logicalDpiY()) / device->logicalDpiY()
                                : 1.0;
        m_painter.scale(dpiX * r.width() / step.frame.width(), dpiY * r.height() / step.frame.height());
        m_painter.drawPicture(0, 0, step.drawing);
        m_painter.restore();
    }

    void operator()(const PageSteps::BarcodeBox& step) const {
        const Edges r = m_mapping.toDevice(step.rect);
        if (r.isEmpty())
            return;
        paintBarcode(m_painter, step.barcode, r.toRect());
    }

private:
    // Builds the device font from the whole-point size reckoned at the design resolution.
    QFont fontOf(const TextFont& font) const {
        return deviceFont(font, m_mapping.designResolution(), m_mapping.fontResolution());
    }

    QPainter& m_painter;
    const PageMapping& m_mapping;
};
} // namespace

PageMapping::PageMapping(double factor, double fontResolution, double designResolution)
    : m_factor(factor), m_fontResolution(fontResolution), m_designResolution(designResolution) {}

// Worked case: 600 dpi horizontally, correction 24, design 96 gives (600 + 24) / 96 = 6.5. A
// design resolution of zero or below falls back to 96.
PageMapping PageMapping::printScale(int printerDpiX, int printerDpiY, int correction,
                                    double designResolution) {
    const double design = designResolution > 0 ? designResolution : 96.0;
    return PageMapping((double(printerDpiX) + double(correction)) / design, printerDpiY, design);
}

PageMapping PageMapping::identity() {
    return PageMapping(1.0, 96.0, 96.0);
}

// Truncation, not rounding: 3 × 6.25 = 18.75 gives 18, and -3 gives -18. A NaN or infinite product
// gives 0; anything else is clamped to ±2^28.
int PageMapping::PrintScale(double v) const {
    const double scaled = std::trunc(v * m_factor);
    if (!std::isfinite(scaled))
        return 0;
    return int(std::clamp(scaled, -kFarthestDeviceUnit, kFarthestDeviceUnit));
}

// Each edge is converted by itself, so rectangles sharing an edge still meet on the device. At
// factor 6.25, edges 3 and 5 become 18 and 31, a width of 13, while the design width 2 alone would
// give 12.
Edges PageMapping::toDevice(const Edges& e) const {
    return {PrintScale(e.left), PrintScale(e.top), PrintScale(e.right), PrintScale(e.bottom)};
}

// With an empty rectangle nothing is drawn, but the bounding rect is still set. The painter is
// closed at the end of its block, before the bounding rect is set.
PageSteps::Recording recordDrawing(const Edges& rect,
                                   const std::function<void(QPainter&, const QRect&)>& draw) {
    PageSteps::Recording recording;
    recording.rect = rect;
    recording.frame = QSize(rect.width(), rect.height());
    if (!recording.frame.isEmpty()) {
        QPainter painter(&recording.drawing);
        draw(painter, QRect(QPoint(0, 0), recording.frame));
    }
    recording.drawing.setBoundingRect(QRect(QPoint(0, 0), recording.frame));
    return recording;
}

std::vector<PlacedLine> layOutWrappedText(const PageSteps::WrappedText& text) {
    // Wrapping uses the rectangle's width only; its height limits nothing.
    const QStringList lines = wrapTextLines(text.lines, text.font, text.rect.width());
    const LineMeasure measure(text.font);
    std::vector<PlacedLine> placed;
    placed.reserve(size_t(lines.size()));
    // The running top is kept in 64 bits and clamped per line, so a long text cannot overflow the
    // coordinates.
    qint64 y = text.rect.top;
    for (const QString& line : lines) {
        const QSize size = measure(line);
        const int x = alignedTextLeft(text.rect.left, text.rect.width(), size.width(), text.alignment);
        placed.push_back({line, QPoint(x, designCoordinate(y))});
        y += size.height();
    }
    return placed;
}

void paintPage(QPainter& painter, const Page& page, const PageMapping& mapping) {
    // Save and restore keep the render hint and every step's painter state from leaking to the
    // caller. Later steps paint over earlier ones.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const StepPainter paint(painter, mapping);
    for (const PageStep& step : page.steps)
        std::visit(paint, step.kind);
    painter.restore();
}
