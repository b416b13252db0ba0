#pragma once

#include <QImage>

// Measuring printed pages rendered to pixels: paper is white; the default pictures and the
// strips are light but never white.

inline bool isPrinted(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 254;
}

// The run of printed pixels through (x, y) along one axis, in pixels.
inline int runThrough(const QImage& image, int x, int y, bool horizontal) {
    if (!isPrinted(image, x, y))
        return 0;
    int first = horizontal ? x : y;
    int last = first;
    const auto at = [&](int v) { return horizontal ? isPrinted(image, v, y) : isPrinted(image, x, v); };
    const int end = horizontal ? image.width() : image.height();
    while (first > 0 && at(first - 1))
        --first;
    while (last + 1 < end && at(last + 1))
        ++last;
    return last - first + 1;
}
