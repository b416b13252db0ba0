/*
 * Builds the built-in driver's cover page as an ordered list of drawing steps, and gives that
 * driver its printer scale. A CoverComposer reads one CoverDocument and appends one step for each
 * printed element to its Page, each step tagged with the element's name. Later steps cover earlier
 * ones, so the order of calls in compose is the stacking order on paper. builtInDriverMapping
 * reads the stored correction each time it is called.
 */
#include "print/CoverPage.h"

#include <QImage>

#include "cover/SpineStrip.h"
#include "cover/TextLayout.h"
#include "print/PrintDriverSettings.h"

namespace {
// Any stored correction below this is treated as unusable; the absent marker -11073 falls well
// under it.
constexpr int kLowestCorrection = -1000;

class CoverComposer {
public:
    explicit CoverComposer(const CoverDocument& document) : m_doc(document) {}

    // The finished page is moved out at the end, so each composer yields one page;
    // composeCoverPage builds a fresh composer for every call.
    Page compose() {
        const CoverDocument& d = m_doc;
        m_page.title = kCoverJobTitle;
        background(d.MainImg, d.options.OrIm1);
        plainPicture(d.IM1, d.options.TrCl1);
        for (const TextElement* text : d.frontTexts())
            oneLineText(*text);
        background(d.BckImg, d.options.OrIm2);
        plainPicture(d.IM2, d.options.TrCl2);
        oneLineText(d.BTht);
        oneLineText(d.BTno);
        // The memos never show themselves; their display labels decide whether they print.
        if (d.BTo2.visible)
            multiLineText(d.BTo);
        if (d.BTit2.visible)
            multiLineText(d.BTit);
        oneLineText(d.BTdt);
        for (SpineItem item : {SpineItem::CDL, SpineItem::CDR, SpineItem::TXTL, SpineItem::TXTR}) {
            if (spineItemVisible(d, item))
                spineItem(item);
        }
        if (d.logo.itemsVisible) {
            separatorLine(QStringLiteral("IMGL"), d.logo.IMGL);
            separatorLine(QStringLiteral("IMGR"), d.logo.IMGR);
        }
        if (d.barcodeShown())
            add(QStringLiteral("CK"), PageSteps::BarcodeBox{d.CK, Edges::of(d.CK.rect)});
        return std::move(m_page);
    }

private:
    template <typename Step> void add(const QString& element, Step step) {
        m_page.steps.push_back(PageStep{element, std::move(step)});
    }

    // One pixel outside the rectangle at the left and top, two beyond it at the right and bottom.
    void frame(const QString& element, const ElementRect& r) {
        // Worked: a rectangle at left 10, top 20, 100 wide and 50 high gives the edges 9, 19, 112
        // and 72. The sums are taken in 64 bits, so large coordinates cannot overflow int before
        // Edges::clamped receives them.
        add(element,
            PageSteps::Outline{Edges::clamped(qint64(r.left) - 1, qint64(r.top) - 1,
                                              qint64(r.left) + r.width + 2, qint64(r.top) + r.height + 2)});
    }

    void background(const PictureElement& element, bool ownSize) {
        if (!element.visible)
            return;
        const Picture& picture = element.picture;
        // Stretched case: the frame comes first and the picture covers the whole rectangle on top
        // of it; a null picture still leaves the frame.
        if (!ownSize) {
            frame(element.name, element.rect);
            if (!picture.isNull())
                add(element.name, PageSteps::StretchedPicture{picture, Edges::of(element.rect), false, {}});
            return;
        }
        if (!picture.isNull()) {
            // The part of the picture the centred display shows, and where it shows it.
            const ElementRect& r = element.rect;
            const qint64 pw = picture.size().width();
            const qint64 ph = picture.size().height();
            // Worked: a 200 x 100 picture in a 100 x 100 rectangle at 0,0 gives dx 50, dy 0, px
            // -50 and py 0. The source window therefore runs 50..150 across and 0..100 down, and
            // it lands exactly on the rectangle. Each half is rounded toward zero on its own.
            const qint64 dx = (pw - r.width) / 2;
            const qint64 dy = (ph - r.height) / 2;
            const qint64 px = qint64(r.left) + r.width / 2 - pw / 2;
            const qint64 py = qint64(r.top) + r.height / 2 - ph / 2;
            add(element.name,
                PageSteps::PictureWindow{picture, Edges::clamped(dx, dy, pw - dx, ph - dy),
                                         Edges::clamped(px + dx, py + dy, px + pw - dx, py + ph - dy)});
        }
        // Drawn after the picture, outline only, so that the picture stays visible.
        frame(element.name, element.rect);
    }

    void plainPicture(const PictureElement& element, bool transparent) {
        if (!element.visible || element.picture.isNull())
            return;
        add(element.name,
            PageSteps::StretchedPicture{element.picture, Edges::of(element.rect), transparent, {}});
    }

    void oneLineText(const TextElement& text) {
        if (!text.visible)
            return;
        // The left edge comes from the measured width of the whole line and from the alignment;
        // the top comes from the rectangle.
        const int width = measureTextLine(text.font, text.text).width();
        const QPoint origin(alignedTextLeft(text.rect.left, text.rect.width, width, text.alignment),
                            text.rect.top);
        add(text.name, PageSteps::TextLine{text.text, text.font, origin});
    }

    // This step does not test visibility; compose decides from the memo's display label.
    void multiLineText(const TextElement& memo) {
        add(memo.name, PageSteps::WrappedText{memo.lines, memo.font, memo.alignment, Edges::of(memo.rect)});
    }

    void spineItem(SpineItem item) {
        const QString name = QString::fromLatin1(spineItemName(item));
        const ElementRect rect = spineItemRect(m_doc, item);
        frame(name, rect);
        const SpineStripLook look = spineStripLook(m_doc, item);
        // The frame step goes in before the recording, so the strip lies over its frame.
        add(name, recordDrawing(Edges::of(rect), [&look](QPainter& painter, const QRect& frame) {
                drawSpineStrip(painter, frame, look);
            }));
    }

    // The separator shows a small all-black picture stretched to its rectangle.
    void separatorLine(const QString& name, const ElementRect& rect) {
        // The one-pixel black picture is made on first use and reused for the second separator.
        if (m_black.isNull()) {
            QImage black(1, 1, QImage::Format_RGB32);
            black.fill(Qt::black);
            m_black = Picture::fromImage(black);
        }
        add(name, PageSteps::StretchedPicture{m_black, Edges::of(rect), false, {}});
    }

    const CoverDocument& m_doc;
    Page m_page;
    Picture m_black;
};
} // namespace

Page composeCoverPage(const CoverDocument& document) {
    return CoverComposer(document).compose();
}

PageMapping builtInDriverMapping(int printerDpiX, int printerDpiY, double designResolution) {
    int correction = PrintDriverSettings::correction();
    // A store that cannot be written still reads as absent: print without a correction rather
    // than with the absent marker's -11073 dots per inch.
    if (correction < kLowestCorrection)
        correction = 0;
    return PageMapping::printScale(printerDpiX, printerDpiY, correction, designResolution);
}
