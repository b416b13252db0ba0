#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// A private-profile INI file as the project and layout files use it:
// - keys and sections match without regard to letter case;
// - writing a key replaces its value in place, or appends the key at the end of its section;
//   keys are never removed, so saving over a file keeps every key not written this time;
// - read values lose leading and trailing blanks and one pair of enclosing quotes, and at most
//   1023 characters of a value are read;
// - numbers are decimal, or hexadecimal after "0x", "0X" or "$"; anything else counts as absent;
// - absent values read as "ERROR", -11073 and false.
// On disk the text is code page 1250. A file holding text that code page 1250 cannot carry is
// written in UTF-8 and says so with the key "Kodovani" in its first section, which older
// readers ignore.
class IniFile {
public:
    static constexpr int kAbsentNumber = -11073;
    static constexpr int kReadLimit = 1023;
    static inline const QString kAbsentText = QStringLiteral("ERROR");
    static inline const QString kEncodingKey = QStringLiteral("Kodovani");

    IniFile() = default;
    // Reads the file when it exists; a missing or unreadable file reads as a file without keys.
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }
    // Reads the file again from disk.
    void reload();

    bool contains(const QString& section, const QString& key) const;
    // Number of distinct keys in a section.
    qsizetype keyCount(const QString& section) const;
    QString readString(const QString& section, const QString& key, const QString& absent = kAbsentText) const;
    // The whole trimmed, unquoted value without the read limit; nullopt when absent.
    std::optional<QString> readUnlimited(const QString& section, const QString& key) const;
    int readInteger(const QString& section, const QString& key, int absent = kAbsentNumber) const;
    bool readBool(const QString& section, const QString& key, bool absent = false) const;

    // Line breaks in a value would split the line; they are written as blanks. A value with
    // blanks at either end, or in a pair of quotes, is written in quotes to read back unchanged.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Writes the whole file beside the old one and renames it into place. On failure the old
    // file is untouched and `error` says why.
    bool save(QString* error = nullptr);
    // The bytes save() writes, for a caller that replaces the file together with others.
    QByteArray contentsToSave();
    // Encoding the file was read in or last written in: "windows-1250" or "UTF-8".
    QString encoding() const { return m_utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1250"); }

    // Decimal with an optional sign, or hexadecimal after "0x", "0X" or "$" (the 32 bits taken
    // as a signed number). Blanks around are allowed; anything else, or a number outside
    // 32 bits, is not a number.
    static std::optional<int> parseInteger(QStringView text);

private:
    struct Entry {
        QString line; // the line as it stands in the file
        QString key;  // empty unless the line is a key=value pair
        bool isPair = false;
    };
    struct Section {
        QString name;
        bool hasHeader = false;
        QString header;
        std::vector<Entry> entries;
        QHash<QString, int> firstEntryOfKey; // folded key -> entry index
    };

    void parse(const QByteArray& bytes);
    const Section* findSection(const QString& name) const;
    std::optional<QString> rawValue(const QString& section, const QString& key) const;
    Section& sectionForWrite(const QString& name);
    QString composeText() const;
    // Gives the encoding keys of every section (all of them, or those saying UTF-8) `value`;
    // true when a line changed.
    enum class EncodingKeys { All, SayingUtf8 };
    bool rewriteEncodingKeys(const QString& value, EncodingKeys which);
    static QString fold(const QString& s) { return s.toCaseFolded(); }

    QString m_path;
    std::vector<Section> m_sections;
    QHash<QString, int> m_sectionIndex; // folded name -> index in m_sections
    bool m_utf8 = false;
};
