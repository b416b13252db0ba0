#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "cover/Colors.h"

// Style flags; a style set is their sum.
enum FontStyleFlag : int { StyleBold = 1, StyleItalic = 2, StyleUnderline = 4, StyleStrikeOut = 8 };

// The fourteen named style sets of the project file. Bold+underline+strike-out (13) and all four
// flags (15) have no code.
struct StyleCode {
    const char* code;
    int set;
};
// In the order the project file lists them.
inline constexpr std::array<StyleCode, 14> kStyleCodesInFileOrder = {{
    {"FsB", 1},
    {"FsI", 2},
    {"FsU", 4},
    {"FsS", 8},
    {"FsBI", 3},
    {"FsBIU", 7},
    {"FsN", 0},
    {"FsBU", 5},
    {"FsBS", 9},
    {"FsIS", 10},
    {"FsIU", 6},
    {"FsSU", 12},
    {"FsIBS", 11},
    {"FsIUS", 14},
}};

std::optional<QString> styleCodeForSet(int set);
std::optional<int> styleSetForCode(const QString& code);

// A font as documents keep it. `height` in pixels wins over `size` in points when both are
// applied; negative means character height without internal leading.
struct TextFont {
    QString face = QStringLiteral("Arial");
    int size = 10;
    int height = -13;
    qint32 color = Colors::Black;
    int style = 0;
    int charset = 0;

    bool operator==(const TextFont&) const = default;

    // The font to draw with at one design pixel per screen pixel.
    QFont toQFont() const;
    // Takes face, size, style from a chosen QFont; height follows the size at 96 pixels per inch.
    static TextFont fromQFont(const QFont& font, qint32 color, int charset);
    // Point size that corresponds to a pixel height at 96 pixels per inch.
    static int sizeForHeight(int height);
};

// Horizontal alignment of a text in its rectangle; the numbers are the program's own order.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

QString alignmentWord(Alignment alignment);
// Exactly "Left", "Center" or "Right"; any other word (another letter case included) gives nothing.
std::optional<Alignment> alignmentFromWord(const QString& word);
