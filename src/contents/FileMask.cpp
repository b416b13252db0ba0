#include "contents/FileMask.h"

#include <QChar>
#include <QFile>

namespace {

// Wildcards stand outside the Unicode range so that no character of a name can equal them.
constexpr char32_t kAnyRun = 0x110000;
constexpr char32_t kAnyOne = 0x110001;
// An undecodable byte b reads as kRawByte + b, which equals no folded mask character.
constexpr char32_t kRawByte = 0x110100;

char32_t fold(char32_t c) {
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    return QChar::toCaseFolded(c);
}

bool isContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one character at `at`, returning it folded, and its length in bytes.
char32_t decodeFolded(std::string_view s, size_t at, size_t& length) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    if (b0 < 0x80) {
        length = 1;
        return fold(b0);
    }
    size_t need = 0;
    char32_t c = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        c = b0 & 0x07;
    }
    if (need == 0) {
        length = 1;
        return kRawByte + b0;
    }
    for (size_t i = 1; i <= need; ++i) {
        if (at + i >= s.size() || !isContinuation(static_cast<unsigned char>(s[at + i]))) {
            length = 1;
            return kRawByte + b0;
        }
        c = (c << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    }
    length = need + 1;
    return fold(c);
}

std::vector<char32_t> compile(const QString& mask) {
    std::vector<char32_t> pattern;
    for (char32_t c : mask.toUcs4()) {
        if (c == '*') {
            if (pattern.empty() || pattern.back() != kAnyRun)
                pattern.push_back(kAnyRun);
        } else if (c == '?') {
            pattern.push_back(kAnyOne);
        } else {
            pattern.push_back(fold(c));
        }
    }
    return pattern;
}

} // namespace

FileMask::FileMask(const QString& mask) : m_text(mask), m_pattern(compile(mask)) {
    if (mask.endsWith(QLatin1String(".*"))) {
        m_hasDotStar = true;
        m_withoutDotStar = compile(mask.chopped(2));
    }
}

bool FileMask::matches(std::string_view name) const {
    return matchesPattern(m_pattern, name) || (m_hasDotStar && matchesPattern(m_withoutDotStar, name));
}

bool FileMask::matches(const QString& name) const {
    const QByteArray bytes = QFile::encodeName(name);
    return matches(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Greedy matching that goes back to the last "*" on a mismatch: linear for the usual masks,
// never worse than name length times mask length.
bool FileMask::matchesPattern(const std::vector<char32_t>& pattern, std::string_view name) {
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == kAnyRun) {
            starPattern = ++p;
            starName = n;
            continue;
        }
        size_t length = 1;
        const char32_t c = decodeFolded(name, n, length);
        if (p < pattern.size() && (pattern[p] == kAnyOne || pattern[p] == c)) {
            ++p;
            n += length;
            continue;
        }
        if (starPattern == std::string_view::npos)
            return false;
        // Let the last "*" take one more character and try again from there.
        size_t skipped = 1;
        decodeFolded(name, starName, skipped);
        starName += skipped;
        n = starName;
        p = starPattern;
    }
    while (p < pattern.size() && pattern[p] == kAnyRun)
        ++p;
    return p == pattern.size();
}
