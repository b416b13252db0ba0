#include "print/DiscLabelPage.h"

#include "cover/DiscLabelItems.h"
#include "cover/TextLayout.h"

namespace {
// Pictures print four pixels wider than their rectangle, as the label always has.
constexpr int kPictureWidening = 4;

Edges pictureEdges(const ElementRect& r) {
    return Edges::clamped(r.left, r.top, qint64(r.left) + r.width + kPictureWidening,
                          qint64(r.top) + r.height);
}

void addPicture(Page& page, const QString& element, const Picture& picture, const ElementRect& rect) {
    if (picture.isNull())
        return;
    page.steps.push_back(
        PageStep{element, PageSteps::StretchedPicture{picture, pictureEdges(rect), false, {}}});
}

// The mask and the centre hole are shapes: recorded as vectors, they print their round edges at
// the printer's resolution, with nothing of a left-out colour to show at the rim.
void addShape(Page& page, const QString& element, const ElementRect& rect,
              void (*draw)(QPainter&, const QRectF&)) {
    page.steps.push_back(
        PageStep{element, recordDrawing(pictureEdges(rect), [draw](QPainter& painter, const QRect& frame) {
                     draw(painter, QRectF(frame));
                 })});
}
} // namespace

Page composeDiscLabelPage(const DiscLabel& label) {
    using namespace DiscLabelItems;
    Page page;
    page.title = kDiscLabelJobTitle;
    addPicture(page, label.IMG1.name, label.IMG1.picture, label.IMG1.rect);
    const Picture white = whitePicture();
    for (const Blank& blank : kBlanks)
        addPicture(page, QString::fromLatin1(blank.name), white, blank.rect);
    addShape(page, QStringLiteral("Tr"), kMaskRect, drawMask);
    addShape(page, QStringLiteral("Cent"), kCentreRect, drawCentre);
    for (const TextElement& text : label.texts) {
        const int width = measureTextLine(text.font, text.text).width();
        const QPoint origin(alignedTextLeft(text.rect.left, text.rect.width, width, text.alignment),
                            text.rect.top);
        page.steps.push_back(PageStep{text.name, PageSteps::TextLine{text.text, text.font, origin}});
    }
    return page;
}
