/*
 * Converts between the document's font record and QFont, between style sets and their project-file
 * codes, and between alignments and their words. toQFont finds a pixel size from one of three
 * sources: a negative height (character height), a positive height (cell height, with the leading
 * removed by probing the font), or, at height zero, the point size at 96 dpi. The result is then
 * clamped. fromQFont goes the other way and always stores a negative height. The lookups return
 * nullopt for unknown values.
 */
#include "cover/TextFont.h"

#include <QFontMetricsF>
#include <cmath>

// A linear scan of the table; sets with no entry, such as 13 and 15, give nullopt.
std::optional<QString> styleCodeForSet(int set) {
    for (const auto& c : kStyleCodesInFileOrder) {
        if (c.set == set)
            return QString::fromLatin1(c.code);
    }
    return std::nullopt;
}

std::optional<int> styleSetForCode(const QString& code) {
    // The comparison is case-sensitive, so "fsb" finds nothing.
    for (const auto& c : kStyleCodesInFileOrder) {
        if (code == QLatin1String(c.code))
            return c.set;
    }
    return std::nullopt;
}

namespace {
// Faces of the Windows desktop that Linux lacks; the metric-compatible or closest ones stand in.
QString substituteFace(const QString& face) {
    if (face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return face;
}

// Huge heights from damaged files must not make the font engine allocate glyphs of
// thousands of pixels; beyond this the text is unreadable anyway.
constexpr int kLargestDrawnHeight = 2000;
} // namespace

QFont TextFont::toQFont() const {
    QFont font(substituteFace(face));
    font.setStyleHint(QFont::SansSerif);
    int pixels = 0;
    if (height < 0) {
        // The lowest int cannot be negated without overflow, so it maps straight to the largest
        // drawn height.
        pixels = height == std::numeric_limits<int>::min() ? kLargestDrawnHeight : -height;
    } else if (height > 0) {
        // A positive height is the whole cell; take the internal leading off as the font has it.
        QFont probe(font);
        probe.setPixelSize(std::min(height, kLargestDrawnHeight));
        const QFontMetricsF m(probe);
        const double cell = m.ascent() + m.descent();
        // The requested cell height is scaled by pixel size over cell height; for example height
        // 20 with ascent plus descent of 23 gives lround(400 / 23) = 17. A zero cell keeps the
        // height unchanged.
        pixels = cell > 0 ? int(std::lround(std::min(height, kLargestDrawnHeight) * probe.pixelSize() / cell))
                          : height;
    } else {
        // Example: 10 points gives lround(13.33) = 13, the same as the default height of -13.
        pixels = int(std::lround(std::clamp(size, 1, 1000) * 96.0 / 72.0));
    }
    font.setPixelSize(std::clamp(pixels, 1, kLargestDrawnHeight));
    font.setBold(style & StyleBold);
    font.setItalic(style & StyleItalic);
    font.setUnderline(style & StyleUnderline);
    font.setStrikeOut(style & StyleStrikeOut);
    return font;
}

TextFont TextFont::fromQFont(const QFont& font, qint32 color, int charset) {
    TextFont result;
    result.face = font.family();
    if (font.pointSize() > 0) {
        result.size = font.pointSize();
        // Example: 12 points gives a height of -16.
        result.height = -int(std::lround(result.size * 96.0 / 72.0));
    } else {
        // Fonts sized in pixels report a point size of -1, so the height comes from the pixel size
        // and the size is derived from it.
        result.height = -font.pixelSize();
        result.size = sizeForHeight(result.height);
    }
    result.style = (font.bold() ? StyleBold : 0) | (font.italic() ? StyleItalic : 0) |
                   (font.underline() ? StyleUnderline : 0) | (font.strikeOut() ? StyleStrikeOut : 0);
    result.color = color;
    result.charset = charset;
    return result;
}

int TextFont::sizeForHeight(int height) {
    // The sign of the height does not matter; 13 or -13 gives lround(9.75) = 10.
    return int(std::lround(std::abs(double(height)) * 72.0 / 96.0));
}

QString alignmentWord(Alignment alignment) {
    switch (alignment) {
    case Alignment::Left:
        return QStringLiteral("Left");
    case Alignment::Right:
        return QStringLiteral("Right");
    case Alignment::Center:
        return QStringLiteral("Center");
    }
    // Any value outside the enum gives an empty word.
    return {};
}

std::optional<Alignment> alignmentFromWord(const QString& word) {
    if (word == QLatin1String("Left"))
        return Alignment::Left;
    if (word == QLatin1String("Center"))
        return Alignment::Center;
    if (word == QLatin1String("Right"))
        return Alignment::Right;
    return std::nullopt;
}
