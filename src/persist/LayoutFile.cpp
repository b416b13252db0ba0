/*
 * Copies the fifteen layout rectangles between a cover document and an INI section. layoutRects()
 * is the single list that ties each rectangle to its position in kElements. rectanglesOf(),
 * apply(), write() and read() therefore agree on order only as long as that list and kElements
 * name the elements alike. save() starts from the existing file, so its other sections and keys
 * are written back unchanged.
 */
#include "persist/LayoutFile.h"

#include "persist/IniFile.h"
#include "persist/ProjectKeys.h"

#include <utility>

namespace LayoutFile {

namespace {
// The rectangles of a layout's elements in file order, for a const or a mutable document.
template <class Document> auto layoutRects(Document& d) {
    // Gives pointers to const rectangles for a const document and mutable ones otherwise, so one
    // list serves both copying out and applying.
    return std::array{&d.IM1.rect,  &d.IM2.rect,  &d.MTht.rect,  &d.MThn.rect, &d.MTn.rect,
                      &d.MTdn.rect, &d.MTit.rect, &d.MTdit.rect, &d.MTdt.rect, &d.BTht.rect,
                      &d.BTno.rect, &d.BTo.rect,  &d.BTit.rect,  &d.BTdt.rect, &d.BckImg.rect};
}
// A rectangle added to or dropped from the list without a matching change to kElementCount fails
// to compile.
static_assert(std::tuple_size_v<decltype(layoutRects(std::declval<CoverDocument&>()))> == kElementCount);
} // namespace

Rectangles rectanglesOf(const CoverDocument& document) {
    Rectangles rectangles;
    const auto rects = layoutRects(document);
    for (size_t i = 0; i < rects.size(); ++i)
        rectangles[i] = *rects[i];
    return rectangles;
}

void apply(CoverDocument& document, const Rectangles& rectangles) {
    const auto rects = layoutRects(document);
    for (size_t i = 0; i < rects.size(); ++i)
        *rects[i] = rectangles[i];
}

void write(IniFile& ini, const Rectangles& rectangles, const QString& section) {
    for (size_t i = 0; i < kElements.size(); ++i)
        ProjectKeys::writeGeometry(ini, section, QString::fromLatin1(kElements[i].prefix), rectangles[i]);
}

Rectangles read(const IniFile& ini, const QString& section) {
    Rectangles rectangles;
    for (size_t i = 0; i < kElements.size(); ++i)
        ProjectKeys::readGeometry(ini, section, QString::fromLatin1(kElements[i].prefix), rectangles[i]);
    return rectangles;
}

bool save(const QString& path, const CoverDocument& document, QString* error) {
    IniFile ini(path);
    write(ini, rectanglesOf(document));
    return ini.save(error);
}

void load(const QString& path, CoverDocument& document) {
    LayoutFile::apply(document, read(IniFile(path)));
}

} // namespace LayoutFile
