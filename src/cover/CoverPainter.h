#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "cover/CoverDocument.h"
#include "cover/SpineStrip.h"

class QPainter;

// The white panel on which the whole cover lies at one design pixel per screen pixel.
inline constexpr QSize kDesignSurfaceSize{904, 1102};
inline constexpr int kDesignSurfaceStartScroll = 450;

// Keeps pictures rendered at the size they are shown, so that a large photo is scaled once and
// not on every repaint. Entries are kept alive by the picture data they hold, so a key can never
// match a different picture.
class PictureCache {
public:
    // Draws `picture` into `drawRect`, clipped to `canvas` (both in the painter's coordinates).
    // Falls back to drawing directly when the painter scales or the canvas is huge.
    void draw(QPainter& painter, const Picture& picture, const QRect& canvas, const QRect& drawRect,
              bool transparent, bool smooth, std::optional<QRgb> transparentColor = std::nullopt);
    void clear() { m_entries.clear(); }
    int entryCount() const { return int(m_entries.size()); }
    // A pass is one paint of the whole cover; entries no pass used are dropped after a full
    // paint, so a replaced photo does not stay in memory.
    void startPass() { ++m_pass; }
    void dropEntriesUnusedInPass();

private:
    struct Entry {
        Picture picture;
        QSize pixelSize;
        QRect drawRect; // relative to the canvas
        bool transparent = false;
        std::optional<QRgb> transparentColor;
        bool smooth = false;
        QImage image;
        quint64 lastUse = 0;
    };
    std::vector<Entry> m_entries;
    quint64 m_pass = 0;
};

struct CoverPaintOptions {
    // The design surface's own frames and captions (MainR, BckR, BckRL, BckRR, Txt1, Txt2, Lb1,
    // Lb2, LB3, LB4); a printout leaves them out.
    bool drawFurniture = false;
    // Smooth picture scaling, for paper and exports; the screen draws fast.
    bool smoothPictures = false;
    // Where scaled pictures are kept between paints (the design surface owns one).
    PictureCache* pictureCache = nullptr;
    // Only items meeting this rectangle are drawn; a null rectangle draws everything.
    QRect exposed;
};

enum class SurfaceItemKind { Frame, Caption, Text, Picture, Barcode, SeparatorLine, SpineStrip };

// One visible thing on the design surface, as it is painted and hit by the pointer.
struct SurfaceItem {
    QString name;
    SurfaceItemKind kind = SurfaceItemKind::Frame;
    QRect rect;
    QString hint; // the tool tip the surface shows over it; empty for none
    // Text: the element shown (for a memo, its display label).
    const TextElement* text = nullptr;
    // Picture: the element, drawn at its own size centred (backgrounds) and transparently
    // (moving pictures) as the document's options say.
    const PictureElement* picture = nullptr;
    bool ownSize = false;
    bool transparent = false;
    // Caption: its text and font; the rectangle is the text's measured size.
    QString caption;
    TextFont captionFont;
    // SpineStrip.
    SpineItem spineItem = SpineItem::CDL;
    const Barcode* barcode = nullptr;
};

// The visible items of the surface, bottom to top: the order in which they are painted and,
// read backwards, in which the pointer hits them.
std::vector<SurfaceItem> surfaceItems(const CoverDocument& document, bool withFurniture);

// The default font of the design surface (MS Sans Serif, 11 pixels).
TextFont designSurfaceFont();

// Paints the cover in design-surface pixels; a printer scales the painter. Nothing is filled
// behind the cover: the caller provides the white of the panel or the paper.
void paintCover(QPainter& painter, const CoverDocument& document, const CoverPaintOptions& options = {});

// The pieces paintCover is made of. The pages printed and exported (src/print) draw their
// pictures, strips and barcode with these same functions and measure and draw their texts with
// those of TextLayout.h, so the paper shows what the surface shows.
//
// A text as a label shows it: one line per line of text, each aligned on its own, the first
// line's top at the rectangle's top, not wrapped, transparent, clipped to the rectangle.
void paintText(QPainter& painter, const QRect& rect, const QString& text, const TextFont& font,
               Alignment alignment);
// A picture stretched to its rectangle, or at its own size centred in it and clipped to it.
// A transparent bitmap leaves out `transparentColor`, or the colour of its bottom-left pixel.
void paintPicture(QPainter& painter, const Picture& picture, const QRect& rect, bool ownSize,
                  bool transparent, const CoverPaintOptions& options = {},
                  std::optional<QRgb> transparentColor = std::nullopt);
// Where an own-size picture of `pictureSize` lies when centred in `rect`.
QRect ownSizePictureRect(const QRect& rect, const QSize& pictureSize);
// The barcode element: its UPC-A symbol stretched to the rectangle.
void paintBarcode(QPainter& painter, const Barcode& barcode, const QRect& rect);

inline QRect toQRect(const ElementRect& r) {
    return QRect(r.left, r.top, r.width, r.height);
}
