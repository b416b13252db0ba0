#pragma once

#include <QString>
#include <array>
#include <utility>

#include "cover/CoverDocument.h"
#include "persist/IniFile.h"

// The keys of a project file (section "SecCD") and the pieces of reading and writing them that
// touch only the document. Reading and writing whole projects, with their side files, is
// ProjectFile's; the commands with their questions are CoverSession's.
namespace ProjectKeys {

inline const QString kSection = QStringLiteral("SecCD");
inline const QString kVersion = QStringLiteral("DataVerze");   // "1-3": charsets and disc-label texts
inline const QString kVersion2 = QStringLiteral("DataVerze2"); // "1-4": barcode
inline const QString kVersionValue = QStringLiteral("1-3");
inline const QString kVersion2Value = QStringLiteral("1-4");

// The charset keys and the fonts they belong to, in the order the file lists them.
using CharsetKeys = std::array<std::pair<const char*, TextFont*>, 17>;
CharsetKeys charsetKeys(CoverDocument& doc);

// Writes every key of the document, in the order a new file lists them.
void writeAll(IniFile& ini, const CoverDocument& doc);

// Text keys of one element: "-Tx", "-Al", "-Ft", "-Cl", "-Sz", "-Ht" and the style flags.
void writeTextKeys(IniFile& ini, const QString& prefix, const TextElement& text);
// Memo keys: "-Tx-L", the lines, then "-Al" ... and the style flags.
void writeMemoKeys(IniFile& ini, const QString& prefix, const TextElement& memo);
void writeFontKeys(IniFile& ini, const QString& prefix, const TextFont& font);

// Reads "-Al", "-Ft", "-Cl", "-Sz", "-Ht" and the style flags into the element: absent text and
// numbers apply as "ERROR" and -11073, an unknown alignment word keeps the alignment, the last
// true style flag wins and none true keeps the style.
void readFontAndAlignment(const IniFile& ini, const QString& prefix, TextElement& text);
void readFont(const IniFile& ini, const QString& prefix, TextFont& font);
// "-Tx" and then readFontAndAlignment.
void readTextKeys(const IniFile& ini, const QString& prefix, TextElement& text);
// Memo lines: N = "-Tx-L"; N > 0 gives lines "-Tx1" ... "-TxN" (absent lines read "ERROR").
// A count far beyond what the file can hold is cut to the keys the file has, so a damaged count
// cannot exhaust memory.
QStringList readMemoLines(const IniFile& ini, const QString& prefix);

// Reads the four keys prefix + "Height", "Left", "Top", "Width" (as the layout files and the
// cover geometry name them) into a rectangle, each absent value applying as -11073.
void readGeometry(const IniFile& ini, const QString& section, const QString& prefix, ElementRect& rect);
void writeGeometry(IniFile& ini, const QString& section, const QString& prefix, const ElementRect& rect);

// Texts longer than the read limit are written whole, with the key + "-Delka" holding their
// length; a reader finding both, with a matching length, reads the whole text. Older readers
// see the first 1023 characters, and files without the length key read with the usual limit.
void writeLongText(IniFile& ini, const QString& key, const QString& text);
QString readLongText(const IniFile& ini, const QString& key);

// A number key counts as present when it reads 0 or more.
bool present(const IniFile& ini, const QString& key);

} // namespace ProjectKeys
