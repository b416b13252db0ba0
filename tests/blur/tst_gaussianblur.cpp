// The fast blur against the plain reference, byte for byte, on every instruction set this
// processor has and with one or more threads; and the kernel it uses.

#include <QTest>

#include "ToolTestSupport.h"
#include "blur/GaussianBlur.h"
#include "blur/GaussianKernel.h"

using namespace zastrel;
using namespace zastrel::testing;

// Lets Pattern be a column type in the data tables of matchesReference_data; without it
// QFETCH(Pattern, ...) would not compile.
Q_DECLARE_METATYPE(zastrel::testing::Pattern)

class TestGaussianBlur : public QObject {
    Q_OBJECT

private slots:
    void kernelHalfWidth_data();
    void kernelHalfWidth();
    void kernelOfRadiusOne();
    void matchesReference_data();
    void matchesReference();
    void uniformAreaStaysUniformAndAtMostTwoLevelsDarker_data();
    void uniformAreaStaysUniformAndAtMostTwoLevelsDarker();
};

void TestGaussianBlur::kernelHalfWidth_data() {
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("halfWidth");
    // Expected half-widths for radii 1 through 10, indexed by radius - 1. Each kernel has 2 *
    // halfWidth + 1 weights, so radius 1 gives 5 taps and radius 10 gives 61.
    const int halfWidths[] = {2, 5, 8, 11, 14, 18, 21, 24, 27, 30};
    for (int radius = 1; radius <= 10; ++radius)
        QTest::addRow("radius %d", radius) << radius << halfWidths[radius - 1];
    // Radius -5 must give the same half-width as radius 5, which is 14 in the table above.
    QTest::newRow("negative acts as its absolute value") << -5 << 14;
    // A half-width of 99 means 2 * 99 + 1 = 199 weights. This is the ceiling that any radius,
    // however large, is clamped to.
    QTest::newRow("huge radius stops at 199 taps") << 100000 << 99;
}

void TestGaussianBlur::kernelHalfWidth() {
    QFETCH(int, radius);
    QFETCH(int, halfWidth);
    const auto kernel = GaussianKernel::forRadius(radius);
    QVERIFY(kernel.has_value());
    QCOMPARE(kernel->halfWidth, halfWidth);
    // The weight count is checked as well as halfWidth, so a kernel whose vector disagrees with
    // its own half-width fails here.
    QCOMPARE(int(kernel->weights.size()), 2 * halfWidth + 1);
}

void TestGaussianBlur::kernelOfRadiusOne() {
    const auto kernel = GaussianKernel::forRadius(1);
    QVERIFY(kernel.has_value());
    // Symmetric around the centre tap. The rounded values add up to 0.0545 * 2 + 0.2442 * 2 +
    // 0.4026 = 1.0000.
    const float expected[] = {0.0545f, 0.2442f, 0.4026f, 0.2442f, 0.0545f};
    double sum = 0.0;
    for (int t = 0; t < 5; ++t) {
        // Each weight is checked to 1e-4 against the table, and the printed weight shows which tap
        // is off.
        QVERIFY2(std::abs(kernel->weights[t] - expected[t]) < 1e-4f,
                 qPrintable(QString::number(kernel->weights[t])));
        sum += kernel->weights[t];
    }
    // The sum is checked far tighter than the single weights, to 1e-6, so the kernel must be
    // normalised rather than merely close to the table.
    QVERIFY(std::abs(sum - 1.0) < 1e-6);
    // Radius 0 has no kernel at all; callers must handle the empty optional instead of blurring
    // with a single tap.
    QVERIFY(!GaussianKernel::forRadius(0).has_value());
}

void TestGaussianBlur::matchesReference_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("radius");
    // Radius 0 is included here even though it has no kernel, so the blur and the reference must
    // both handle it, presumably by leaving the picture as it is.
    for (int radius = 0; radius <= 10; ++radius)
        QTest::addRow("noise 37x29 radius %d", radius) << 37 << 29 << Pattern::Noise << 0 << radius;
    // Radius 64 and 100000 exceed the 199-tap ceiling, and -3 checks the absolute-value rule
    // against the reference too.
    for (int radius : {13, 25, 64, -3, 100000})
        QTest::addRow("noise 45x71 radius %d", radius) << 45 << 71 << Pattern::Noise << 0 << radius;
    QTest::newRow("1x1") << 1 << 1 << Pattern::Noise << 0 << 5;
    QTest::newRow("1 pixel wide") << 1 << 83 << Pattern::Noise << 0 << 4;
    QTest::newRow("1 pixel high") << 97 << 1 << Pattern::Noise << 0 << 4;
    // A 7x5 picture under a radius-10 kernel of 61 taps, so every tap past the border is reached
    // from every pixel.
    QTest::newRow("smaller than the kernel") << 7 << 5 << Pattern::Edges << 0 << 10;
    QTest::newRow("uniform grey") << 40 << 30 << Pattern::Uniform << 128 << 5;
    QTest::newRow("uniform white") << 40 << 30 << Pattern::Uniform << 255 << 7;
    QTest::newRow("uniform black") << 40 << 30 << Pattern::Uniform << 0 << 3;
    QTest::newRow("hard edges") << 123 << 45 << Pattern::Edges << 0 << 6;
    QTest::newRow("gradient, several threads' worth") << 411 << 333 << Pattern::Gradient << 0 << 5;
    // 1201 pixels wide gives many column blocks for the vector paths, with a remainder that does
    // not fill a whole block.
    QTest::newRow("noise, many column blocks") << 1201 << 97 << Pattern::Noise << 0 << 10;
}

// Each row of the picture is followed by five bytes of padding that must survive untouched.
void TestGaussianBlur::matchesReference() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(Pattern, pattern);
    QFETCH(int, level);
    QFETCH(int, radius);
    const QImage picture = makePicture(width, height, pattern, level);
    // Three bytes per pixel plus five, so for width 37 each row takes 116 bytes and the rows are
    // deliberately not aligned.
    const std::size_t stride = std::size_t(3 * width + 5);
    // The buffer is filled with 0xA5 first so that the padding bytes have a known value that the
    // blur must keep.
    std::vector<std::uint8_t> original(stride * height, 0xA5);
    for (int y = 0; y < height; ++y)
        std::copy_n(picture.constScanLine(y), 3 * width, original.data() + y * stride);

    // The reference works on a copy of the same padded buffer, so any write into the padding shows
    // up as a byte mismatch below.
    std::vector<std::uint8_t> expected = original;
    referenceBlur(expected, width, height, stride, radius);

    for (SimdLevel simd : {SimdLevel::Portable, SimdLevel::Sse2, SimdLevel::Avx2, SimdLevel::Avx512}) {
        // Instruction sets this processor lacks are skipped rather than failed, so the test passes
        // on any machine but only checks what it can run.
        if (!simdLevelSupported(simd))
            continue;
        for (int threads : {1, 2, 3}) {
            // Each combination starts from a fresh copy of the original, so one run's output never
            // feeds the next.
            std::vector<std::uint8_t> pixels = original;
            QVERIFY(
                gaussianBlur(pixels.data(), width, height, std::ptrdiff_t(stride), radius, {simd, threads}));
            // Compares the whole buffer, padding included, and stops at the first differing byte.
            const auto mismatch = std::mismatch(pixels.begin(), pixels.end(), expected.begin());
            if (mismatch.first != pixels.end()) {
                // The offset is split back into row and byte within the row. For stride 116,
                // offset 250 is byte 18 of row 2.
                const std::size_t at = std::size_t(mismatch.first - pixels.begin());
                QFAIL(qPrintable(QStringLiteral("%1, %2 threads: byte %3 of row %4 is %5, expected %6")
                                     .arg(QLatin1String(simdLevelName(simd)))
                                     .arg(threads)
                                     .arg(at % stride)
                                     .arg(at / stride)
                                     .arg(*mismatch.first)
                                     .arg(*mismatch.second)));
            }
        }
    }
}

void TestGaussianBlur::uniformAreaStaysUniformAndAtMostTwoLevelsDarker_data() {
    QTest::addColumn<int>("level");
    // 0 and 255 are the ends of the range, 1 and 254 sit next to them, where losing two levels
    // must clamp at 0 rather than wrap.
    for (int level : {0, 1, 77, 128, 254, 255})
        QTest::addRow("level %d", level) << level;
}

// The float weights sum to one only up to rounding and every pass truncates, so each of the two
// passes may lose one level, never gain one; every pixel sees the same sum, so the area stays even.
void TestGaussianBlur::uniformAreaStaysUniformAndAtMostTwoLevelsDarker() {
    QFETCH(int, level);
    for (int radius = 1; radius <= 10; ++radius) {
        // The picture is rebuilt for each radius, because the blur works in place and would
        // otherwise compound.
        QImage picture = makePicture(64, 48, Pattern::Uniform, level);
        QVERIFY(
            gaussianBlur(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), radius));
        const int result = picture.constScanLine(0)[0];
        // The lower bound is clamped at 0, so for level 0 or 1 any darker result would be a
        // wrap-around, not a loss.
        QVERIFY2(result <= level && result >= std::max(0, level - 2),
                 qPrintable(QStringLiteral("radius %1: %2").arg(radius).arg(result)));
        for (int y = 0; y < picture.height(); ++y) {
            const uchar* row = picture.constScanLine(y);
            // Only the 3 * width pixel bytes are compared; any padding Qt adds to a row is not
            // looked at.
            QVERIFY(std::all_of(row, row + 3 * picture.width(), [&](uchar b) { return b == result; }));
        }
    }
}

QTEST_GUILESS_MAIN(TestGaussianBlur)
#include "tst_gaussianblur.moc"
