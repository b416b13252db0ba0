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

void addPicture(Page& page, const QString& element, const Picture& picture, const ElementRect& rect,
                bool transparent = false, std::optional<QRgb> transparentColor = std::nullopt) {
    if (picture.isNull())
        return;
    page.steps.push_back(PageStep{
        element, PageSteps::StretchedPicture{picture, pictureEdges(rect), transparent, transparentColor}});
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
    addPicture(page, QStringLiteral("Tr"), maskPicture(), kMaskRect, true, kMaskTransparentColor);
    addPicture(page, QStringLiteral("Cent"), centrePicture(), kCentreRect, true);
    for (const TextElement& text : label.texts) {
        const int width = measureTextLine(text.font, text.text).width();
        const QPoint origin(alignedTextLeft(text.rect.left, text.rect.width, width, text.alignment),
                            text.rect.top);
        page.steps.push_back(PageStep{text.name, PageSteps::TextLine{text.text, text.font, origin}});
    }
    return page;
}
