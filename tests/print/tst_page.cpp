/*
 * Checks how a Page, a list of named steps, is painted and exported. paintPage draws each step in
 * list order through a PageMapping, which turns design pixels into device units with one factor
 * and sizes fonts by a separate resolution. Most tests paint onto a white RGB32 image and find
 * what was drawn with colour bounding boxes or single pixels. The PDF tests write with
 * writePagePdf and read the file back with the poppler command-line tools, skipping or narrowing
 * checks when a tool is not found on the path. Pure layout rules, such as the print scale, font
 * point sizes and wrapped lines, are checked on values alone.
 */
#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "cover/SpineStrip.h"
#include "cover/TextLayout.h"
#include "print/Page.h"
#include "print/PageExport.h"
#include "support/TestEnvironment.h"

namespace {
// Background of every painted image; pixels that no step touched read back as this colour.
const QColor kPaper = Qt::white;

QImage paint(const Page& page, const PageMapping& mapping, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Filling first means areas no step covers read as white rather than undefined memory.
    image.fill(kPaper);
    QPainter painter(&image);
    paintPage(painter, page, mapping);
    return image;
}

// Only the steps are set; every other Page field keeps its default.
Page pageOf(std::vector<PageStep> steps) {
    Page page;
    page.steps = std::move(steps);
    return page;
}

// The 8 x 8 default only matters as a source; tests stretch it over the rectangles they need.
Picture solid(const QColor& color, QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return Picture::fromImage(image);
}

// Four quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
Picture quadrants(int half) {
    // quadrants(10) gives a 20 x 20 picture with 10 x 10 quadrants.
    QImage image(2 * half, 2 * half, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, half, half, Qt::red);
    painter.fillRect(half, 0, half, half, Qt::green);
    painter.fillRect(0, half, half, half, Qt::blue);
    painter.fillRect(half, half, half, half, Qt::yellow);
    painter.end();
    return Picture::fromImage(image);
}

PageSteps::StretchedPicture stretched(const Picture& picture, const Edges& rect) {
    // Transparency off and the transparent colour left at its default.
    return {picture, rect, false, {}};
}

bool isDark(QRgb pixel) {
    // Grey below 128 counts as ink; red and blue count, green and yellow do not, and anti-aliased
    // edge pixels may fall either way.
    return qGray(pixel) < 128;
}

// The smallest rectangle holding every pixel of `area` that `wanted` accepts.
template <typename Predicate> QRect boxOf(const QImage& image, const QRect& area, Predicate wanted) {
    // Starts null; uniting with a null rectangle yields the other one, and nothing found returns a
    // null QRect equal to QRect().
    QRect box;
    // Clipping the search to the image keeps every pixel() call in bounds.
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (wanted(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect inkBox(const QImage& image, const QRect& area) {
    return boxOf(image, area, isDark);
}

// The tests pass negative heights taken as pixel heights, as in arial(-13) being 13 pixels at 96
// dots per inch.
TextFont arial(int height, qint32 color = Colors::Black) {
    return TextFont{QStringLiteral("Arial"), 10, height, color, 0, 238};
}

QString tool(const char* name) {
    // Empty when the program is not on the path; the tests use that to skip.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Runs a poppler tool; its standard output.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A run longer than 60 seconds or a non-zero exit code gives empty output, which the callers
    // then fail on.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

QImage renderPdf(const QString& pdf, int dpi) {
    const QString prefix = QDir(QDir::tempPath()).filePath(QStringLiteral("rendered"));
    // Removing the old image first keeps a failed run from leaving a stale picture to compare;
    // with no file the returned QImage is null.
    QFile::remove(prefix + QStringLiteral(".png"));
    run(tool("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-singlefile"),
                           QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}
} // namespace

namespace QTest {
// Lets a failing QCOMPARE of two Edges print their coordinates; QTest frees the returned string,
// so it must come from qstrdup.
template <> char* toString(const Edges& e) {
    return qstrdup(
        QStringLiteral("(%1, %2)-(%3, %4)").arg(e.left).arg(e.top).arg(e.right).arg(e.bottom).toLatin1());
}
} // namespace QTest

class TestPage : public QObject {
    Q_OBJECT

private slots:
    void printScale_data();
    void printScale();
    void edgesConvertSeparately();
    void outline_data();
    void outline();
    void stretchedPictureAndTransparency_data();
    void stretchedPictureAndTransparency();
    void pictureWindow_data();
    void pictureWindow();
    void textLineAtItsPointUnclipped();
    void fontsInWholePointsAtTheDeviceResolution();
    void wrappedTextLayout_data();
    void wrappedTextLayout();
    void recordingPlaysScaledIntoItsRectangle();
    void stepsPaintInTheirOrder();
    void pdfMatchesTheImage();
    void pdfKeepsTextsAsText();
    void pdfAsksNotToScale();
};

// The factor is (dpi + correction) / design, a design of 0 counting as 96, and results are
// truncated toward zero: 600 / 96 = 6.25, so 513 gives 3206.25 and then 3206, -1 gives -6.25 and
// then -6, and 100 at correction 3 gives 603 / 96 x 100 = 628.125 and then 628.
void TestPage::printScale_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("correction");
    QTest::addColumn<double>("design");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("device");
    QTest::newRow("600 dpi") << 600 << 0 << 96.0 << 52.0 << 325;
    QTest::newRow("600 dpi, right edge") << 600 << 0 << 96.0 << 513.0 << 3206;
    QTest::newRow("correction 3") << 600 << 3 << 96.0 << 100.0 << 628;
    QTest::newRow("truncated toward zero below zero") << 600 << 0 << 96.0 << -1.0 << -6;
    QTest::newRow("negative correction") << 300 << -12 << 96.0 << 96.0 << 288;
    QTest::newRow("display at 120") << 600 << 0 << 120.0 << 120.0 << 600;
    QTest::newRow("no design resolution: 96") << 600 << 0 << 0.0 << 52.0 << 325;
}

void TestPage::printScale() {
    QFETCH(int, dpi);
    QFETCH(int, correction);
    QFETCH(double, design);
    QFETCH(double, value);
    QFETCH(int, device);
    // The horizontal and vertical resolutions are both dpi here; the vertical one only sizes
    // fonts.
    QCOMPARE(PageMapping::printScale(dpi, dpi, correction, design).PrintScale(value), device);
}

void TestPage::edgesConvertSeparately() {
    // A printer 600 across and 1200 down: one factor from the horizontal resolution for both
    // axes; the vertical one only sizes fonts.
    const PageMapping mapping = PageMapping::printScale(600, 1200, 0, 96);
    // 600 / 96.
    QCOMPARE(mapping.factor(), 6.25);
    QCOMPARE(mapping.fontResolution(), 1200.0);
    // Edges, not sizes: 459 pixels from 52 span 2868 units, though 459 x 6.25 = 2868.75 and a
    // width converted by itself would be truncated to 2868 from another start.
    QCOMPARE(mapping.toDevice(Edges{52, 76, 511, 532}), (Edges{325, 475, 3193, 3325}));
    // 53 becomes 331 and 512 becomes 3200, so the same 459-pixel width spans 2869 units here.
    QCOMPARE(mapping.toDevice(Edges{53, 76, 512, 532}).width(), 2869);
    // Coordinates from a damaged file stay numbers.
    const Edges far = mapping.toDevice(
        Edges::clamped(std::numeric_limits<int>::min(), 0, qint64(std::numeric_limits<int>::max()) + 2, 1));
    QVERIFY(far.left < 0 && far.right > 0 && far.width() > 0);
}

void TestPage::outline_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<QRect>("outer"); // where the outline lies on the image, inclusive
    // Edges 10..30 and 20..40 at one unit per pixel light pixels 10..29 and 20..39, the right and
    // bottom edges exclusive.
    QTest::newRow("one to one") << 1.0 << QRect(QPoint(10, 20), QPoint(29, 39));
    // At 2.5, 10 becomes 25 and 30 becomes 75, so the outline ends at 74.
    QTest::newRow("2.5 units per pixel") << 2.5 << QRect(QPoint(25, 50), QPoint(74, 99));
}

void TestPage::outline() {
    QFETCH(double, factor);
    QFETCH(QRect, outer);
    const Page page = pageOf({{QStringLiteral("frame"), PageSteps::Outline{Edges{10, 20, 30, 40}}}});
    // The factor scales positions; both resolutions stay at 96.
    const QImage image = paint(page, PageMapping(factor, 96, 96), QSize(120, 120));
    // One unit wide on every side, right and bottom exclusive, the interior not filled.
    QCOMPARE(inkBox(image, image.rect()), outer);
    // No ink one pixel inside proves the line is one pixel wide and the interior unfilled.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    QCOMPARE(inkBox(image, inner), QRect());
    // Each pixel of all four sides must be dark, so the outline has no gaps.
    for (int y = outer.top(); y <= outer.bottom(); ++y) {
        QVERIFY(isDark(image.pixel(outer.left(), y)));
        QVERIFY(isDark(image.pixel(outer.right(), y)));
    }
    for (int x = outer.left(); x <= outer.right(); ++x) {
        QVERIFY(isDark(image.pixel(x, outer.top())));
        QVERIFY(isDark(image.pixel(x, outer.bottom())));
    }
}

void TestPage::stretchedPictureAndTransparency_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<QColor>("setColour"); // invalid: none set
    QTest::addColumn<QColor>("shownWhereWhite");
    QTest::addColumn<QColor>("shownWhereBlue");
    // The picture is white with a blue middle; its bottom-left pixel is white.
    QTest::newRow("opaque") << false << QColor() << QColor(Qt::white) << QColor(Qt::blue);
    QTest::newRow("bottom-left colour left out") << true << QColor() << QColor(Qt::red) << QColor(Qt::blue);
    QTest::newRow("set colour left out") << true << QColor(Qt::blue) << QColor(Qt::white) << QColor(Qt::red);
}

void TestPage::stretchedPictureAndTransparency() {
    QFETCH(bool, transparent);
    QFETCH(QColor, setColour);
    QFETCH(QColor, shownWhereWhite);
    QFETCH(QColor, shownWhereBlue);
    // A 10 x 10 white picture with a blue square over pixels 3..6.
    QImage source(10, 10, QImage::Format_RGB32);
    source.fill(Qt::white);
    QPainter(&source).fillRect(3, 3, 4, 4, Qt::blue);
    PageSteps::StretchedPicture picture{Picture::fromImage(source), Edges{20, 20, 120, 120}, transparent, {}};
    if (setColour.isValid())
        picture.transparentColor = setColour.rgb();
    // The red underlay goes first, so a left-out colour shows red through the picture.
    const Page page = pageOf({{QStringLiteral("under"), stretched(solid(Qt::red), Edges{0, 0, 140, 140})},
                              {QStringLiteral("over"), picture}});
    const QImage image = paint(page, PageMapping::identity(), QSize(140, 140));
    QCOMPARE(image.pixelColor(10, 10), QColor(Qt::red)); // outside the picture
    // 100 units over 10 pixels: (25, 25) reads source pixel (0, 0), white; (70, 70) reads (5, 5),
    // blue; (118, 118) reads (9, 9), white again.
    QCOMPARE(image.pixelColor(25, 25), shownWhereWhite); // stretched: 10 units per pixel
    QCOMPARE(image.pixelColor(70, 70), shownWhereBlue);
    QCOMPARE(image.pixelColor(118, 118), shownWhereWhite);
}

void TestPage::pictureWindow_data() {
    QTest::addColumn<QRect>("window"); // in the picture's pixels; the picture is 20 x 20
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QColor>("bottomRight");
    // Pixels 10..20 across and 0..10 down are exactly the green quadrant.
    QTest::newRow("one quadrant") << QRect(10, 0, 10, 10) << QColor(Qt::green) << QColor(Qt::green);
    // Pixels 5..15 cross all four quadrants: red at the top-left corner, yellow at the
    // bottom-right.
    QTest::newRow("the middle") << QRect(5, 5, 10, 10) << QColor(Qt::red) << QColor(Qt::yellow);
    // A window larger than the picture (an own-size picture smaller than its rectangle): white beyond.
    QTest::newRow("beyond the picture") << QRect(-10, -10, 40, 40) << QColor(Qt::white) << QColor(Qt::white);
}

void TestPage::pictureWindow() {
    QFETCH(QRect, window);
    QFETCH(QColor, topLeft);
    QFETCH(QColor, bottomRight);
    // An 80-unit square; with the identity mapping, one unit per image pixel.
    const Edges target{40, 40, 120, 120};
    const Page page =
        pageOf({{QStringLiteral("under"), stretched(solid(Qt::black), Edges{0, 0, 160, 160})},
                {QStringLiteral("window"),
                 PageSteps::PictureWindow{quadrants(10),
                                          Edges{window.left(), window.top(), window.left() + window.width(),
                                                window.top() + window.height()},
                                          target}}});
    const QImage image = paint(page, PageMapping::identity(), QSize(160, 160));
    QCOMPARE(image.pixelColor(41, 41), topLeft);
    QCOMPARE(image.pixelColor(118, 118), bottomRight);
    // The window fills exactly its target, whatever the picture covers.
    QCOMPARE(image.pixelColor(39, 80), QColor(Qt::black));
    QCOMPARE(image.pixelColor(120, 80), QColor(Qt::black));
    QVERIFY(image.pixelColor(80, 80) != QColor(Qt::black));
    if (window.left() < 0) {
        // The picture itself sits in the middle half, its quadrants in place.
        QCOMPARE(image.pixelColor(65, 65), QColor(Qt::red));
        QCOMPARE(image.pixelColor(94, 94), QColor(Qt::yellow));
    }
}

void TestPage::textLineAtItsPointUnclipped() {
    const TextFont font = arial(-20);
    const QString text = QStringLiteral("HHHHHHHHHHHHHHHHHHHH");
    const Page page = pageOf({{QStringLiteral("MTht"), PageSteps::TextLine{text, font, QPoint(30, 40)}}});
    const QImage image = paint(page, PageMapping::identity(), QSize(400, 100));
    const QRect ink = inkBox(image, image.rect());
    const QSize measured = measureTextLine(font, text);
    // The text cell's top-left at the point: the capitals start there and sit inside the cell.
    QVERIFY2(std::abs(ink.left() - 30) <= 2, qPrintable(QString::number(ink.left())));
    // The ink lies within one measured line height below the point.
    QVERIFY(ink.top() >= 40 && ink.bottom() < 40 + measured.height());
    // Measured and drawn widths agree, however far the text runs.
    QVERIFY(std::abs(ink.right() + 1 - (30 + measured.width())) <= 3);
}

void TestPage::fontsInWholePointsAtTheDeviceResolution() {
    // 13 pixels at 96 are 10 points, 15 pixels 11 points; halves go away from zero.
    QCOMPARE(wholePointSize(arial(-13), 96), 10);
    QCOMPARE(wholePointSize(arial(-15), 96), 11);
    // 14 gives exactly 10.5, which rounds up to 11.
    QCOMPARE(wholePointSize(arial(-14), 96), 11); // 10.5
    // 1 gives 0.75, which rounds to 1 instead of vanishing.
    QCOMPARE(wholePointSize(arial(-1), 96), 1);
    // 10 points x 600 / 72 = 83.3, so 83 pixels; at 1200 it is 166.7, so 167.
    QCOMPARE(deviceFont(arial(-13), 96, 600).pixelSize(), 83); // 10 points at 600 dpi
    QCOMPARE(deviceFont(arial(-13), 96, 1200).pixelSize(), 167);

    // The glyphs follow the font resolution, not the position factor.
    const auto capitalHeight = [](const PageMapping& mapping) {
        const Page page = pageOf(
            {{QStringLiteral("t"), PageSteps::TextLine{QStringLiteral("H"), arial(-15), QPoint(2, 2)}}});
        const QImage image = paint(page, mapping, QSize(200, 200));
        return inkBox(image, image.rect()).height();
    };
    const int atScreen = capitalHeight(PageMapping(1.0, 96, 96));
    // Only the second constructor argument is doubled, and the capital grows about twofold with
    // it.
    const int atDouble = capitalHeight(PageMapping(1.0, 192, 96));
    const int scaledPositions = capitalHeight(PageMapping(3.0, 96, 96));
    QVERIFY(atScreen >= 9);
    QVERIFY2(std::abs(atDouble - 2 * atScreen) <= 2,
             qPrintable(QStringLiteral("%1 %2").arg(atScreen).arg(atDouble)));
    // Tripling the factor moves the text but leaves its glyph height as it was.
    QCOMPARE(scaledPositions, atScreen);
}

void TestPage::wrappedTextLayout_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("widthInWords"); // the box fits this many of the words "Wort"
    QTest::addColumn<QStringList>("shown");
    const QString w = QStringLiteral("Wort");
    // Lines that already fit stay as given, whatever the alignment.
    QTest::newRow("short lines stay")
        << QStringList{w, w + w} << int(Alignment::Right) << 3 << QStringList{w, w + w};
    QTest::newRow("empty middle line")
        << QStringList{w, QString(), w} << int(Alignment::Left) << 3 << QStringList{w, QString(), w};
    // An empty middle line keeps its place, but a trailing empty line produces none.
    QTest::newRow("empty last line dropped")
        << QStringList{w, QString()} << int(Alignment::Left) << 3 << QStringList{w};
    // With room for two words, four words break into two lines of two.
    QTest::newRow("broken between words")
        << QStringList{QStringLiteral("Wort Wort Wort Wort")} << int(Alignment::Center) << 2
        << QStringList{QStringLiteral("Wort Wort"), QStringLiteral("Wort Wort")};
    QTest::newRow("blanks at the break dropped")
        << QStringList{QStringLiteral("Wort   Wort")} << int(Alignment::Left) << 1 << QStringList{w, w};
    // A word wider than the box is split inside it: room for two words of four letters takes eight
    // letters.
    QTest::newRow("a long word broken inside")
        << QStringList{w + w + w} << int(Alignment::Left) << 2 << QStringList{w + w, w};
}

void TestPage::wrappedTextLayout() {
    QFETCH(QStringList, lines);
    QFETCH(int, alignment);
    QFETCH(int, widthInWords);
    QFETCH(QStringList, shown);
    const TextFont font = arial(-13);
    const LineMeasure measure(font);
    const QString words = QStringList(widthInWords, QStringLiteral("Wort")).join(QLatin1Char(' '));
    // Two pixels of slack fit exactly this many words but not one more.
    const int width = measure.width(words) + 2;
    // The box is only 10 high, so later lines run below its bottom.
    const PageSteps::WrappedText text{lines, font, Alignment(alignment), Edges{100, 200, 100 + width, 210}};
    const std::vector<PlacedLine> placed = layOutWrappedText(text);
    QStringList texts;
    for (const PlacedLine& line : placed)
        texts << line.text;
    QCOMPARE(texts, shown);
    // The first line's top at the box's top, each further line one measured line height lower,
    // also below the box's bottom.
    for (size_t i = 0; i < placed.size(); ++i) {
        QCOMPARE(placed[i].origin.y(), 200 + int(i) * measure.lineHeight());
        // Each line is placed by its own measured width, so lines of one text can start at
        // different x.
        QCOMPARE(placed[i].origin.x(),
                 alignedTextLeft(100, width, measure.width(placed[i].text), Alignment(alignment)));
    }
}

void TestPage::recordingPlaysScaledIntoItsRectangle() {
    // A frame 10 x 20: its left half red, a blue bar across its bottom quarter.
    const auto draw = [](QPainter& painter, const QRect& frame) {
        QCOMPARE(frame, QRect(0, 0, 10, 20));
        painter.fillRect(0, 0, 5, 20, Qt::red);
        painter.fillRect(0, 15, 10, 5, Qt::blue);
    };
    // The drawing callback gets a frame at the origin sized by the edges: 20 - 10 = 10 wide, 50 -
    // 30 = 20 high.
    const PageSteps::Recording recording = recordDrawing(Edges{10, 30, 20, 50}, draw);
    QCOMPARE(recording.frame, QSize(10, 20));
    const Page page = pageOf({{QStringLiteral("CDL"), recording}});
    // At factor 4 the recording fills 40..80 across and 120..200 down.
    const QImage image = paint(page, PageMapping(4.0, 96, 96), QSize(100, 220));
    // (40, 120)-(80, 200) on the image.
    QCOMPARE(image.pixelColor(41, 121), QColor(Qt::red));
    // The red half ends at 60, so 58 is red and 62 is paper.
    QCOMPARE(image.pixelColor(58, 170), QColor(Qt::red));
    QCOMPARE(image.pixelColor(62, 170), kPaper);
    QCOMPARE(image.pixelColor(78, 182), QColor(Qt::blue));
    // The bottom quarter, rows 15..20, becomes 180..200; 199 is still blue and 201 is paper.
    QCOMPARE(image.pixelColor(78, 199), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(78, 201), kPaper);
    QCOMPARE(image.pixelColor(39, 150), kPaper);
}

void TestPage::stepsPaintInTheirOrder() {
    // A later step covers an earlier one: the order of the list, nothing else.
    const PageStep green{QStringLiteral("a"), stretched(solid(Qt::green), Edges{0, 0, 50, 50})};
    const PageStep blue{QStringLiteral("b"), stretched(solid(Qt::blue), Edges{25, 25, 75, 75})};
    // The squares overlap at (30, 30); whichever step comes later shows there.
    QCOMPARE(paint(pageOf({green, blue}), PageMapping::identity(), QSize(80, 80)).pixelColor(30, 30),
             QColor(Qt::blue));
    QCOMPARE(paint(pageOf({blue, green}), PageMapping::identity(), QSize(80, 80)).pixelColor(30, 30),
             QColor(Qt::green));
}

void TestPage::pdfMatchesTheImage() {
    if (tool("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    // At 96 dots per inch one unit is one pixel of the rendering: outlines and pictures land on
    // the same pixels in the PDF as on an image.
    Page page =
        pageOf({{QStringLiteral("pic"), stretched(quadrants(40), Edges{100, 100, 180, 160})},
                {QStringLiteral("frame"), PageSteps::Outline{Edges{95, 95, 186, 166}}},
                {QStringLiteral("win"),
                 PageSteps::PictureWindow{quadrants(4), Edges{4, 0, 8, 4}, Edges{300, 100, 340, 140}}},
                {QStringLiteral("CDL"),
                 recordDrawing(Edges{400, 100, 424, 200},
                               [](QPainter& p, const QRect& frame) { p.fillRect(frame, Qt::blue); })}});
    const PageMapping mapping(1.0, 96, 96);
    const QString pdf = QDir::temp().filePath(QStringLiteral("page.pdf"));
    QString error;
    // The resolution argument of 96 makes one unit one rendered pixel.
    QVERIFY2(writePagePdf(page, mapping, 96, pdf, &error), qPrintable(error));
    const QImage rendered = renderPdf(pdf, 96);
    QVERIFY(!rendered.isNull());
    // Painting at the rendered size puts both images on the same canvas.
    const QImage painted = paint(page, mapping, rendered.size());
    QCOMPARE(inkBox(rendered, QRect(0, 0, 250, 250)), inkBox(painted, QRect(0, 0, 250, 250)));
    // The outline's edges are 95..186 and 95..166, exclusive, so ink ends at 185 and 165; the
    // picture inside adds no ink beyond it.
    QCOMPARE(inkBox(rendered, QRect(0, 0, 250, 250)), QRect(QPoint(95, 95), QPoint(185, 165)));
    const auto isGreen = [](QRgb p) { return qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60; };
    // The window takes pixels 4..8 of the 8-pixel picture, its green quadrant, so the whole
    // 300..340 target should be green.
    const QRect green = boxOf(rendered, QRect(280, 80, 80, 80), isGreen);
    QVERIFY2((green.topLeft() - QPoint(300, 100)).manhattanLength() <= 1 &&
                 (green.bottomRight() - QPoint(339, 139)).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(green.x())
                            .arg(green.y())
                            .arg(green.width())
                            .arg(green.height())));
    // A recording fills its rectangle on the PDF as on the image, whatever the PDF's resolution.
    const auto isBlue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; };
    QCOMPARE(boxOf(rendered, QRect(380, 80, 80, 160), isBlue), QRect(400, 100, 24, 100));
    const auto isRed = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    // The 80-pixel picture stretched over 80 units puts its red quadrant on columns 100..139.
    const QRect red = boxOf(rendered, QRect(90, 90, 100, 80), isRed);
    QVERIFY2(std::abs(red.left() - 100) <= 1 && std::abs(red.right() - 139) <= 1,
             qPrintable(QString::number(red.right())));
}

void TestPage::pdfKeepsTextsAsText() {
    if (tool("pdftotext").isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Accented Czech letters check that extracted text keeps its characters through the font's
    // Unicode mapping.
    const QString line = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    const QString rotated = QStringLiteral("Šťastný název");
    SpineStripLook look;
    look.gradientShown = true;
    look.startColor = QColor(255, 210, 210);
    look.endColor = Qt::lightGray;
    look.text = rotated;
    look.font = TextFont{QStringLiteral("Arial"), 11, -15, Colors::Black, StyleBold, 238};
    Page page = pageOf(
        {{QStringLiteral("MTht"), PageSteps::TextLine{line, arial(-13), QPoint(50, 50)}},
         {QStringLiteral("CDL"), recordDrawing(Edges{50, 100, 74, 545}, [&](QPainter& p, const QRect& f) {
              drawSpineStrip(p, f, look);
          })}});
    const QString pdf = QDir::temp().filePath(QStringLiteral("text.pdf"));
    QString error;
    // printScale(600, 600, 0, 96) gives 6.25 units per pixel on a 600 dots-per-inch page.
    QVERIFY2(writePagePdf(page, PageMapping::printScale(600, 600, 0, 96), 600, pdf, &error),
             qPrintable(error));
    const QString text = QString::fromUtf8(run(tool("pdftotext"), {pdf, QStringLiteral("-")}));
    // At 600 dots per inch the strip still spans its 24 x 445 pixels: 150 x 2781 units.
    if (!tool("pdftoppm").isEmpty()) {
        // Rendered at 96 dots per inch, units map back to pixels, so the strip should measure 24 x
        // 445 again at (50, 100).
        const QImage rendered = renderPdf(pdf, 96);
        // Anything not near white counts: the gradient starts from a light pink and ends light
        // grey.
        const QRect strip = boxOf(rendered, QRect(0, 80, 200, 600), [](QRgb p) { return qGray(p) < 250; });
        QVERIFY2(std::abs(strip.left() - 50) <= 1 && std::abs(strip.width() - 24) <= 1 &&
                     std::abs(strip.top() - 100) <= 1 && std::abs(strip.height() - 445) <= 2,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(strip.x())
                                .arg(strip.y())
                                .arg(strip.width())
                                .arg(strip.height())));
    }
    QVERIFY2(text.contains(line), qPrintable(text));
    // The recorded strip keeps its title as text, not as a picture of it.
    QVERIFY2(text.contains(rotated), qPrintable(text));
    if (!tool("pdffonts").isEmpty()) {
        const QStringList fonts =
            QString::fromUtf8(run(tool("pdffonts"), {pdf})).split(QLatin1Char('\n')).mid(2);
        // At least one listed font, so the loop below checks something.
        QVERIFY(!fonts.filter(QStringLiteral(" ")).isEmpty());
        for (const QString& font : fonts) {
            if (font.trimmed().isEmpty())
                continue;
            // Columns end with: emb sub uni object ID.
            const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 5, qPrintable(font));
            QCOMPARE(columns[columns.size() - 5], QStringLiteral("yes")); // embedded
            QCOMPARE(columns[columns.size() - 3], QStringLiteral("yes")); // Unicode mapping
        }
    }
}

void TestPage::pdfAsksNotToScale() {
    const QString pdf = QDir::temp().filePath(QStringLiteral("scaling.pdf"));
    QString error;
    Page page = pageOf({{QStringLiteral("frame"), PageSteps::Outline{Edges{10, 10, 20, 20}}}});
    page.size = QPageSize(QPageSize::A4);
    QVERIFY2(writePagePdf(page, PageMapping::identity(), 96, pdf, &error), qPrintable(error));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The viewer preference sits in the file as plain bytes.
    QVERIFY(bytes.contains("/PrintScaling /None"));
    if (!tool("pdfinfo").isEmpty()) {
        const QString info = QString::fromUtf8(run(tool("pdfinfo"), {pdf}));
        // The update keeps the file readable, and its page A4.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    }
    // Not a PDF, or one without a findable catalogue: nothing to update.
    QVERIFY(withoutPrintScaling("not a pdf").isEmpty());
    QVERIFY(withoutPrintScaling(bytes).isEmpty()); // already asks

    // A file that cannot be written is told.
    QVERIFY(
        !writePagePdf(page, PageMapping::identity(), 96, QStringLiteral("/nonexistent/dir/x.pdf"), &error));
    QVERIFY(error.contains(QStringLiteral("x.pdf")));
}

RAVELUND_TEST_MAIN(TestPage)
#include "tst_page.moc"
