#pragma once

#include <QString>
#include <array>

#include "cover/CoverDocument.h"

class IniFile;

// A layout: the rectangles of the fifteen movable cover elements, kept in a window-position file
// (section "VzhledOken", 60 decimal keys, four per element in the order Height, Left, Top,
// Width). The front background, the spine strips, the logo items and the barcode are not part
// of a layout. The same key names are the geometry keys of the project file.
namespace LayoutFile {

inline const QString kSection = QStringLiteral("VzhledOken");
inline constexpr int kElementCount = 15;
inline constexpr int kKeyCount = 4 * kElementCount;

// Key prefix and element, in the order the file lists them.
struct LayoutElement {
    const char* prefix;
    const char* element;
};
inline constexpr std::array<LayoutElement, kElementCount> kElements = {{
    {"1I", "IM1"},
    {"2I", "IM2"},
    {"1", "MTht"},
    {"2", "MThn"},
    {"3", "MTn"},
    {"4", "MTdn"},
    {"5", "MTit"},
    {"6", "MTdit"},
    {"7", "MTdt"},
    {"1B", "BTht"},
    {"2B", "BTno"},
    {"3B", "BTo"}, // the memo, not its display label
    {"4B", "BTit"},
    {"5B", "BTdt"},
    {"6B", "BckImg"},
}};

// The rectangles of a layout in file order.
using Rectangles = std::array<ElementRect, kElementCount>;

Rectangles rectanglesOf(const CoverDocument& document);
// Gives the fifteen elements these rectangles; nothing else of the document changes. The memo
// display labels keep theirs until they are brought level.
void apply(CoverDocument& document, const Rectangles& rectangles);

// Writes the 60 keys into `section` of `ini` (replacing values in place, appending new keys).
void write(IniFile& ini, const Rectangles& rectangles, const QString& section = kSection);
// Reads the 60 keys; a missing key or an unreadable value gives -11073.
Rectangles read(const IniFile& ini, const QString& section = kSection);

// Writes the layout of `document` into the file at `path`, keeping every other section and key
// the file holds. False, with the reason in `error`, when the file could not be written.
bool save(const QString& path, const CoverDocument& document, QString* error = nullptr);
// Reads the layout file at `path` into `document`. A missing or unreadable file reads as a file
// without keys: every coordinate becomes -11073.
void load(const QString& path, CoverDocument& document);

} // namespace LayoutFile
