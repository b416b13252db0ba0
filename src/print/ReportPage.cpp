/*
 * Turns a ReportPage template into a Page of drawing steps. composeReportPage copies the paper,
 * margins and title, then walks the components in their stored order, skips hidden ones and hands
 * each to a helper for its kind. Every helper appends zero or more PageSteps tagged with the
 * component's name, so later steps paint over earlier ones. Chart boxes become recorded drawings
 * whose lambdas hold copies of the look and picture, so the page does not refer back to the
 * template.
 */
#include "print/ReportPage.h"

#include <QImage>
#include <QPainter>
#include <stdexcept>

#include "cover/CoverPainter.h"
#include "cover/SpineStrip.h"
#include "cover/TextLayout.h"

namespace {
// Every step carries the component's name, so one component can add several steps, as an opaque
// picture box does with its white ground and then its picture.
template <typename Step> void add(Page& page, const QString& name, Step step) {
    page.steps.push_back(PageStep{name, std::move(step)});
}

// One white pixel, stretched by StretchedPicture steps over a whole box, serves as the white fill
// of blank boxes and opaque picture boxes.
Picture whitePicture() {
    QImage white(1, 1, QImage::Format_RGB32);
    white.fill(Qt::white);
    return Picture::fromImage(white);
}

// A picture at its own size in the box, centred or from its corner, cut off at the box.
void ownSizePicture(Page& page, const ReportComponent& c) {
    const Edges box = Edges::of(c.rect);
    const QSize size = c.picture.size();
    // Positions are worked out in 64-bit so that adding a picture size to a box edge cannot
    // overflow. Example: box left 10, width 100, picture width 140, centred: left = 10 + (100 -
    // 140) / 2 = -10, so the picture hangs 20 pixels out on each side.
    const qint64 left = c.centre ? qint64(box.left) + (qint64(box.width()) - size.width()) / 2 : box.left;
    const qint64 top = c.centre ? qint64(box.top) + (qint64(box.height()) - size.height()) / 2 : box.top;
    // The part of the picture that lies inside the box, in its own pixels and on the page.
    const Edges shown = Edges::clamped(std::max<qint64>(left, box.left), std::max<qint64>(top, box.top),
                                       std::min<qint64>(left + size.width(), box.right),
                                       std::min<qint64>(top + size.height(), box.bottom));
    // Continuing the example, shown runs from max(-10, 10) = 10 to min(130, 110) = 110; a picture
    // wholly outside the box, or of zero size, leaves nothing and adds no step.
    if (shown.isEmpty())
        return;
    // The same window moved into the picture's own pixels: 10 - (-10) = 20 to 110 + 10 = 120, the
    // middle 100 of its 140 columns.
    const Edges source =
        Edges::clamped(shown.left - left, shown.top - top, shown.right - left, shown.bottom - top);
    add(page, c.name, PageSteps::PictureWindow{c.picture, source, shown});
}

void pictureBox(Page& page, const ReportComponent& c, const Picture& white) {
    // An opaque box paints its white ground first.
    if (!c.transparent)
        add(page, c.name, PageSteps::StretchedPicture{white, Edges::of(c.rect), false, {}});
    // A null picture still leaves the white ground of an opaque box.
    if (c.picture.isNull())
        return;
    if (c.stretch)
        add(page, c.name, PageSteps::StretchedPicture{c.picture, Edges::of(c.rect), false, {}});
    else
        ownSizePicture(page, c);
}

void textBox(Page& page, const ReportComponent& c) {
    // The caption is measured so that alignedTextLeft can place it within the box's width; the
    // line's top is the box's top.
    const int width = measureTextLine(c.font, c.caption).width();
    add(page, c.name,
        PageSteps::TextLine{
            c.caption, c.font,
            QPoint(alignedTextLeft(c.rect.left, c.rect.width, width, c.alignment), c.rect.top)});
}

void drawChartImage(QPainter& painter, const QRect& frame, const Picture& picture, BackgroundMode mode) {
    // The clip and brush origin are changed only between save and restore, so neither leaks into
    // what the page draws next.
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    switch (mode) {
    case BackgroundMode::Stretch:
        picture.draw(painter, QRectF(frame));
        break;
    case BackgroundMode::Tile: {
        const QImage tile = picture.image();
        if (!tile.isNull()) {
            // Tiles start at the frame's corner rather than the page's; a picture with no image
            // draws nothing.
            painter.setBrushOrigin(frame.topLeft());
            painter.fillRect(frame, QBrush(tile));
        }
        break;
    }
    case BackgroundMode::Centre:
        picture.draw(painter, QRectF(ownSizePictureRect(frame, picture.size())));
        break;
    }
    painter.restore();
}

void chartBox(Page& page, const ReportComponent& c) {
    const Edges rect = Edges::of(c.rect);
    // A title wins over a barcode and a barcode over the picture; a chart box with none of these
    // and a null picture adds no step.
    if (c.title) {
        // A spine strip drawn anew: the gradient, or the image while the gradient is off, and
        // the right axis's title turned along the chart, in its middle.
        SpineStripLook look;
        look.gradientShown = c.title->gradientShown;
        look.startColor = toQColor(c.title->startColor);
        look.endColor = toQColor(c.title->endColor);
        look.text = c.title->caption;
        look.font = c.title->font;
        // Only 90 reads upwards; every other rotation, 270 included, reads downwards.
        look.readsUpwards = c.title->rotation == 90;
        look.position = StripTextPosition::Middle;
        if (!c.title->gradientShown)
            look.picture = c.picture;
        // Tile mode keeps the picture at its own size; Stretch and Centre both stretch it.
        look.stretchPicture = c.mode != BackgroundMode::Tile;
        add(page, c.name, recordDrawing(rect, [look](QPainter& painter, const QRect& frame) {
                drawSpineStrip(painter, frame, look);
            }));
        return;
    }
    if (c.barcodePicture) {
        add(page, c.name, PageSteps::BarcodeBox{*c.barcodePicture, rect});
        return;
    }
    if (c.picture.isNull())
        return;
    const Picture picture = c.picture;
    const BackgroundMode mode = c.mode;
    add(page, c.name, recordDrawing(rect, [picture, mode](QPainter& painter, const QRect& frame) {
            drawChartImage(painter, frame, picture, mode);
        }));
}
} // namespace

ReportComponent& ReportPage::component(const QString& name) {
    // The const overload does the search; dropping the constness again is sound because this
    // overload is reached only through a non-const page.
    return const_cast<ReportComponent&>(std::as_const(*this).component(name));
}

const ReportComponent& ReportPage::component(const QString& name) const {
    // A linear search; with duplicate names the first component in order is found. An unknown name
    // throws std::out_of_range instead of returning.
    for (const ReportComponent& c : components) {
        if (c.name == name)
            return c;
    }
    throw std::out_of_range("no such report component");
}

Page composeReportPage(const ReportPage& report) {
    Page page;
    page.size = report.paper;
    page.title = report.title;
    page.paperMargins = report.margins;
    const Picture white = whitePicture();
    for (const ReportComponent& c : report.components) {
        if (!c.visible)
            continue;
        switch (c.kind) {
        case ComponentKind::PictureBox:
            pictureBox(page, c, white);
            break;
        case ComponentKind::FramedBox:
        case ComponentKind::Shape:
            // Framed boxes and shapes both give only the outline of their box.
            add(page, c.name, PageSteps::Outline{Edges::of(c.rect)});
            break;
        case ComponentKind::BlankBox:
            add(page, c.name, PageSteps::StretchedPicture{white, Edges::of(c.rect), false, {}});
            break;
        case ComponentKind::TextBox:
            textBox(page, c);
            break;
        case ComponentKind::MultiLineBox:
            add(page, c.name, PageSteps::WrappedText{c.lines, c.font, c.alignment, Edges::of(c.rect)});
            break;
        case ComponentKind::BarcodeBox:
            // The barcode is drawn from the caption, sized to the box.
            add(page, c.name, PageSteps::BarcodeBox{Barcode{c.caption, c.rect, true}, Edges::of(c.rect)});
            break;
        case ComponentKind::ChartBox:
            chartBox(page, c);
            break;
        }
    }
    return page;
}
