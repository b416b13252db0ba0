/*
 * Checks a metafile's records, then has a separate converter process turn it into SVG, and accepts
 * the result only if it is complete and plausible. toSvg verifies the type and the checked length,
 * runs the converter on the checked bytes under CPU, memory, core-file and file-size limits, and
 * reads the serialized result from its standard output. A converter that fails to start, overruns
 * the time limit or exits abnormally gives the same damaged-picture message as a result that
 * reports damage. Converter::installed finds the converter program through HelperPrograms.
 */
#include "cover/Metafile.h"

#include "base/HelperPrograms.h"
#include "cover/Picture.h"
#include "metafile/MetafileResult.h"

#include <QProcess>
#include <cmath>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
// Defined in AddressSanitizer builds under either compiler's detection macro, so
// limitsAddressSpace can turn the memory limit off.
#define RAVELUND_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVELUND_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

// The largest size the converter reports as a picture; anything above it it calls too large.
constexpr int kMaxSide = 65535;

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString kindName(Metafile::Type type) {
    return type == Metafile::Type::Enhanced ? QStringLiteral("EMF") : QStringLiteral("WMF");
}

// Applied in the converter's process between fork and exec: only async-signal-safe calls.
struct ChildLimits {
    // Both stay unlimited unless runConverter sets them.
    rlim_t addressSpace = RLIM_INFINITY;
    rlim_t cpuSeconds = RLIM_INFINITY;

    void apply() const {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);  // a crash leaves no core file in the working directory
        setrlimit(RLIMIT_FSIZE, &none); // it writes no files, only its standard output
        // Soft and hard CPU limits are equal, so the kernel ends the converter once its CPU time
        // is spent.
        const rlimit cpu{cpuSeconds, cpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        // The address space is capped only when a limit was set.
        if (addressSpace != RLIM_INFINITY) {
            const rlimit memory{addressSpace, addressSpace};
            setrlimit(RLIMIT_AS, &memory);
        }
    }
};

// Runs the converter on `bytes`; nullopt when it did not hand back a whole result in time.
std::optional<MetafileResult::Result> runConverter(const QByteArray& bytes, const Metafile::Converter& converter) {
    ChildLimits limits;
    // One second more than the whole seconds of the wall-clock limit: 10 000 ms gives 11 seconds,
    // so the wall-clock wait normally ends first.
    limits.cpuSeconds = rlim_t(converter.timeLimitMs / 1000 + 1);
    if (Metafile::limitsAddressSpace() && converter.memoryLimitBytes > 0)
        limits.addressSpace = rlim_t(converter.memoryLimitBytes);
    QProcess process;
    process.setProgram(converter.program);
    process.setArguments(converter.arguments);
    // The converter's diagnostics are discarded.
    process.setStandardErrorFile(QProcess::nullDevice());
    // The modifier runs in the child between fork and exec, which is why apply makes only
    // setrlimit calls.
    process.setChildProcessModifier([limits] { limits.apply(); });
    process.start(QIODevice::ReadWrite);
    // Starting and finishing may each take the whole time limit.
    if (!process.waitForStarted(converter.timeLimitMs))
        return std::nullopt;
    process.write(bytes);
    // Closing the write channel lets the converter see the end of its input.
    process.closeWriteChannel();
    if (!process.waitForFinished(converter.timeLimitMs)) {
        // A converter still running is killed and then waited for, so no process is left behind.
        process.kill();
        process.waitForFinished(-1);
        return std::nullopt;
    }
    // A crash or a non-zero exit code yields no result.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return MetafileResult::deserialize(process.readAllStandardOutput());
}

} // namespace

Metafile::Type Metafile::detect(const QByteArray& bytes) {
    return MetafileRecords::detect(bytes);
}

bool Metafile::limitsAddressSpace() {
#ifdef RAVELUND_ADDRESS_SANITIZER
    return false;
#else
    return true;
#endif
}

Metafile::Converter Metafile::Converter::installed() {
    Converter converter;
    converter.program = HelperPrograms::find(QStringLiteral("ravelund-metafile"));
    return converter;
}

Metafile::Vector Metafile::toSvg(const QByteArray& bytes, Type type, QString* error) {
    return toSvg(bytes, type, Converter::installed(), error);
}

Metafile::Vector Metafile::toSvg(const QByteArray& bytes, Type type, const Converter& converter, QString* error) {
    // The declared type must match the header, so a WMF passed as EMF is refused as not an EMF/WMF
    // picture.
    if (type == Type::None || detect(bytes) != type) {
        setError(error, PictureMessages::notOfKind(QStringLiteral("EMF/WMF")));
        return {};
    }
    // A length of 0 means the record chain failed the check.
    const qsizetype length = MetafileRecords::checkedLength(bytes, type);
    if (length == 0) {
        setError(error, PictureMessages::damaged(kindName(type)));
        return {};
    }
    // Checked after the bytes, so a damaged file is reported as damaged even where no converter is
    // installed.
    if (converter.program.isEmpty()) {
        setError(error, PictureMessages::metafileUnavailable(kindName(type)));
        return {};
    }
    // Only the checked records go to the converter.
    const std::optional<MetafileResult::Result> result =
        runConverter(length == bytes.size() ? bytes : bytes.left(length), converter);
    // Any failure to get a result back is reported as damage.
    if (!result) {
        setError(error, PictureMessages::damaged(kindName(type)));
        return {};
    }
    // Each failure the converter reports maps to its own message; None falls through to the checks
    // below.
    switch (result->failure) {
    case MetafileResult::Failure::None:
        break;
    case MetafileResult::Failure::Damaged:
        setError(error, PictureMessages::damaged(kindName(type)));
        return {};
    case MetafileResult::Failure::NoSize:
        setError(error, PictureMessages::emptyMetafile());
        return {};
    case MetafileResult::Failure::TooLarge:
        setError(error, PictureMessages::tooLarge(result->size.width(), result->size.height()));
        return {};
    case MetafileResult::Failure::Unavailable:
        setError(error, PictureMessages::metafileUnavailable(kindName(type)));
        return {};
    }
    const QRectF& box = result->viewBox;
    // Even a successful result is refused when the SVG is empty, the view box is invalid or not
    // finite, or the size is empty or over 65535 on a side.
    const bool usable = !result->svg.isEmpty() && box.isValid() && std::isfinite(box.x()) &&
                        std::isfinite(box.y()) && std::isfinite(box.width()) && std::isfinite(box.height()) &&
                        !result->size.isEmpty() && result->size.width() <= kMaxSide &&
                        result->size.height() <= kMaxSide;
    if (!usable) {
        setError(error, PictureMessages::damaged(kindName(type)));
        return {};
    }
    return {result->svg, box, result->size};
}
