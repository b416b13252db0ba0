// ravelund-metafile: converts one metafile to SVG for the designer, which starts it for every
// metafile it loads, with limits on its memory and time. The metafile comes on standard input;
// the result (MetafileResult, serialized) goes to standard output. The exit status is 0 whenever
// a result was written, also one that says the file was refused; anything else (a crash inside a
// converter library, a limit reached) the designer reports as a damaged picture.

#include "metafile/MetafileConversion.h"
#include "metafile/MetafileRecords.h"
#include "metafile/MetafileResult.h"

#include <QByteArray>
#include <cerrno>
#include <unistd.h>

namespace {

// As much as the designer reads from a picture file.
constexpr qsizetype kMaxInput = 1024LL * 1024 * 1024;

bool readAll(int fd, QByteArray& bytes) {
    char buffer[65536];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (bytes.size() + got > kMaxInput)
            return false;
        bytes.append(buffer, got);
    }
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += put;
    }
    return true;
}

} // namespace

int main() {
    QByteArray bytes;
    if (!readAll(STDIN_FILENO, bytes))
        return 2;
    const MetafileRecords::Kind kind = MetafileRecords::detect(bytes);
    // The designer checked the records already; a converter on its own must not trust its caller.
    const qsizetype length = MetafileRecords::checkedLength(bytes, kind);
    MetafileResult::Result result;
    if (length == 0)
        result.failure = MetafileResult::Failure::Damaged;
    else
        result = MetafileConversion::convert(QByteArrayView(bytes).first(length), kind);
    return writeAll(STDOUT_FILENO, MetafileResult::serialize(result)) ? 0 : 2;
}
