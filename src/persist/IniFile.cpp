/*
 * Keeps an INI file as its lines, grouped into sections, so that saving writes back every line it
 * read and changes only the lines of keys that were written. parse() splits the bytes into a
 * headerless first section and one section per header, indexing the first section of each folded
 * name and the first pair of each folded key. Reads go through those indexes to the raw text after
 * '=', which is then trimmed, unquoted, limited and parsed. Writes edit or insert lines in place.
 * contentsToSave() composes CRLF text, picks code page 1250 or UTF-8 and makes every encoding key
 * agree with that choice.
 */
#include "persist/IniFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "persist/AtomicFile.h"
#include "base/TextCodec.h"

IniFile::IniFile(const QString& path) : m_path(path) {
    reload();
}

// The model is cleared before the file is opened, so an empty path or a missing or unreadable file
// leaves no sections at all and the encoding flag back at code page 1250.
void IniFile::reload() {
    m_sections.clear();
    m_sectionIndex.clear();
    m_utf8 = false;
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    parse(file.readAll());
}

namespace {
// Decides the encoding from the raw bytes before anything is decoded: either a UTF-8 byte-order
// mark, or the first line anywhere in the file whose trimmed, lowercased key is the encoding key.
// Only that first such line counts, so "Kodovani = 'UTF-8'" gives true, and a later line is never
// looked at once an earlier one names something else.
bool declaresUtf8(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    const QByteArray lower = bytes.toLower();
    // Each hit of the word is widened to its whole line, because the word may also stand inside a
    // value or a comment.
    for (qsizetype at = lower.indexOf("kodovani"); at >= 0; at = lower.indexOf("kodovani", at + 1)) {
        const qsizetype lineStart = lower.lastIndexOf('\n', at) + 1;
        qsizetype lineEnd = lower.indexOf('\n', at);
        if (lineEnd < 0)
            lineEnd = lower.size();
        const QByteArray line = lower.mid(lineStart, lineEnd - lineStart);
        const qsizetype eq = line.indexOf('=');
        if (eq < 0 || line.left(eq).trimmed() != "kodovani")
            continue;
        QByteArray value = line.mid(eq + 1).trimmed();
        // One pair of matching quotes is taken off, as readUnlimited() does for values.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value == "utf-8";
    }
    return false;
}
} // namespace

void IniFile::parse(const QByteArray& bytes) {
    m_utf8 = declaresUtf8(bytes);
    // Without the UTF-8 declaration the bytes are taken as code page 1250. A leading U+FEFF left
    // by decoding is then dropped so that it does not become part of the first key.
    QString text = m_utf8 ? QString::fromUtf8(bytes) : decodeCp1250(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    // Index 0 always holds the lines before the first header, so composeText() writes them first
    // and an entry always has a section to go into.
    m_sections.push_back(Section{}); // lines before the first header
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = n;
        qsizetype lineEnd = end;
        // A CR before the LF is dropped from the stored line; composeText() puts CRLF back on
        // every line, so a file with LF-only line ends is written back with CRLF.
        if (lineEnd > pos && text.at(lineEnd - 1) == QLatin1Char('\r'))
            --lineEnd;
        QString line = text.mid(pos, lineEnd - pos);
        pos = end + 1;

        const QString trimmed = line.trimmed();
        // A trimmed line that starts with '[' and holds a ']' is a header. Its name is the trimmed
        // text between '[' and the first ']', so "[ Main ] x" names "Main". The line itself is
        // kept as it stands for writing back.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.contains(QLatin1Char(']'))) {
            Section s;
            s.name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            s.hasHeader = true;
            s.header = line;
            const QString folded = fold(s.name);
            m_sections.push_back(std::move(s));
            // Only the first section with a given folded name is indexed; a later duplicate is
            // still written back, but reads and writes never reach it.
            if (!m_sectionIndex.contains(folded))
                m_sectionIndex.insert(folded, int(m_sections.size() - 1));
            continue;
        }
        Entry e;
        e.line = line;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A line with '=' is a pair unless its trimmed text starts with ';'. The key is everything
        // before the first '=', so a value may itself hold '='.
        if (eq >= 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            e.isPair = true;
            e.key = line.left(eq).trimmed();
        }
        Section& current = m_sections.back();
        current.entries.push_back(std::move(e));
        const Entry& added = current.entries.back();
        if (added.isPair) {
            const QString folded = fold(added.key);
            // Likewise the first pair of a key wins; later pairs with the same folded key stay
            // only as lines.
            if (!current.firstEntryOfKey.contains(folded))
                current.firstEntryOfKey.insert(folded, int(current.entries.size() - 1));
        }
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    const auto it = m_sectionIndex.constFind(fold(name));
    // The pointer points into m_sections, so it stays valid only until a write appends a section.
    return it == m_sectionIndex.constEnd() ? nullptr : &m_sections[size_t(*it)];
}

std::optional<QString> IniFile::rawValue(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    const auto it = s->firstEntryOfKey.constFind(fold(key));
    if (it == s->firstEntryOfKey.constEnd())
        return std::nullopt;
    const QString& line = s->entries[size_t(*it)].line;
    // The value is the untrimmed rest of the line after its first '='; trimming and unquoting are
    // left to readUnlimited().
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return rawValue(section, key).has_value();
}

qsizetype IniFile::keyCount(const QString& section) const {
    const Section* s = findSection(section);
    // Counts distinct folded keys, so repeated lines of one key count once.
    return s ? s->firstEntryOfKey.size() : 0;
}

std::optional<QString> IniFile::readUnlimited(const QString& section, const QString& key) const {
    std::optional<QString> value = rawValue(section, key);
    if (!value)
        return std::nullopt;
    QString v = value->trimmed();
    // Example: '  "a b" ' trims to '"a b"' and reads as 'a b'. '"a' keeps its quote, because both
    // ends must hold the same quote.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& absent) const {
    std::optional<QString> v = readUnlimited(section, key);
    if (!v)
        return absent;
    // Longer values keep only their first 1023 characters.
    if (v->size() > kReadLimit)
        v->truncate(kReadLimit);
    return *v;
}

int IniFile::readInteger(const QString& section, const QString& key, int absent) const {
    const std::optional<QString> v = readUnlimited(section, key);
    if (!v)
        return absent;
    // Only the first kReadLimit characters are parsed; a value that is not a number gives
    // `absent`, just as a missing key does.
    return parseInteger(QStringView(*v).left(kReadLimit)).value_or(absent);
}

bool IniFile::readBool(const QString& section, const QString& key, bool absent) const {
    const std::optional<QString> v = readUnlimited(section, key);
    if (!v)
        return absent;
    const std::optional<int> n = parseInteger(QStringView(*v).left(kReadLimit));
    // Any nonzero number is true, so "-1" and "$10" both read as true. "yes" is not a number and
    // gives `absent`.
    return n ? *n != 0 : absent;
}

std::optional<int> IniFile::parseInteger(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    // A single sign is taken before the hex prefix, so "-$10" is accepted and "$-10" is not.
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(QLatin1Char('$'))) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    // A sign or a prefix alone, such as "-" or "0x", leaves no digits and is not a number.
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar c : text) {
        int digit = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (base == 16 && c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            digit = c.unicode() - 'a' + 10;
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * quint64(base) + quint64(digit);
        // The value is checked after every digit, so a magnitude beyond 32 bits stops the loop at
        // once, also for long decimal strings.
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    qint64 result = 0;
    // Example: "$FFFFFFFF" becomes -1 and "-$FFFFFFFF" becomes 1, while decimal "4294967295"
    // passes the loop and is rejected by the range check below.
    if (base == 16) {
        result = qint32(quint32(value)); // eight hex digits are a 32-bit pattern
    } else {
        result = qint64(value);
    }
    if (negative)
        result = -result;
    // Decimal "-2147483648" becomes 2147483648 negated, which fits; "2147483648" does not fit.
    if (result < std::numeric_limits<qint32>::min() || result > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return int(result);
}

IniFile::Section& IniFile::sectionForWrite(const QString& name) {
    const auto it = m_sectionIndex.constFind(fold(name));
    if (it != m_sectionIndex.constEnd())
        return m_sections[size_t(*it)];
    // A model with no sections, such as a default-constructed one or one whose reload found no
    // file, first gets the headerless block. A new section therefore never takes index 0, which
    // parse() keeps for the lines before any header.
    if (m_sections.empty())
        m_sections.push_back(Section{});
    Section s;
    s.name = name;
    s.hasHeader = true;
    // The header spells the name as given, while lookups use its folded form.
    s.header = QLatin1Char('[') + name + QLatin1Char(']');
    m_sections.push_back(std::move(s));
    m_sectionIndex.insert(fold(name), int(m_sections.size() - 1));
    return m_sections.back();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QString clean = value;
    // CRLF is replaced first, so one line break becomes one blank rather than two.
    clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
    clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
    clean.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Reading trims blanks and takes off one pair of quotes; a value that would lose either is
    // written in quotes, so it reads back as it was (older readers take the quotes off too).
    const bool quoted = clean.size() >= 2 &&
                        (clean.front() == QLatin1Char('"') || clean.front() == QLatin1Char('\'')) &&
                        clean.back() == clean.front();
    // Example: " x" is written as '" x"', and '"a"' is written as '""a""', which reads back as
    // '"a"' once one pair of quotes comes off.
    if (quoted || clean != clean.trimmed())
        clean = QLatin1Char('"') + clean + QLatin1Char('"');
    Section& s = sectionForWrite(section);
    const QString folded = fold(key);
    const QString line = key + QLatin1Char('=') + clean;
    const auto it = s.firstEntryOfKey.constFind(folded);
    // An existing key's line is replaced where it stands, spelled as `key` is given here; its
    // index entry does not move.
    if (it != s.firstEntryOfKey.constEnd()) {
        s.entries[size_t(*it)].line = line;
        return;
    }
    // Append after the section's last pair, so blank lines and comments that close it stay last.
    size_t at = s.entries.size();
    // The walk back stops after the last pair. For entries "a=1", ";note", blank, the new key goes
    // in at index 1, before ";note".
    while (at > 0 && !s.entries[at - 1].isPair)
        --at;
    Entry e{line, key, true};
    // Only comments and blank lines stand after `at`, and they are not indexed.
    s.entries.insert(s.entries.begin() + qsizetype(at), std::move(e));
    s.firstEntryOfKey.insert(folded, int(at));
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Every line, headers included, ends in CRLF, the last line too.
QString IniFile::composeText() const {
    QString text;
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            text += s.header + QLatin1String("\r\n");
        for (const Entry& e : s.entries)
            text += e.line + QLatin1String("\r\n");
    }
    return text;
}

bool IniFile::rewriteEncodingKeys(const QString& value, EncodingKeys which) {
    const QString encodingKey = fold(kEncodingKey);
    bool changed = false;
    for (Section& section : m_sections) {
        for (Entry& entry : section.entries) {
            if (!entry.isPair || fold(entry.key) != encodingKey)
                continue;
            // The value is unquoted as readUnlimited() does it, but it is not cut at the read
            // limit.
            QString current = entry.line.mid(entry.line.indexOf(QLatin1Char('=')) + 1).trimmed();
            if (current.size() >= 2 && (current.front() == QLatin1Char('"') || current.front() == QLatin1Char('\'')) &&
                current.back() == current.front())
                current = current.mid(1, current.size() - 2);
            // The UTF-8 test ignores case, while `current == value` is exact. Under All, a key
            // saying "utf-8" is therefore still rewritten to "UTF-8".
            const bool saysUtf8 = current.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
            if ((which == EncodingKeys::SayingUtf8 && !saysUtf8) || current == value)
                continue;
            // The new line drops any blanks and quotes the old one had around its value.
            entry.line = entry.key + QLatin1Char('=') + value;
            changed = true;
        }
    }
    return changed;
}

bool IniFile::save(QString* error) {
    return writeFileAtomically(m_path, contentsToSave(), error);
}

// Not const: besides composing the bytes it may rewrite or add encoding keys and it sets the
// encoding flag, so encoding() afterwards reports the choice made here.
QByteArray IniFile::contentsToSave() {
    // The marker goes into the first section with keys or a header.
    auto markerSection = [this]() -> QString {
        for (const Section& s : m_sections) {
            if (s.hasHeader)
                return s.name;
        }
        return QString();
    };
    // The marker section is the first section that has a header, or empty when no section has one.
    const QString section = markerSection();
    QString text = composeText();
    std::optional<QByteArray> cp1250 = encodeCp1250(text);
    QByteArray bytes;
    // A reader goes by the first encoding key anywhere in the file, so every one of them must
    // name the encoding written.
    if (cp1250) {
        // An encoding key still saying UTF-8 would make a reader decode these bytes as UTF-8. Such
        // keys are turned to windows-1250 and the text is composed and encoded again; keys naming
        // other encodings stay as they are.
        if (rewriteEncodingKeys(QStringLiteral("windows-1250"), EncodingKeys::SayingUtf8))
            cp1250 = encodeCp1250(composeText());
        bytes = *cp1250;
        m_utf8 = false;
    } else {
        // Text that code page 1250 cannot carry: the key is written into the marker section, or
        // into a new section of a fixed name when no section has a header. Then every encoding key
        // anywhere in the file is set to UTF-8.
        writeString(section.isEmpty() ? QStringLiteral("Soubor") : section, kEncodingKey,
                    QStringLiteral("UTF-8"));
        rewriteEncodingKeys(QStringLiteral("UTF-8"), EncodingKeys::All);
        bytes = composeText().toUtf8();
        m_utf8 = true;
    }
    return bytes;
}
