// Stands in for the metafile converter (ravelund-metafile) in the tests of its isolation. It reads
// the metafile from standard input and then, by its first argument:
//   answer    writes a red 10 x 10 picture, as a converter that works
//   crash     dies of a segmentation fault, as a fault in a converter library
//   hang      writes the picture only after a minute
//   allocate  asks for 3.5 GB and writes the picture when it got them
//   garbage   writes bytes that are no result
// Without the designer's limits, "hang" and "allocate" would end in a picture.

#include "metafile/MetafileResult.h"

#include <QByteArray>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

void answer() {
    MetafileResult::Result result;
    result.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                 "<rect width=\"10\" height=\"10\" fill=\"red\"/></svg>";
    result.viewBox = QRectF(0, 0, 10, 10);
    result.size = QSize(10, 10);
    const QByteArray bytes = MetafileResult::serialize(result);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

} // namespace

int main(int argc, char** argv) {
    char buffer[4096];
    while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "crash") == 0) {
        std::raise(SIGSEGV);
    } else if (std::strcmp(mode, "hang") == 0) {
        sleep(60);
    } else if (std::strcmp(mode, "allocate") == 0) {
        auto* volatile block = static_cast<char*>(std::malloc(size_t(3584) * 1024 * 1024));
        if (!block)
            std::abort(); // as a library that does not check
        block[0] = 1;
        std::free(block);
    } else if (std::strcmp(mode, "garbage") == 0) {
        std::fputs("no result at all", stdout);
        return 0;
    }
    answer();
    return 0;
}
