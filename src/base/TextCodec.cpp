#include "base/TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QString decodeCp1250(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1250");
    return decoder(bytes);
}

std::optional<QByteArray> encodeCp1250(const QString& text) {
    QStringEncoder encoder("windows-1250");
    QByteArray bytes = encoder(text);
    // Best-fit mappings would pass without an error; only an exact round trip counts.
    if (encoder.hasError() || decodeCp1250(bytes) != text)
        return std::nullopt;
    return bytes;
}
