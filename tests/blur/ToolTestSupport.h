/*
 * Test helpers for the blur tool. IsolatedHome redirects the settings and working folders into a
 * temporary directory. makePicture builds reproducible 24-bit pictures, and referenceBlur computes
 * the expected blur for a radius from GaussianKernel. readAll and writeAll handle whole files.
 * ZASTREL_TEST_MAIN creates the isolation before QApplication, so every setting the application
 * touches lands in the temporary folder.
 */
#pragma once
// Shared by the blur tool's tests, which link nothing of the designer.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "blur/GaussianKernel.h"

namespace zastrel::testing {

// Points the settings store, the XDG folders, HOME and the working directory into a temporary
// folder for the test program's lifetime, so nothing touches the user's real settings.
class IsolatedHome {
public:
    IsolatedHome() : m_previous(QDir::currentPath()) {
        // Each variable gets its own subfolder, named by its lower-cased name; for example,
        // XDG_CONFIG_HOME points to <temp>/xdg_config_home.
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "HOME"})
            qputenv(name, QFile::encodeName(folder(QString::fromLatin1(name).toLower())));
        // The runtime folder is limited to its owner, because Qt warns about a runtime folder with
        // wider permissions.
        QFile::setPermissions(folder(QStringLiteral("xdg_runtime_dir")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir::setCurrent(folder(QStringLiteral("work")));
    }
    // m_dir removes the temporary folder only after this body runs, so the working directory moves
    // out of it first.
    ~IsolatedHome() { QDir::setCurrent(m_previous); }

    QString folder(const QString& name) const {
        // The folder is created on every call, so callers always get a path that exists.
        QDir(m_dir.path()).mkpath(name);
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

inline QString configHome() {
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME"));
}

enum class Pattern { Noise, Gradient, Uniform, Edges };

// A 24-bit picture whose content depends only on the arguments.
inline QImage makePicture(int width, int height, Pattern pattern, int level = 128, unsigned seed = 7) {
    QImage picture(width, height, QImage::Format_BGR888);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) {
                int value = level;
                switch (pattern) {
                case Pattern::Noise:
                    // The generator is seeded with seed, so the same arguments give the same
                    // noise.
                    value = int(random() % 256);
                    break;
                case Pattern::Gradient:
                    // For example, with width 53, x = 52 gives 255 before the row and channel
                    // offsets are added, and the total is taken modulo 256.
                    value = (x * 255 / std::max(1, width - 1) + y * 3 + c * 40) % 256;
                    break;
                case Pattern::Uniform:
                    break;
                case Pattern::Edges:
                    // Produces a checkerboard of 5×3 cells in 0 and 255, inverted from one channel
                    // to the next.
                    value = ((x / 5 + y / 3 + c) % 2) ? 255 : 0;
                    break;
                }
                row[3 * x + c] = uchar(value);
            }
        }
    }
    return picture;
}

// The blur exactly as defined, written for clarity only: every line blurred into a separate
// buffer, sums in double in the order j = -K .. K, truncated, edge pixels repeated; rows first.
inline void referenceBlur(std::vector<std::uint8_t>& pixels, int width, int height, std::size_t bytesPerLine,
                          int radius) {
    const std::optional<GaussianKernel> kernel = GaussianKernel::forRadius(radius);
    // A radius that GaussianKernel does not accept leaves the pixels unchanged.
    if (!kernel)
        return;
    const int k = kernel->halfWidth;
    auto blurLine = [&](std::vector<std::uint8_t>& line) {
        const int n = int(line.size() / 3);
        std::vector<std::uint8_t> out(line.size());
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int j = -k; j <= k; ++j) {
                    // Indices outside the line take the nearest edge pixel; for example, at i = 0
                    // with j = 2, m clamps from -2 to 0.
                    const int m = std::clamp(i - j, 0, n - 1);
                    sum += double(kernel->weights[j + k]) * double(line[3 * m + c]);
                }
                // Sums are clamped to 0..255 and truncated, not rounded, so a sum of 127.9 stores
                // 127.
                out[3 * i + c] = sum < 0.0 ? 0 : sum >= 255.0 ? 255 : std::uint8_t(sum);
            }
        }
        // Results go to a separate buffer, so every pixel of a line is blurred from the unblurred
        // values.
        line = out;
    };
    std::vector<std::uint8_t> line;
    for (int y = 0; y < height; ++y) {
        // Rows are addressed by bytesPerLine, which may exceed 3 × width; the padding bytes are
        // neither read nor written.
        std::uint8_t* row = pixels.data() + y * bytesPerLine;
        line.assign(row, row + 3 * width);
        blurLine(line);
        std::copy(line.begin(), line.end(), row);
    }
    // The columns are then blurred from the row-blurred pixels, gathered into the same line
    // buffer.
    for (int x = 0; x < width; ++x) {
        line.clear();
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* pixel = pixels.data() + y * bytesPerLine + 3 * x;
            line.insert(line.end(), pixel, pixel + 3);
        }
        blurLine(line);
        for (int y = 0; y < height; ++y)
            std::copy_n(line.begin() + 3 * y, 3, pixels.data() + y * bytesPerLine + 3 * x);
    }
}

// The reference blur of a picture, returned as a new picture.
inline QImage referenceBlurred(const QImage& picture, int radius) {
    const std::size_t stride = std::size_t(picture.bytesPerLine());
    // The pixels are read as three bytes each, so the picture must be BGR888, like the output of
    // makePicture.
    std::vector<std::uint8_t> pixels(picture.constBits(), picture.constBits() + stride * picture.height());
    referenceBlur(pixels, picture.width(), picture.height(), stride, radius);
    // Rows are copied one at a time, without their padding bytes.
    QImage result(picture.width(), picture.height(), QImage::Format_BGR888);
    for (int y = 0; y < picture.height(); ++y)
        std::copy_n(pixels.data() + y * stride, 3 * picture.width(), result.scanLine(y));
    return result;
}

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    // An unreadable file gives an empty array, as does an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Returns true only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace zastrel::testing

// A Qt Test main that isolates the test before the application exists.
#define ZASTREL_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv) {                                                                        \
        zastrel::testing::IsolatedHome home;                                                                 \
        QApplication app(argc, argv);                                                                        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
