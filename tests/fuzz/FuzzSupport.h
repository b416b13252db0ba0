#pragma once

// Shared pieces of the libFuzzer targets: the Qt set-up the picture decoders need, and a file
// for the readers that take a path.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace FuzzSupport {

// Call from LLVMFuzzerInitialize: a window-less application, as the designer's core runs under.
inline void startApplication(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A folder of this process's own, in memory when /dev/shm is there.
inline QString scratchFolder() {
    static const QTemporaryDir folder(QDir(QStringLiteral("/dev/shm")).exists()
                                          ? QStringLiteral("/dev/shm/ravelund-fuzz-XXXXXX")
                                          : QDir::tempPath() + QStringLiteral("/ravelund-fuzz-XXXXXX"));
    if (!folder.isValid())
        std::abort();
    return folder.path();
}

// Writes the input to a file named `name` in the scratch folder and gives its path.
inline QString inputFile(const uint8_t* data, size_t size, const QString& name) {
    const QString path = QDir(scratchFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

// A property of the code under test that does not hold: libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            qFatal("check failed: %s", #condition);                                                          \
        }                                                                                                    \
    } while (false)

} // namespace FuzzSupport
