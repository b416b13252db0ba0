#pragma once

// One fuzz input as the converter program takes a metafile: the record check, then, for what
// passes it, the conversion in this process and the SVG it gives read as the designer reads it.

#include "FuzzSupport.h"
#include "metafile/MetafileConversion.h"
#include "metafile/MetafileRecords.h"

#include <QSvgRenderer>

inline int fuzzMetafile(const uint8_t* data, size_t size, MetafileRecords::Kind kind) {
    const QByteArrayView bytes(data, qsizetype(size));
    const qsizetype length = MetafileRecords::checkedLength(bytes, kind);
    FUZZ_CHECK(length >= 0 && length <= bytes.size());
    if (length == 0)
        return 0;
    const MetafileResult::Result result = MetafileConversion::convert(bytes.first(length), kind);
    if (result.failure == MetafileResult::Failure::None) {
        QSvgRenderer renderer(result.svg);
        renderer.setViewBox(result.viewBox);
    }
    return 0;
}
