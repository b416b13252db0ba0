#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "cover/TextFont.h"

class QColor;
class QPainter;

// How texts are measured, broken into lines and drawn, the same on the design surface and on
// paper. Measures are in design pixels: the font as the design surface shows it.

// Measures lines of one font, as the surface's one-line measuring label does: the width of the
// text and the height of its cell. An empty text measures like a single space, so that an empty
// line still has the font's line height.
class LineMeasure {
public:
    explicit LineMeasure(const TextFont& font);
    explicit LineMeasure(const QFont& font);

    QSize operator()(QStringView line) const;
    int width(QStringView line) const { return (*this)(line).width(); }
    // The height of every line in this font.
    int lineHeight() const;

private:
    QFontMetrics m_metrics;
};

QSize measureTextLine(const TextFont& font, QStringView line);

// Where a line of width `textWidth` starts in a box from `left`, `width` wide: the left edge, the
// middle less half the text (each halved by itself, toward zero) or the right edge less the text.
int alignedTextLeft(int left, int width, int textWidth, Alignment alignment);

// The lines a word-wrapping text box `width` pixels wide shows for the stored `lines`: a line
// that fits stays one line; a longer one is broken between words (the blanks at a break are
// dropped), and a word wider than the box inside the word; an empty line stays one empty line;
// an empty last line is dropped.
QStringList wrapTextLines(const QStringList& lines, const TextFont& font, int width);

// The size of a font in whole points, as the surface holds it: its pixel height at
// `designResolution` pixels per inch taken to points and rounded, halves away from zero
// (13 pixels at 96 are 10 points, 15 pixels 11 points); at least one point.
int wholePointSize(const TextFont& font, double designResolution);
// The font for a device with `deviceResolution` units per inch (vertically): face and style as
// on the surface, its whole-point size applied at that resolution.
QFont deviceFont(const TextFont& font, double designResolution, double deviceResolution);

// Draws one line with the top-left corner of its text cell at `cellTopLeft`, over a transparent
// background, not clipped.
void drawTextLine(QPainter& painter, const QPointF& cellTopLeft, const QString& text, const QFont& font,
                  const QColor& color);
