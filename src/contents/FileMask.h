#pragma once

#include <QString>
#include <string_view>
#include <vector>

// A file mask with the wildcards "*" (any run of characters, also none) and "?" (exactly one
// character), compared without regard to case. As users of the classic file search expect, a
// mask ending in ".*" also takes names without an extension, so "*.*" takes every file.
//
// Names are matched in their on-disk bytes, read as UTF-8 one character at a time, so a file
// name is never copied or converted just to be rejected. Bytes that are not valid UTF-8 count as
// one character each that only "?" and "*" match.
class FileMask {
public:
    explicit FileMask(const QString& mask);

    bool matches(std::string_view name) const;
    bool matches(const QString& name) const;

    QString text() const { return m_text; }

private:
    static bool matchesPattern(const std::vector<char32_t>& pattern, std::string_view name);

    QString m_text;
    std::vector<char32_t> m_pattern;
    // The same mask without its trailing ".*", when it has one.
    std::vector<char32_t> m_withoutDotStar;
    bool m_hasDotStar = false;
};
