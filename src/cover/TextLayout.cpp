/*
 * Measures, wraps and draws single text lines. LineMeasure holds the QFontMetrics of one font.
 * wrapTextLines feeds each stored line to wrapLine, which breaks first at the last word end that
 * fits and, when not even the first word fits, at the most characters that fit. wholePointSize and
 * deviceFont carry a design font over to another resolution by way of whole points. drawTextLine
 * places a line by its cell's top, not by its baseline.
 */
#include "cover/TextLayout.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QString kSpace = QStringLiteral(" ");

bool isBlank(QChar c) {
    // Only the ASCII space counts as a blank, so tabs are never break points.
    return c == QLatin1Char(' ');
}

// The longest start of `rest` that fits `width` and ends at the end of a word; 0 when not even
// the first word fits.
qsizetype fittingWordsEnd(QStringView rest, int width, const LineMeasure& measure) {
    // A candidate end is a blank that follows a non-blank. The scan stops at the first candidate
    // that is too wide. The whole rest is never a candidate because wrapLine has already tried it.
    qsizetype best = 0;
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (!isBlank(rest[i]) || isBlank(rest[i - 1]))
            continue;
        if (measure.width(rest.left(i)) > width)
            break;
        best = i;
    }
    return best;
}

// The longest start of `rest` that fits `width`, at least one character.
qsizetype fittingCharactersEnd(QStringView rest, int width, const LineMeasure& measure) {
    // Binary search for the longest prefix no wider than width. Because low starts at 1, one
    // character is taken even if it overflows, so wrapping always moves on. mid rounds up so the
    // loop ends.
    qsizetype low = 1;
    qsizetype high = rest.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (measure.width(rest.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void wrapLine(QStringView line, int width, const LineMeasure& measure, QStringList& out) {
    QStringView rest = line;
    while (!rest.isEmpty()) {
        if (measure.width(rest) <= width) {
            out << rest.toString();
            return;
        }
        qsizetype end = fittingWordsEnd(rest, width, measure);
        if (end == 0)
            end = fittingCharactersEnd(rest, width, measure);
        out << rest.left(end).toString();
        rest = rest.mid(end);
        // Blanks at a break are dropped; for example "aa bb" wrapped where only "aa" fits gives
        // "aa" and then "bb".
        while (!rest.isEmpty() && isBlank(rest.front()))
            rest = rest.mid(1);
    }
}
} // namespace

LineMeasure::LineMeasure(const TextFont& font) : m_metrics(font.toQFont()) {}

LineMeasure::LineMeasure(const QFont& font) : m_metrics(font) {}

QSize LineMeasure::operator()(QStringView line) const {
    // An empty line is measured as one blank, so it still has the font's line height.
    const QString text = line.isEmpty() ? kSpace : line.toString();
    return QSize(m_metrics.horizontalAdvance(text), m_metrics.height());
}

int LineMeasure::lineHeight() const {
    return m_metrics.height();
}

QSize measureTextLine(const TextFont& font, QStringView line) {
    return LineMeasure(font)(line);
}

int alignedTextLeft(int left, int width, int textWidth, Alignment alignment) {
    // Adding in 64 bits keeps left + width from overflowing before the clamp. Centring example:
    // width 101 and text 50 give 50 - 25 = 25.
    qint64 x = left;
    switch (alignment) {
    case Alignment::Left:
        break;
    case Alignment::Center:
        x += width / 2 - textWidth / 2;
        break;
    case Alignment::Right:
        x += qint64(width) - textWidth;
        break;
    }
    // Rectangles from damaged files may lie anywhere; the sum must still be a number.
    return int(std::clamp<qint64>(x, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

QStringList wrapTextLines(const QStringList& lines, const TextFont& font, int width) {
    const LineMeasure measure(font);
    QStringList out;
    for (const QString& line : lines) {
        if (line.isEmpty())
            out << QString();
        else
            wrapLine(line, width, measure, out);
    }
    // Only one trailing empty stored line is dropped; earlier empty lines stay.
    if (!lines.isEmpty() && lines.back().isEmpty())
        out.removeLast();
    return out;
}

int wholePointSize(const TextFont& font, double designResolution) {
    // With no height the stored size is used directly; otherwise the pixel size toQFont settles on
    // is turned back into points. Example: -13 at 96 gives lround(9.75) = 10.
    if (font.height == 0)
        return std::max(1, font.size);
    const int pixels = font.toQFont().pixelSize();
    // A resolution of zero or less counts as 96.
    const double resolution = designResolution > 0 ? designResolution : 96.0;
    return std::max(1, int(std::lround(pixels * 72.0 / resolution)));
}

QFont deviceFont(const TextFont& font, double designResolution, double deviceResolution) {
    QFont result = font.toQFont();
    // Example: 10 points at 600 units per inch gives 83.33, stored as 83 pixels.
    const double pixels = wholePointSize(font, designResolution) * deviceResolution / 72.0;
    result.setPixelSize(std::max(1, int(std::lround(pixels))));
    return result;
}

void drawTextLine(QPainter& painter, const QPointF& cellTopLeft, const QString& text, const QFont& font,
                  const QColor& color) {
    if (text.isEmpty())
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.setBackgroundMode(Qt::TransparentMode);
    // drawText places text by its baseline, so the ascent is added to the cell's top.
    painter.drawText(QPointF(cellTopLeft.x(), cellTopLeft.y() + painter.fontMetrics().ascent()), text);
    painter.restore();
}
