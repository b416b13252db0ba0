/*
 * Packs a conversion result into bytes with QDataStream at a fixed stream version and reads it
 * back; the magic number, the field order and the version must match on both sides.
 */
#include "metafile/MetafileResult.h"

#include <QDataStream>
#include <QIODevice>

namespace {
constexpr quint32 kMagic = 0x52564D46; // "RVMF"
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;
} // namespace

QByteArray MetafileResult::serialize(const Result& result) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << kMagic << qint32(result.failure) << result.viewBox << result.size << result.svg;
    return bytes;
}

std::optional<MetafileResult::Result> MetafileResult::deserialize(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    quint32 magic = 0;
    qint32 failure = 0;
    Result result;
    in >> magic >> failure >> result.viewBox >> result.size >> result.svg;
    // A short stream, bytes left over or a failure code outside the enum's range rejects the whole
    // result.
    if (in.status() != QDataStream::Ok || !in.atEnd() || magic != kMagic || failure < 0 ||
        failure > qint32(Failure::Unavailable))
        return std::nullopt;
    result.failure = Failure(failure);
    return result;
}
