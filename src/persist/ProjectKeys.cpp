/*
 * Turns a CoverDocument into the keys of section "SecCD" and back, one piece at a time. Small
 * writers and readers for fonts, single-line texts, memo lines and rectangles are combined by
 * writeAll, which lays out a whole project in file order; the read helpers are called one element
 * at a time by their callers. Every text that may be long goes through writeLongText and
 * readLongText, so that a "-Delka" length key can carry it past the ordinary read limit. Absent
 * numbers read back as a negative value, which present() relies on.
 */
#include "persist/ProjectKeys.h"

namespace ProjectKeys {

namespace {
const QString& S() {
    return kSection;
}

// Joins a prefix and a Latin-1 suffix, e.g. key("MTht", "-Ft") gives "MTht-Ft".
QString key(const QString& prefix, const char* suffix) {
    return prefix + QLatin1String(suffix);
}

// The prefixes of the single-line texts in the order the file lists them.
struct TextPrefix {
    const char* prefix;
    TextElement CoverDocument::*member;
};
// The text keys of MTn use "MTN", while its charset key in charsetKeys is "MTn-CHr"; the two
// spellings must stay as they are for files to match.
constexpr std::array<TextPrefix, 10> kCoverTexts = {{
    {"MTht", &CoverDocument::MTht},
    {"MThn", &CoverDocument::MThn},
    {"MTN", &CoverDocument::MTn}, // the file has always spelled this one with a capital N
    {"MTdn", &CoverDocument::MTdn},
    {"MTit", &CoverDocument::MTit},
    {"MTdit", &CoverDocument::MTdit},
    {"MTdt", &CoverDocument::MTdt},
    {"BTht", &CoverDocument::BTht},
    {"BTno", &CoverDocument::BTno},
    {"BTdt", &CoverDocument::BTdt},
}};

// Index i belongs to doc.disc.texts[i].
constexpr std::array<const char*, 4> kDiscPrefixes = {"TXT1", "TXT2", "TXT3", "TXT4"};
} // namespace

// The length key is also rewritten whenever the file already has one, so it never keeps the size
// of an older, longer text: a 2000-character text saved over by a 10-character one leaves "-Delka"
// = 10, which readLongText ignores as not above the limit.
void writeLongText(IniFile& ini, const QString& key, const QString& text) {
    ini.writeString(S(), key, text);
    if (text.size() > IniFile::kReadLimit || ini.contains(S(), key + QStringLiteral("-Delka")))
        ini.writeInteger(S(), key + QStringLiteral("-Delka"), int(text.size()));
}

// An absent "-Delka" reads negative and takes the limited read. With "-Delka" = 2000 and an
// unlimited read of exactly 2000 characters, the whole text is returned; if the stored text has
// another length, the limited read is used instead.
QString readLongText(const IniFile& ini, const QString& key) {
    const int length = ini.readInteger(S(), key + QStringLiteral("-Delka"));
    if (length > IniFile::kReadLimit) {
        const std::optional<QString> whole = ini.readUnlimited(S(), key);
        if (whole && whole->size() == length)
            return *whole;
    }
    return ini.readString(S(), key);
}

// The pointers point into `doc` and are valid only while it lives. Writer and reader share this
// one table, so each key name stays paired with its font.
CharsetKeys charsetKeys(CoverDocument& doc) {
    return {{
        {"MTht-CHr", &doc.MTht.font},
        {"MThn-CHr", &doc.MThn.font},
        {"MTn-CHr", &doc.MTn.font},
        {"MTdn-CHr", &doc.MTdn.font},
        {"MTit-CHr", &doc.MTit.font},
        {"MTdit-CHr", &doc.MTdit.font},
        {"MTdt-CHr", &doc.MTdt.font},
        {"BTht-CHr", &doc.BTht.font},
        {"BTno-CHr", &doc.BTno.font},
        {"BTo-CHr", &doc.BTo.font},
        {"BTit-CHr", &doc.BTit.font},
        {"BTdt-CHr", &doc.BTdt.font},
        {"CDL-CHr", &doc.spine.font},
        {"TXT1-CHr", &doc.disc.texts[0].font},
        {"TXT2-CHr", &doc.disc.texts[1].font},
        {"TXT3-CHr", &doc.disc.texts[2].font},
        {"TXT4-CHr", &doc.disc.texts[3].font},
    }};
}

// A stored negative number, such as the hidden logo's -1 under "CDTxt2", also counts as absent.
bool present(const IniFile& ini, const QString& key) {
    return ini.readInteger(S(), key) >= 0;
}

// Each style code gets its own flag, true only where its set equals font.style; readFont then
// keeps the last true flag in the same order.
void writeFontKeys(IniFile& ini, const QString& prefix, const TextFont& font) {
    ini.writeString(S(), key(prefix, "-Ft"), font.face);
    ini.writeInteger(S(), key(prefix, "-Cl"), font.color);
    ini.writeInteger(S(), key(prefix, "-Sz"), font.size);
    ini.writeInteger(S(), key(prefix, "-Ht"), font.height);
    for (const StyleCode& code : kStyleCodesInFileOrder)
        ini.writeBool(S(), prefix + QLatin1Char('-') + QLatin1String(code.code), font.style == code.set);
}

void writeTextKeys(IniFile& ini, const QString& prefix, const TextElement& text) {
    writeLongText(ini, key(prefix, "-Tx"), text.text);
    ini.writeString(S(), key(prefix, "-Al"), alignmentWord(text.alignment));
    writeFontKeys(ini, prefix, text.font);
}

// The count comes first so readMemoLines knows how far to read; lines are numbered from 1
// ("BTo-Tx1" ...), and each may carry its own "-Delka".
void writeMemoKeys(IniFile& ini, const QString& prefix, const TextElement& memo) {
    ini.writeInteger(S(), key(prefix, "-Tx-L"), int(memo.lines.size()));
    const QString lineKey = key(prefix, "-Tx");
    for (qsizetype i = 0; i < memo.lines.size(); ++i)
        writeLongText(ini, lineKey + QString::number(i + 1), memo.lines[i]);
    ini.writeString(S(), key(prefix, "-Al"), alignmentWord(memo.alignment));
    writeFontKeys(ini, prefix, memo.font);
}

// Keys are prefix + field, e.g. prefix "1B" gives "1BHeight"; the section is a parameter because
// layout files use other sections.
void writeGeometry(IniFile& ini, const QString& section, const QString& prefix, const ElementRect& rect) {
    ini.writeInteger(section, key(prefix, "Height"), rect.height);
    ini.writeInteger(section, key(prefix, "Left"), rect.left);
    ini.writeInteger(section, key(prefix, "Top"), rect.top);
    ini.writeInteger(section, key(prefix, "Width"), rect.width);
}

// Each field is assigned as read, with no check, so a partly written set of keys gives a rectangle
// mixing stored values and absent markers.
void readGeometry(const IniFile& ini, const QString& section, const QString& prefix, ElementRect& rect) {
    rect.height = ini.readInteger(section, key(prefix, "Height"));
    rect.left = ini.readInteger(section, key(prefix, "Left"));
    rect.top = ini.readInteger(section, key(prefix, "Top"));
    rect.width = ini.readInteger(section, key(prefix, "Width"));
}

void writeAll(IniFile& ini, const CoverDocument& doc) {
    ini.writeString(S(), kVersion, kVersionValue);
    writeGeometry(ini, S(), QStringLiteral("1I"), doc.IM1.rect);
    writeGeometry(ini, S(), QStringLiteral("2I"), doc.IM2.rect);
    const auto front = doc.frontTexts();
    // Front keys "1" ... "n" follow the order of frontTexts(), so reordering that list changes
    // which element each key belongs to.
    for (size_t i = 0; i < front.size(); ++i)
        writeGeometry(ini, S(), QString::number(i + 1), front[i]->rect);
    // The index gives the key: BTht is "1B" and the back picture BckImg is "6B".
    const std::array<const ElementRect*, 6> back{&doc.BTht.rect, &doc.BTno.rect, &doc.BTo.rect,
                                                 &doc.BTit.rect, &doc.BTdt.rect, &doc.BckImg.rect};
    for (size_t i = 0; i < back.size(); ++i)
        writeGeometry(ini, S(), QString::number(i + 1) + QLatin1Char('B'), *back[i]);

    ini.writeBool(S(), QStringLiteral("TrCl1"), doc.options.TrCl1);
    ini.writeBool(S(), QStringLiteral("TrCl2"), doc.options.TrCl2);
    ini.writeBool(S(), QStringLiteral("GrCl1"), doc.options.GrCl1);
    ini.writeBool(S(), QStringLiteral("GrCl2"), doc.options.GrCl2);
    ini.writeBool(S(), QStringLiteral("OrIm1"), doc.options.OrIm1);
    ini.writeBool(S(), QStringLiteral("OrIm2"), doc.options.OrIm2);

    // The disc picture uses its own "CD" keys, written in the order Left, Height, Top, Width
    // rather than writeGeometry's order.
    const ElementRect& discPicture = doc.disc.IMG1.rect;
    ini.writeInteger(S(), QStringLiteral("CDLeft"), discPicture.left);
    ini.writeInteger(S(), QStringLiteral("CDHeight"), discPicture.height);
    ini.writeInteger(S(), QStringLiteral("CDTop"), discPicture.top);
    ini.writeInteger(S(), QStringLiteral("CDWidth"), discPicture.width);

    for (const TextPrefix& t : kCoverTexts)
        writeTextKeys(ini, QString::fromLatin1(t.prefix), doc.*(t.member));
    // All four disc texts' text keys are written before any of their rectangle keys, keeping the
    // order a new file lists them in.
    for (size_t i = 0; i < 4; ++i)
        writeTextKeys(ini, QString::fromLatin1(kDiscPrefixes[i]), doc.disc.texts[i]);
    for (size_t i = 0; i < 4; ++i) {
        const QString p = QString::fromLatin1(kDiscPrefixes[i]);
        const ElementRect& r = doc.disc.texts[i].rect;
        ini.writeInteger(S(), key(p, "-Left"), r.left);
        ini.writeInteger(S(), key(p, "-Top"), r.top);
        ini.writeInteger(S(), key(p, "-Height"), r.height);
        ini.writeInteger(S(), key(p, "-Width"), r.width);
    }

    writeMemoKeys(ini, QStringLiteral("BTo"), doc.BTo);
    writeMemoKeys(ini, QStringLiteral("BTit"), doc.BTit);

    // The table is shared with the reader; the writer only reads through it.
    for (const auto& [name, font] : charsetKeys(const_cast<CoverDocument&>(doc)))
        ini.writeInteger(S(), QString::fromLatin1(name), font->charset);

    const SpineTitle& spine = doc.spine;
    ini.writeBool(S(), QStringLiteral("LR-Grd"), spine.gradientShown);
    ini.writeBool(S(), QStringLiteral("LR-ImgRoz"), spine.stretchPicture);
    writeLongText(ini, QStringLiteral("LR-Txt"), spine.text);
    ini.writeInteger(S(), QStringLiteral("LR-Grd-Strt"), spine.leftEndColor());
    ini.writeInteger(S(), QStringLiteral("LR-Grd-End"), spine.leftStartColor());
    writeFontKeys(ini, QStringLiteral("LR"), spine.font);
    // Seen on the left strip: 1 title at the top, 2 centred, 3 at the bottom.
    const int placement = spine.placement == SpinePlacement::Right    ? 1
                          : spine.placement == SpinePlacement::Center ? 2
                                                                      : 3;
    ini.writeInteger(S(), QStringLiteral("CDAlTxt"), placement);

    const SpineLogo& logo = doc.logo;
    // Hidden is written as -1 so that present() on "CDTxt2" reads it as absent.
    ini.writeInteger(S(), QStringLiteral("CDTxt2"), logo.shown ? 1 : -1);
    ini.writeString(S(), QStringLiteral("CDTxt2Txt"), logo.text);
    ini.writeInteger(S(), QStringLiteral("CDTxt2Line"), logo.IMGL.height);
    ini.writeInteger(S(), QStringLiteral("CDTxt2GrdCl1"), logo.firstColor);
    ini.writeInteger(S(), QStringLiteral("CDTxt2GrdCl2"), logo.lastColor);
    writeFontKeys(ini, QStringLiteral("CDTxt2"), logo.font);

    // The second version key is written just before the barcode keys it stands for.
    ini.writeString(S(), kVersion2, kVersion2Value);
    ini.writeString(S(), QStringLiteral("CKText"), doc.CK.number);
    ini.writeInteger(S(), QStringLiteral("CK-Left"), doc.CK.rect.left);
    ini.writeInteger(S(), QStringLiteral("CK-Top"), doc.CK.rect.top);
    ini.writeInteger(S(), QStringLiteral("CK-Height"), doc.CK.rect.height);
    ini.writeInteger(S(), QStringLiteral("CK-Width"), doc.CK.rect.width);
    ini.writeBool(S(), QStringLiteral("CK-Visible"), doc.CK.visible);

    // One type key per image slot, holding the document's picture type for that slot.
    for (const ImageSlotInfo& slot : kImageSlots)
        ini.writeString(S(), QString::fromLatin1(slot.typeKey),
                        doc.imageType(QString::fromLatin1(slot.typeName)));
}

// The four plain values are assigned whatever the file holds, so a missing key replaces the
// current value; the style changes only on a true flag.
void readFont(const IniFile& ini, const QString& prefix, TextFont& font) {
    font.face = ini.readString(S(), key(prefix, "-Ft"));
    font.color = ini.readInteger(S(), key(prefix, "-Cl"));
    font.size = ini.readInteger(S(), key(prefix, "-Sz"));
    font.height = ini.readInteger(S(), key(prefix, "-Ht"));
    for (const StyleCode& code : kStyleCodesInFileOrder) {
        if (ini.readBool(S(), prefix + QLatin1Char('-') + QLatin1String(code.code)))
            font.style = code.set;
    }
}

void readFontAndAlignment(const IniFile& ini, const QString& prefix, TextElement& text) {
    if (const auto alignment = alignmentFromWord(ini.readString(S(), key(prefix, "-Al"))))
        text.alignment = *alignment;
    readFont(ini, prefix, text.font);
}

void readTextKeys(const IniFile& ini, const QString& prefix, TextElement& text) {
    // readLongText lets "-Tx" bring back texts longer than the read limit.
    text.text = readLongText(ini, key(prefix, "-Tx"));
    readFontAndAlignment(ini, prefix, text);
}

// A count of zero or less, the absent marker included, gives no lines.
QStringList readMemoLines(const IniFile& ini, const QString& prefix) {
    const int count = ini.readInteger(S(), key(prefix, "-Tx-L"));
    QStringList lines;
    if (count <= 0)
        return lines;
    // A count written by writeMemoKeys is never cut, since each of its lines is a key of this
    // section; a damaged count of 1,000,000 in a file with 200 keys reads 1200 lines.
    const qsizetype limit = std::min<qsizetype>(count, ini.keyCount(S()) + 1000);
    lines.reserve(limit);
    const QString lineKey = key(prefix, "-Tx");
    for (qsizetype i = 1; i <= limit; ++i)
        lines << readLongText(ini, lineKey + QString::number(i));
    return lines;
}

} // namespace ProjectKeys
