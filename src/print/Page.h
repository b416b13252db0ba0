#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QPicture>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "cover/CoverDocument.h"

class QPainter;

// A printed page described independently of the device: what the built-in print driver, the
// disc label, the report templates and the file exports put on paper. Coordinates are design
// pixels (the surface's pixels at 96 per inch); a PageMapping turns them into the units of the
// device painted on.

// Design coordinates are kept within this distance of the origin, so that sums of rectangle
// fields from a damaged file cannot overflow.
inline constexpr qint64 kFarthestDesignPixel = qint64(1) << 29;
inline int designCoordinate(qint64 v) {
    return int(std::clamp(v, -kFarthestDesignPixel, kFarthestDesignPixel));
}

// A rectangle by its four edges; right and bottom are exclusive.
struct Edges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Edges&) const = default;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    QRect toRect() const { return QRect(left, top, right - left, bottom - top); }
    // Edges from coordinates that may lie anywhere (sums of rectangle fields).
    static Edges clamped(qint64 left, qint64 top, qint64 right, qint64 bottom) {
        return {designCoordinate(left), designCoordinate(top), designCoordinate(right),
                designCoordinate(bottom)};
    }
    static Edges of(const ElementRect& r) {
        return clamped(r.left, r.top, qint64(r.left) + r.width, qint64(r.top) + r.height);
    }
};

// Design pixels to device units. Every coordinate is converted on its own: a rectangle by its
// four edges, never by its width and height.
class PageMapping {
public:
    // `factor` device units per design pixel, truncated toward zero. Fonts take their whole-point
    // size (reckoned at `designResolution` pixels per inch) at `fontResolution` device units per inch.
    PageMapping(double factor, double fontResolution, double designResolution);
    // The built-in driver's mapping: F = (P + C) / D with P the printer's horizontal dots per inch,
    // C the resolution correction and D the design resolution; fonts at the printer's vertical
    // resolution. One factor serves both axes.
    static PageMapping printScale(int printerDpiX, int printerDpiY, int correction, double designResolution);
    // One design pixel to one device unit, fonts as on the surface.
    static PageMapping identity();

    double factor() const { return m_factor; }
    double fontResolution() const { return m_fontResolution; }
    double designResolution() const { return m_designResolution; }

    // A design coordinate to device units: v x factor, truncated toward zero.
    int PrintScale(double v) const;
    QPoint toDevice(const QPoint& p) const { return QPoint(PrintScale(p.x()), PrintScale(p.y())); }
    Edges toDevice(const Edges& e) const;

private:
    double m_factor;
    double m_fontResolution;
    double m_designResolution;
};

// The kinds of step a page is made of.
namespace PageSteps {

// A one-unit black outline along the inside of the rectangle; the interior is not filled.
struct Outline {
    Edges rect;
};

// A picture stretched into the rectangle. A transparent bitmap leaves out its transparent colour
// (`transparentColor`, or the colour of its bottom-left pixel), so what lies below shows.
struct StretchedPicture {
    Picture picture;
    Edges rect;
    bool transparent = false;
    std::optional<QRgb> transparentColor;
};

// The window `source` of a picture (its own pixels, possibly reaching beyond the picture, where
// white prints) copied into the rectangle, stretched.
struct PictureWindow {
    Picture picture;
    Edges source;
    Edges rect;
};

// One line of text with the top-left corner of its cell at `origin`: not clipped, not wrapped,
// transparent background.
struct TextLine {
    QString text;
    TextFont font;
    QPoint origin;
};

// Lines word-wrapped at the width of `rect` in the font, each aligned on its own; the first
// line's top at the rectangle's top, every line below the one before by its measured height.
// All lines print, also below the rectangle.
struct WrappedText {
    QStringList lines;
    TextFont font;
    Alignment alignment = Alignment::Left;
    Edges rect;
};

// A vector drawing recorded in its own frame (0, 0)-(frame) and played scaled into the
// rectangle: texts in it print as texts at the device's resolution.
struct Recording {
    QPicture drawing;
    QSize frame;
    Edges rect;
};

// The barcode drawn into the rectangle by the cover's own barcode drawing.
struct BarcodeBox {
    Barcode barcode;
    Edges rect;
};

} // namespace PageSteps

struct PageStep {
    QString element; // the element it prints, for the messages and the tests
    std::variant<PageSteps::Outline, PageSteps::StretchedPicture, PageSteps::PictureWindow,
                 PageSteps::TextLine, PageSteps::WrappedText, PageSteps::Recording, PageSteps::BarcodeBox>
        kind;
};

struct Page {
    QPageSize size{QPageSize::A4};
    QString title; // the name of the print job or the document
    std::vector<PageStep> steps;
    // Report pages lie on the paper itself: design pixel (0, 0) at these margins (millimetres)
    // from the paper's top-left corner. Unset, the page starts where the device starts it (the
    // printer's printable area for the built-in driver).
    std::optional<QMarginsF> paperMargins;
};

// One line of a wrapped text where it prints, in design pixels.
struct PlacedLine {
    QString text;
    QPoint origin;
};
// Records what `draw` paints into a frame of the rectangle's size (at the origin) as a step that
// plays it into the rectangle.
PageSteps::Recording recordDrawing(const Edges& rect,
                                   const std::function<void(QPainter&, const QRect&)>& draw);

// The display lines of a wrapped text and where each one starts.
std::vector<PlacedLine> layOutWrappedText(const PageSteps::WrappedText& text);

// Paints the page's steps in their order through `mapping`. Nothing is filled behind them: the
// caller provides the paper.
void paintPage(QPainter& painter, const Page& page, const PageMapping& mapping);
