#pragma once

#include <string>

#include "blur/LineConvolution.h"
#include "blur/RowStreams.h"

namespace zastrel {

struct StreamOptions {
    SimdLevel level = bestSimdLevel();
    int threads = 0;   // 0: one per processor core
    int stripRows = 0; // rows per strip; 0: chosen from the kernel
};

enum class StreamResult { Done, ReadFailed, WriteFailed, OutOfMemory };

// Blurs a 24-bit picture from `reader` into `writer` (same size) without holding it whole: strips
// of rows are read, blurred along the rows as they arrive, kept only while the column pass still
// needs them (the 2K + 1 rows around a row, a few strips more for the work in flight), blurred
// along the columns as soon as their neighbourhood is there, and written out in order. Reading,
// both passes and writing run as strip tasks on all threads at once; the rows read and written
// stay in order. The bytes are those of gaussianBlur() on the whole picture. Memory grows with the
// picture's width and the kernel, not with its height. On failure `problem` says why.
StreamResult blurStream(RowReader& reader, RowWriter& writer, int radius, const StreamOptions& options,
                        std::string* problem);

} // namespace zastrel
