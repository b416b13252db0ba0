/*
 * Turns a cover document into an ordered list of surface items and paints them, with a cache for
 * rendered pictures. surfaceItems decides which elements appear and in what order, adding frames
 * and captions only when furniture is wanted. paintCover walks that list in order, so later items
 * draw over earlier ones, and hands each kind to its painter. When a PictureCache is given,
 * paintCover starts a pass, each picture draw stamps its entry with that pass, and after a paint
 * covering the whole surface the entries not used in the pass are dropped. Text is laid out line
 * by line and clipped to its rectangle.
 */
#include "cover/CoverPainter.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringView>
#include <algorithm>
#include <cmath>

#include "cover/BarcodeSymbol.h"
#include "cover/TextLayout.h"

namespace {
// A cached rendering larger than this many device pixels is not worth keeping; such a picture
// is drawn directly (the painter then only touches what is visible).
constexpr qint64 kLargestCachedPixels = 4096 * 4096;
// At most this many renderings are kept; adding one more evicts the entry used in the oldest pass.
constexpr size_t kMostCachedEntries = 12;
// Lines longer than this are cut to the part that can show before they are measured and drawn,
// so that a pasted megabyte of text does not stall every repaint.
constexpr qsizetype kLongestDrawnLine = 2000;

// Hints carried by every text item and every spine strip item respectively.
const QString kTextHint = QStringLiteral("Text");
const QString kSpineHint = QStringLiteral("Boční název");

TextFont captionTitleFont() {
    return TextFont{QStringLiteral("Arial"), 12, -16, Colors::WindowText, 0, 1};
}

// A caption's rectangle is sized to its text as measured in its font rather than fixed.
QRect captionRect(int left, int top, const QString& text, const TextFont& font) {
    return QRect(QPoint(left, top), measureTextLine(font, text));
}

SurfaceItem frame(const char* name, const QRect& rect) {
    SurfaceItem item;
    item.name = QString::fromLatin1(name);
    item.kind = SurfaceItemKind::Frame;
    item.rect = rect;
    return item;
}

SurfaceItem caption(const char* name, int left, int top, const QString& text, const TextFont& font,
                    const QString& hint = {}) {
    SurfaceItem item;
    item.name = QString::fromLatin1(name);
    item.kind = SurfaceItemKind::Caption;
    item.caption = text;
    item.captionFont = font;
    item.rect = captionRect(left, top, text, font);
    item.hint = hint;
    return item;
}

// The item points at the element instead of holding its own, so the document must outlive the item
// list.
SurfaceItem textItem(const TextElement& element) {
    SurfaceItem item;
    item.name = element.name;
    item.kind = SurfaceItemKind::Text;
    item.rect = toQRect(element.rect);
    item.hint = kTextHint;
    item.text = &element;
    return item;
}

SurfaceItem pictureItem(const PictureElement& element, bool ownSize, bool transparent) {
    SurfaceItem item;
    item.name = element.name;
    item.kind = SurfaceItemKind::Picture;
    item.rect = toQRect(element.rect);
    item.picture = &element;
    item.ownSize = ownSize;
    item.transparent = transparent;
    return item;
}

SurfaceItem lineItem(const char* name, const ElementRect& rect) {
    SurfaceItem item;
    item.name = QString::fromLatin1(name);
    item.kind = SurfaceItemKind::SeparatorLine;
    item.rect = toQRect(rect);
    return item;
}

// Name and rectangle come from the spine helpers; strips and logo boxes share this one kind and
// are told apart by spineItem when painted.
SurfaceItem stripItem(const CoverDocument& document, SpineItem spineItem) {
    SurfaceItem item;
    item.name = QString::fromLatin1(spineItemName(spineItem));
    item.kind = SurfaceItemKind::SpineStrip;
    item.rect = toQRect(spineItemRect(document, spineItem));
    item.hint = kSpineHint;
    item.spineItem = spineItem;
    return item;
}

void drawFrame(QPainter& painter, const QRect& rect) {
    // A rectangle two pixels or less across has no inside, so it is filled solid instead of
    // outlined.
    if (rect.width() <= 2 || rect.height() <= 2) {
        painter.fillRect(rect, Qt::black);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::NoBrush);
    // The outline takes the outermost pixels of the rectangle.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

// The part of an overlong line that can show: its start, its end or its middle, by alignment.
QString drawablePart(QStringView line, Alignment alignment) {
    if (line.size() <= kLongestDrawnLine)
        return line.toString();
    switch (alignment) {
    case Alignment::Left:
        return line.left(kLongestDrawnLine).toString();
    case Alignment::Right:
        return line.right(kLongestDrawnLine).toString();
    case Alignment::Center:
        break;
    }
    // Centre case: a 2500-character line keeps characters 250 to 2249, the middle 2000.
    return line.mid((line.size() - kLongestDrawnLine) / 2, kLongestDrawnLine).toString();
}

} // namespace

// Draws straight through the painter when the transform scales or rotates, the picture has no
// encoded bytes, or the canvas exceeds the pixel limit; otherwise it renders the whole canvas once
// into an image at device resolution and reuses it while picture, size, placement and options
// match.
void PictureCache::draw(QPainter& painter, const Picture& picture, const QRect& canvas, const QRect& drawRect,
                        bool transparent, bool smooth, std::optional<QRgb> transparentColor) {
    if (picture.isNull() || canvas.isEmpty() || drawRect.isEmpty())
        return;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Example: a 459 by 456 canvas at ratio 1.5 needs 689 by 684 device pixels, rounded up so no
    // edge pixel is lost.
    const QSize pixelSize(int(std::ceil(canvas.width() * ratio)), int(std::ceil(canvas.height() * ratio)));
    // The cached image is drawn at canvas.topLeft without scaling, so it only lines up when the
    // transform is at most a translation.
    const bool onlyTranslated = painter.worldTransform().type() <= QTransform::TxTranslate;
    // A picture is known by the address of its encoded bytes; one without bytes has no name.
    const bool identifiable = !picture.encoded().isEmpty();
    if (!onlyTranslated || !identifiable ||
        qint64(pixelSize.width()) * pixelSize.height() > kLargestCachedPixels) {
        painter.save();
        painter.setClipRect(canvas, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        picture.draw(painter, QRectF(drawRect), transparent, transparentColor);
        painter.restore();
        return;
    }

    // Keyed by placement relative to the canvas, so the same picture moved together with its
    // canvas still finds its entry.
    const QRect relative = drawRect.translated(-canvas.topLeft());
    // The entry holds the picture, so its data stays alive and its address names it alone.
    const auto same = [&](const Entry& e) {
        return e.picture.encoded().constData() == picture.encoded().constData() && e.pixelSize == pixelSize &&
               e.drawRect == relative && e.transparent == transparent &&
               e.transparentColor == transparentColor && e.smooth == smooth;
    };
    auto found = std::find_if(m_entries.begin(), m_entries.end(), same);
    if (found == m_entries.end()) {
        Entry entry{picture, pixelSize, relative, transparent, transparentColor, smooth, {}, 0};
        // Rendered by the picture's own drawing, so the cached pixels are the ones a direct paint
        // would give.
        entry.image = QImage(pixelSize, QImage::Format_ARGB32_Premultiplied);
        entry.image.fill(Qt::transparent);
        {
            QPainter renderer(&entry.image);
            renderer.scale(ratio, ratio);
            renderer.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            picture.draw(renderer, QRectF(relative), transparent, transparentColor);
        }
        entry.image.setDevicePixelRatio(ratio);
        // Evicts the entry with the smallest lastUse, the one last drawn in the oldest pass.
        if (m_entries.size() >= kMostCachedEntries) {
            m_entries.erase(
                std::min_element(m_entries.begin(), m_entries.end(),
                                 [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
        }
        m_entries.push_back(std::move(entry));
        found = m_entries.end() - 1;
    }
    found->lastUse = m_pass;
    // The image covers exactly the canvas, so a drawRect reaching past the canvas is cut at its
    // edge, matching the clip of the direct path.
    painter.drawImage(canvas.topLeft(), found->image);
}

void PictureCache::dropEntriesUnusedInPass() {
    // paintCover calls this only after a paint of the whole surface, when every still-visible
    // picture has refreshed its lastUse.
    std::erase_if(m_entries, [this](const Entry& e) { return e.lastUse != m_pass; });
}

TextFont designSurfaceFont() {
    return TextFont{QStringLiteral("MS Sans Serif"), 8, -11, Colors::WindowText, 0, 1};
}

// Items are listed in painting order, so a later item covers an earlier one where they overlap;
// hidden elements are left out, and withFurniture adds the page frames and captions.
std::vector<SurfaceItem> surfaceItems(const CoverDocument& d, bool withFurniture) {
    std::vector<SurfaceItem> items;
    items.reserve(40);
    const auto add = [&](SurfaceItem item, bool visible) {
        if (visible)
            items.push_back(std::move(item));
    };
    const auto addText = [&](const TextElement& t) { add(textItem(t), t.visible); };
    const TextFont panelFont = designSurfaceFont();
    const QString movingPicture = QStringLiteral("Pohyblivý obrázek");

    if (withFurniture) {
        add(frame("BckRL", QRect(51, 608, 26, 447)), d.backFramesVisible);
        add(frame("MainR", QRect(51, 75, 461, 458)), d.mainFrameVisible);
    }
    // The main and back pictures take the own-size options OrIm1 and OrIm2 and are never
    // transparent; IM1 and IM2 take TrCl1 and TrCl2 and are always stretched.
    add(pictureItem(d.MainImg, d.options.OrIm1, false), d.MainImg.visible);
    for (const TextElement* t : d.frontTexts())
        addText(*t);
    if (withFurniture) {
        add(caption("Txt1", 56, 48, QStringLiteral("CD - Přední strana"), captionTitleFont()), true);
        add(caption("Lb1", 304, 32, movingPicture, panelFont), true);
        add(caption("Lb2", 451, 52, QStringLiteral("457x454"), panelFont,
                    QStringLiteral("Rozměr přední strany v pixelech")),
            true);
    }
    add(pictureItem(d.IM1, false, d.options.TrCl1), d.IM1.visible);
    if (withFurniture) {
        add(frame("BckRR", QRect(597, 608, 26, 447)), d.backFramesVisible);
        add(frame("BckR", QRect(77, 608, 520, 447)), d.backFramesVisible);
    }
    add(pictureItem(d.BckImg, d.options.OrIm2, false), d.BckImg.visible);
    if (withFurniture) {
        add(caption("Txt2", 52, 580, QStringLiteral("CD - Zadní strana"), captionTitleFont()), true);
        add(caption("LB3", 304, 564, movingPicture, panelFont), true);
        add(caption("LB4", 536, 584, QStringLiteral("520x445"), panelFont,
                    QStringLiteral("Rozměr zadní strany v pixelech")),
            true);
    }
    addText(d.BTht);
    addText(d.BTno);
    add(pictureItem(d.IM2, false, d.options.TrCl2), d.IM2.visible);
    // The memos themselves never show; their display labels do.
    addText(d.BTo2);
    addText(d.BTit2);
    {
        SurfaceItem barcode;
        barcode.name = QStringLiteral("CK");
        barcode.kind = SurfaceItemKind::Barcode;
        barcode.rect = toQRect(d.CK.rect);
        barcode.barcode = &d.CK;
        add(std::move(barcode), d.barcodeShown());
    }
    addText(d.BTdt);
    add(lineItem("IMGL", d.logo.IMGL), d.logo.itemsVisible);
    add(lineItem("IMGR", d.logo.IMGR), d.logo.itemsVisible);
    // CDR comes before CDL, and both strips come before the logo boxes, so the logo boxes paint
    // over the strip ends.
    for (SpineItem s : {SpineItem::CDR, SpineItem::CDL, SpineItem::TXTL, SpineItem::TXTR})
        add(stripItem(d, s), spineItemVisible(d, s));
    return items;
}

void paintCover(QPainter& painter, const CoverDocument& document, const CoverPaintOptions& options) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, options.smoothPictures);
    // Started before anything is drawn, so that every stamp written during this paint refers to
    // this pass.
    if (options.pictureCache)
        options.pictureCache->startPass();
    for (const SurfaceItem& item : surfaceItems(document, options.drawFurniture)) {
        // A null exposed rectangle means paint everything; otherwise items outside it are skipped.
        if (!options.exposed.isNull() && !item.rect.intersects(options.exposed))
            continue;
        switch (item.kind) {
        case SurfaceItemKind::Frame:
            drawFrame(painter, item.rect);
            break;
        case SurfaceItemKind::Caption:
            paintText(painter, item.rect, item.caption, item.captionFont, Alignment::Left);
            break;
        case SurfaceItemKind::Text:
            paintText(painter, item.rect, item.text->text, item.text->font, item.text->alignment);
            break;
        case SurfaceItemKind::Picture:
            paintPicture(painter, item.picture->picture, item.rect, item.ownSize, item.transparent, options);
            break;
        case SurfaceItemKind::Barcode:
            paintBarcode(painter, *item.barcode, item.rect);
            break;
        case SurfaceItemKind::SeparatorLine:
            // The separator shows an all-black picture stretched to its rectangle.
            if (!item.rect.isEmpty())
                painter.fillRect(item.rect, Qt::black);
            break;
        case SurfaceItemKind::SpineStrip:
            drawSpineStrip(painter, item.rect, spineStripLook(document, item.spineItem),
                           options.pictureCache);
            break;
        }
    }
    // Entries are pruned only after a full paint: a partial repaint skips items outside the
    // exposed area, and pruning then would drop renderings those items still need.
    const bool wholeSurface =
        options.exposed.isNull() || options.exposed.contains(QRect(QPoint(0, 0), kDesignSurfaceSize));
    if (options.pictureCache && wholeSurface)
        options.pictureCache->dropEntriesUnusedInPass();
    painter.restore();
}

void paintText(QPainter& painter, const QRect& rect, const QString& text, const TextFont& font,
               Alignment alignment) {
    // Empty text or a collapsed rectangle draws nothing and sets no clip.
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return;
    const QFont qfont = font.toQFont();
    const LineMeasure measure(qfont);
    const int lineHeight = std::max(1, measure.lineHeight());
    const QColor color = toQColor(font.color);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    const QStringView all(text);
    qsizetype start = 0;
    // Lines below the rectangle are cut off anyway; stop there, however many lines follow.
    for (int y = rect.top(); start <= all.size() && y <= rect.bottom(); y += lineHeight) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        QStringView line = all.mid(start, end - start);
        // Strips the carriage return of CRLF text so it is neither measured nor drawn.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        start = end + 1;
        if (line.isEmpty())
            continue;
        const QString shown = drawablePart(line, alignment);
        const int width = measure.width(shown);
        // A label centres its text in the space left over, not by halving each on its own.
        int x = rect.left();
        // Example: width 100 and text 37 wide give x = left + 31; text wider than the rectangle
        // gets a negative offset and is cut on both sides by the clip.
        if (alignment == Alignment::Center)
            x += (rect.width() - width) / 2;
        else if (alignment == Alignment::Right)
            x += rect.width() - width;
        drawTextLine(painter, QPointF(x, y), shown, qfont, color);
    }
    painter.restore();
}

// Centres by halving each size on its own: rect (52, 76, 459, 456) with a 200 by 100 picture gives
// left 52 + 229 - 100 = 181 and top 76 + 228 - 50 = 254; a larger picture gets a rectangle
// reaching outside.
QRect ownSizePictureRect(const QRect& rect, const QSize& pictureSize) {
    return QRect(rect.left() + rect.width() / 2 - pictureSize.width() / 2,
                 rect.top() + rect.height() / 2 - pictureSize.height() / 2, pictureSize.width(),
                 pictureSize.height());
}

void paintPicture(QPainter& painter, const Picture& picture, const QRect& rect, bool ownSize,
                  bool transparent, const CoverPaintOptions& options, std::optional<QRgb> transparentColor) {
    if (picture.isNull() || rect.width() <= 0 || rect.height() <= 0)
        return;
    const QRect drawRect = ownSize ? ownSizePictureRect(rect, picture.size()) : rect;
    if (options.pictureCache) {
        options.pictureCache->draw(painter, picture, rect, drawRect, transparent, options.smoothPictures,
                                   transparentColor);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, options.smoothPictures);
    // Only an own-size picture can spill past its rectangle; a stretched one fills it exactly, so
    // it needs no clip.
    if (ownSize)
        painter.setClipRect(rect, Qt::IntersectClip);
    picture.draw(painter, QRectF(drawRect), transparent, transparentColor);
    painter.restore();
}

void paintBarcode(QPainter& painter, const Barcode& barcode, const QRect& rect) {
    // Uses the default cover bar height whatever the rectangle's size; the symbol is stretched
    // into the rectangle.
    drawBarcodeSymbol(painter, QRectF(rect), barcode.number);
}
