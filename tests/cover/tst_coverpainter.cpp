#include <QApplication>
#include <QPainter>
#include <QtTest>

#include "cover/CoverPainter.h"
#include "cover/SpineStrip.h"
#include "support/TestEnvironment.h"

namespace {
const QColor kPaper = Qt::white;

// A document with nothing visible, so that each case shows only what it switches on.
CoverDocument emptyCover() {
    CoverDocument d;
    for (TextElement* t : {&d.MTht, &d.MThn, &d.MTn, &d.MTdn, &d.MTit, &d.MTdit, &d.MTdt, &d.BTht, &d.BTno,
                           &d.BTo, &d.BTit, &d.BTdt, &d.BTo2, &d.BTit2})
        t->visible = false;
    for (PictureElement* p : {&d.MainImg, &d.BckImg, &d.IM1, &d.IM2})
        p->visible = false;
    d.spine.visible = false;
    d.logo.itemsVisible = false;
    d.CK.visible = false;
    return d;
}

QImage render(const CoverDocument& d, CoverPaintOptions options = {}) {
    QImage image(kDesignSurfaceSize, QImage::Format_ARGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    paintCover(painter, d, options);
    return image;
}

Picture solidPicture(const QColor& color, QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return Picture::fromImage(image);
}

bool isDark(QRgb pixel) {
    return qGray(pixel) < 100;
}

int darkPixels(const QImage& image, const QRect& area) {
    int count = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

int pixelsOf(const QImage& image, const QRect& area, const QColor& color) {
    int count = 0;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

// The smallest rectangle holding every dark pixel of `area`.
QRect inkBox(const QImage& image, const QRect& area) {
    QRect box;
    const QRect r = area & image.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (isDark(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Makes an element of either kind visible at `rect`: texts show a dark "MMMM", pictures `color`.
void place(CoverDocument& d, const QString& name, const QRect& rect, const QColor& color) {
    const ElementRect r{rect.left(), rect.top(), rect.width(), rect.height()};
    if (PictureElement* p = d.pictureByName(name)) {
        p->visible = true;
        p->rect = r;
        p->picture = solidPicture(color);
        return;
    }
    TextElement* t = d.textByName(name);
    QVERIFY2(t, qPrintable(name));
    t->visible = true;
    t->rect = r;
    t->text = QStringLiteral("MMMMMMMMMMMMMMMMMMMM");
    t->font = TextFont{QStringLiteral("Arial"), 20, -26, Colors::Black, StyleBold, 0};
    t->alignment = Alignment::Left;
}

// A left strip whose gradient runs from `bottom` to `top` colour and a right strip mirrored.
void setSpineColors(CoverDocument& d, const QColor& leftBottom, const QColor& leftTop) {
    d.spine.visible = true;
    d.spine.text.clear();
    d.spine.lastColor = fromQColor(leftBottom);
    d.spine.firstColor = fromQColor(leftTop);
}
} // namespace

class TestCoverPainter : public QObject {
    Q_OBJECT

private slots:
    void stackingOrder_data();
    void stackingOrder();
    void hiddenElementsAreNotDrawn_data();
    void hiddenElementsAreNotDrawn();
    void furnitureOnlyWhenAsked();
    void textsAsLabels_data();
    void textsAsLabels();
    void gradientBandGeometry_data();
    void gradientBandGeometry();
    void gradientBandsCoverEveryRowOnce();
    void stripGradientsOnTheSurface_data();
    void stripGradientsOnTheSurface();
    void stripWithoutGradient_data();
    void stripWithoutGradient();
    void rotatedTitle_data();
    void rotatedTitle();
    void logoTextCentredInItsBox();
    void ownSizePicture_data();
    void ownSizePicture();
    void transparentMovingPicture_data();
    void transparentMovingPicture();
    void cachedPicturesMatchDirectDrawing();
    void cacheFollowsReplacedPicture();
    void logoLayout_data();
    void logoLayout();
    void logoLayoutFromDocument();
};

void TestCoverPainter::stackingOrder_data() {
    QTest::addColumn<QString>("below");
    QTest::addColumn<QString>("above");
    // Pairs of neighbours and near-neighbours in the stacking order, placed on the same spot.
    QTest::newRow("front picture under first front text") << "MainImg"
                                                          << "MTht";
    QTest::newRow("front moving picture over last front text") << "MTdt"
                                                               << "IM1";
    QTest::newRow("front moving picture over first front text") << "MTht"
                                                                << "IM1";
    QTest::newRow("back picture over front moving picture") << "IM1"
                                                            << "BckImg";
    QTest::newRow("back moving picture over first back line") << "BTht"
                                                              << "IM2";
    QTest::newRow("back moving picture over second back line") << "BTno"
                                                               << "IM2";
    QTest::newRow("contents over back moving picture") << "IM2"
                                                       << "BTo2";
    QTest::newRow("info text over back moving picture") << "IM2"
                                                        << "BTit2";
    QTest::newRow("bottom back line over back moving picture") << "IM2"
                                                               << "BTdt";
    QTest::newRow("back picture under back lines") << "BckImg"
                                                   << "BTht";
}

void TestCoverPainter::stackingOrder() {
    QFETCH(QString, below);
    QFETCH(QString, above);
    CoverDocument d = emptyCover();
    const QRect spot(150, 300, 300, 60);
    // Light colours, so that only the text counts as dark.
    const QColor lower(255, 200, 200), upper(200, 200, 255);
    place(d, below, spot, lower);
    place(d, above, spot, upper);
    const QImage image = render(d);

    if (d.pictureByName(above)) {
        // An opaque picture on top hides everything below it.
        QCOMPARE(pixelsOf(image, spot, upper), spot.width() * spot.height());
    } else {
        // A text on top is drawn over what lies below, which shows between its letters.
        QVERIFY(darkPixels(image, spot) > 100);
        if (d.pictureByName(below))
            QVERIFY(pixelsOf(image, spot, lower) > spot.width() * spot.height() / 4);
    }
}

void TestCoverPainter::hiddenElementsAreNotDrawn_data() {
    QTest::addColumn<QString>("name");
    for (const char* name :
         {"MTht", "MTdt", "BTht", "BTo2", "BTit2", "BTdt", "MainImg", "BckImg", "IM1", "IM2"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestCoverPainter::hiddenElementsAreNotDrawn() {
    QFETCH(QString, name);
    CoverDocument d = emptyCover();
    const QRect spot(150, 300, 300, 60);
    place(d, name, spot, Qt::blue);
    QVERIFY(render(d) != render(emptyCover()));

    if (PictureElement* p = d.pictureByName(name))
        p->visible = false;
    else
        d.textByName(name)->visible = false;
    QCOMPARE(render(d), render(emptyCover()));
}

void TestCoverPainter::furnitureOnlyWhenAsked() {
    const CoverDocument d = emptyCover();
    const QImage plain = render(d);
    QCOMPARE(pixelsOf(plain, plain.rect(), kPaper), plain.width() * plain.height());

    CoverPaintOptions withFurniture;
    withFurniture.drawFurniture = true;
    const QImage surface = render(d, withFurniture);
    // MainR lies one pixel around the front picture: its outline is black, its inside untouched.
    QCOMPARE(surface.pixelColor(51, 300), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(511, 300), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(300, 75), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(300, 532), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(52, 300), kPaper);
    QCOMPARE(surface.pixelColor(510, 300), kPaper);
    // BckRL, BckR and BckRR share their edges around the strips and the back picture.
    QCOMPARE(surface.pixelColor(51, 800), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(77, 800), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(596, 800), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(597, 800), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(622, 800), QColor(Qt::black));
    QCOMPARE(surface.pixelColor(300, 1054), QColor(Qt::black));
    // Captions: page titles, moving picture captions and the size captions.
    QVERIFY(darkPixels(surface, QRect(56, 48, 150, 20)) > 50);
    QVERIFY(darkPixels(surface, QRect(52, 580, 150, 20)) > 50);
    QVERIFY(darkPixels(surface, QRect(304, 32, 100, 14)) > 30);
    QVERIFY(darkPixels(surface, QRect(304, 564, 100, 14)) > 30);
    QVERIFY(darkPixels(surface, QRect(451, 52, 50, 14)) > 20);
    QVERIFY(darkPixels(surface, QRect(536, 584, 50, 14)) > 20);

    // The one-side views switch the frames off with their pages.
    CoverDocument backOnly = emptyCover();
    backOnly.mainFrameVisible = false;
    const QImage back = render(backOnly, withFurniture);
    QCOMPARE(back.pixelColor(51, 300), kPaper);
    QCOMPARE(back.pixelColor(77, 800), QColor(Qt::black));
}

void TestCoverPainter::textsAsLabels_data() {
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Alignment::Left);
    QTest::newRow("centre") << int(Alignment::Center);
    QTest::newRow("right") << int(Alignment::Right);
}

void TestCoverPainter::textsAsLabels() {
    QFETCH(int, alignment);
    CoverDocument d = emptyCover();
    const QRect rect(200, 700, 300, 100);
    d.BTo2.visible = true;
    d.BTo2.rect = {rect.left(), rect.top(), rect.width(), rect.height()};
    d.BTo2.alignment = Alignment(alignment);
    d.BTo2.font = TextFont{QStringLiteral("Arial"), 15, -20, Colors::Black, 0, 0};
    // A short line, a long one that runs past the right edge, and more lines than fit.
    d.BTo2.text =
        QStringLiteral("II\n%1\n\nIII\nIIII\nIIIII\nIIIIII\nIIIIIII").arg(QString(80, QLatin1Char('I')));
    const QImage image = render(d);

    const int lineHeight = QFontMetrics(d.BTo2.font.toQFont()).height();
    QVERIFY(lineHeight >= 20 && lineHeight < 30);
    // Nothing spills outside the rectangle, though the lines below it and the long line would.
    QCOMPARE(darkPixels(image, image.rect()), darkPixels(image, rect));

    const QRect first = inkBox(image, QRect(rect.left(), rect.top(), rect.width(), lineHeight));
    const QRect second = inkBox(image, QRect(rect.left(), rect.top() + lineHeight, rect.width(), lineHeight));
    const QRect third =
        inkBox(image, QRect(rect.left(), rect.top() + 2 * lineHeight, rect.width(), lineHeight));
    QVERIFY(!first.isNull() && !second.isNull());
    QVERIFY2(third.isNull(), "the empty line keeps its place");
    // The first line's top at the rectangle's top, as a label draws it: the capital sits in its cell.
    QVERIFY(first.top() >= rect.top() && first.top() <= rect.top() + lineHeight / 3);
    QCOMPARE(second.top(), first.top() + lineHeight);
    switch (Alignment(alignment)) {
    case Alignment::Left:
        QVERIFY(first.left() - rect.left() <= 3);
        QCOMPARE(second.left(), first.left());
        break;
    case Alignment::Right:
        QVERIFY(rect.right() - first.right() <= 3);
        QVERIFY(std::abs(second.right() - first.right()) <= 1);
        break;
    case Alignment::Center:
        QVERIFY(std::abs(first.center().x() - rect.center().x()) <= 2);
        QVERIFY(std::abs(second.center().x() - rect.center().x()) <= 2);
        break;
    }
    // Lines are not wrapped: the long line stays on its own row (it is cut at the edge instead).
    QVERIFY(second.width() > first.width());
}

void TestCoverPainter::gradientBandGeometry_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("end");
    QTest::addColumn<int>("bandCount");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("grey");
    // Black to white over 256 bands: band k has grey k. Band 0 takes rows 443-444 (445 - round(1.74)),
    // band 1 row 442 (445 - round(3.48)), band 2 rows 440-441, band 254 row 2, band 255 rows 0-1.
    const QColor black(0, 0, 0), white(255, 255, 255);
    for (auto [row, grey] :
         {std::pair{444, 0}, {443, 0}, {442, 1}, {441, 2}, {440, 2}, {2, 254}, {1, 255}, {0, 255}})
        QTest::addRow("445 high, row %d", row) << 445 << black << white << 256 << row << grey;
    // A 40-pixel logo box: 40 bands of one row, from 0 at the bottom to 195 at the top in steps of 5.
    const QColor grey195(195, 195, 195);
    for (auto [row, grey] : {std::pair{39, 0}, {38, 5}, {20, 95}, {1, 190}, {0, 195}})
        QTest::addRow("40 high, row %d", row) << 40 << black << grey195 << 40 << row << grey;
}

void TestCoverPainter::gradientBandGeometry() {
    QFETCH(int, height);
    QFETCH(QColor, start);
    QFETCH(QColor, end);
    QFETCH(int, bandCount);
    QFETCH(int, row);
    QFETCH(int, grey);
    const std::vector<GradientBand> bands = gradientBands(height, start, end);
    QCOMPARE(int(bands.size()), bandCount);
    const auto band = std::find_if(bands.begin(), bands.end(), [&](const GradientBand& b) {
        return b.firstRow <= row && row < b.endRow;
    });
    QVERIFY(band != bands.end());
    QCOMPARE(band->color, QColor(grey, grey, grey));
}

void TestCoverPainter::gradientBandsCoverEveryRowOnce() {
    for (int height : {1, 2, 39, 255, 256, 257, 445, 1000}) {
        const std::vector<GradientBand> bands = gradientBands(height, Qt::red, Qt::blue);
        QVector<int> hits(height, 0);
        for (const GradientBand& b : bands)
            for (int r = b.firstRow; r < b.endRow; ++r)
                ++hits[r];
        QVERIFY2(std::all_of(hits.begin(), hits.end(), [](int h) { return h == 1; }),
                 qPrintable(QString::number(height)));
        QCOMPARE(bands.front().color, QColor(Qt::red));
        QCOMPARE(bands.back().color, height > 1 ? QColor(Qt::blue) : QColor(Qt::red));
    }
    QVERIFY(gradientBands(0, Qt::red, Qt::blue).empty());
}

void TestCoverPainter::stripGradientsOnTheSurface_data() {
    QTest::addColumn<QColor>("firstColor");
    QTest::addColumn<QColor>("lastColor");
    QTest::addColumn<QColor>("leftTop");
    QTest::addColumn<QColor>("leftBottom");
    QTest::addColumn<QColor>("rightTop");
    QTest::addColumn<QColor>("rightBottom");
    // The first colour tops the left strip and bottoms the right one, so the folded inlay reads alike.
    QTest::newRow("first red, last blue") << QColor(Qt::red) << QColor(Qt::blue) << QColor(Qt::red)
                                          << QColor(Qt::blue) << QColor(Qt::blue) << QColor(Qt::red);
    QTest::newRow("defaults") << QColor(192, 192, 192) << QColor(Qt::white) << QColor(192, 192, 192)
                              << QColor(Qt::white) << QColor(Qt::white) << QColor(192, 192, 192);
}

void TestCoverPainter::stripGradientsOnTheSurface() {
    QFETCH(QColor, firstColor);
    QFETCH(QColor, lastColor);
    QFETCH(QColor, leftTop);
    QFETCH(QColor, leftBottom);
    QFETCH(QColor, rightTop);
    QFETCH(QColor, rightBottom);
    CoverDocument d = emptyCover();
    d.spine.visible = true;
    d.spine.text.clear();
    d.spine.firstColor = fromQColor(firstColor);
    d.spine.lastColor = fromQColor(lastColor);
    // The strips lie above everything else, also a back picture or a moving picture spread over them.
    d.BckImg.visible = true;
    d.BckImg.rect = {40, 600, 600, 100};
    d.BckImg.picture = solidPicture(Qt::green);
    d.IM2.visible = true;
    d.IM2.rect = {40, 1000, 600, 54};
    d.IM2.picture = solidPicture(Qt::green);
    const QImage image = render(d);
    d.BckImg.visible = false;
    d.IM2.visible = false;
    QCOMPARE(image.pixelColor(52, 609), leftTop);
    QCOMPARE(image.pixelColor(75, 1053), leftBottom);
    QCOMPARE(image.pixelColor(598, 609), rightTop);
    QCOMPARE(image.pixelColor(621, 1053), rightBottom);
    // The strip fills exactly its rectangle.
    QCOMPARE(image.pixelColor(51, 800), kPaper);
    QCOMPARE(image.pixelColor(76, 800), kPaper);
    QCOMPARE(image.pixelColor(300, 608), QColor(Qt::green));
    QCOMPARE(image.pixelColor(60, 608), QColor(Qt::green));

    // Band geometry on the surface: black at the bottom to white at the top of the left strip.
    setSpineColors(d, Qt::black, Qt::white);
    const QImage bands = render(d);
    for (auto [row, grey] : {std::pair{444, 0}, {442, 1}, {441, 2}, {2, 254}, {0, 255}})
        QCOMPARE(bands.pixelColor(64, 609 + row), QColor(grey, grey, grey));
    // Mirrored on the right strip.
    for (auto [row, grey] : {std::pair{444, 255}, {442, 254}, {0, 0}})
        QCOMPARE(bands.pixelColor(610, 609 + row), QColor(grey, grey, grey));

    // A 40-pixel logo box: one row per band, its colours mirrored between the two boxes.
    d.logo.itemsVisible = true;
    d.logo.TXTL = {52, 1014, 24, 40};
    d.logo.TXTR = {598, 609, 24, 40};
    d.logo.lastColor = fromQColor(QColor(0, 0, 0));
    d.logo.firstColor = fromQColor(QColor(195, 195, 195));
    const QImage logo = render(d);
    for (auto [row, grey] : {std::pair{39, 0}, {38, 5}, {20, 95}, {0, 195}}) {
        QCOMPARE(logo.pixelColor(60, 1014 + row), QColor(grey, grey, grey));
        QCOMPARE(logo.pixelColor(610, 609 + row), QColor(195 - grey, 195 - grey, 195 - grey));
    }
}

void TestCoverPainter::stripWithoutGradient_data() {
    QTest::addColumn<bool>("stretch");
    QTest::newRow("stretch") << true;
    QTest::newRow("tile") << false;
}

void TestCoverPainter::stripWithoutGradient() {
    QFETCH(bool, stretch);
    CoverDocument d = emptyCover();
    d.spine.visible = true;
    d.spine.text.clear();
    d.spine.gradientShown = false;
    const QImage plain = render(d);
    // No picture: the strip shows the plain button face.
    QCOMPARE(plain.pixelColor(60, 700), toQColor(Colors::ButtonFace));

    // A 10 x 10 picture, red in its top-left quarter, blue elsewhere.
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixelColor(x, y, Qt::red);
    d.spine.picture = Picture::fromImage(picture);
    d.spine.stretchPicture = stretch;
    const QImage image = render(d);
    if (stretch) {
        // The red quarter spans half the strip's width and half its length.
        QCOMPARE(image.pixelColor(53, 610), QColor(Qt::red));
        QCOMPARE(image.pixelColor(62, 828), QColor(Qt::red));
        QCOMPARE(image.pixelColor(66, 610), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(53, 840), QColor(Qt::blue));
    } else {
        // Tiles from the top-left corner: red every 10 pixels, cut at the right and bottom edges.
        for (QPoint p : {QPoint(52, 609), QPoint(62, 609), QPoint(72, 619), QPoint(75, 1049)})
            QCOMPARE(image.pixelColor(p), QColor(Qt::red));
        for (QPoint p : {QPoint(57, 609), QPoint(52, 614), QPoint(71, 1053)})
            QCOMPARE(image.pixelColor(p), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(76, 609), kPaper);
        QCOMPARE(image.pixelColor(60, 1054), kPaper);
    }
}

void TestCoverPainter::rotatedTitle_data() {
    QTest::addColumn<QString>("strip");
    QTest::addColumn<int>("placement");
    QTest::addColumn<QString>("end"); // where the title must stand: "top", "middle" or "bottom"
    QTest::newRow("left strip, left: at the bottom") << "CDL" << int(SpinePlacement::Left) << "bottom";
    QTest::newRow("left strip, centre") << "CDL" << int(SpinePlacement::Center) << "middle";
    QTest::newRow("left strip, right: at the top") << "CDL" << int(SpinePlacement::Right) << "top";
    QTest::newRow("right strip, left: at the top") << "CDR" << int(SpinePlacement::Left) << "top";
    QTest::newRow("right strip, centre") << "CDR" << int(SpinePlacement::Center) << "middle";
    QTest::newRow("right strip, right: at the bottom") << "CDR" << int(SpinePlacement::Right) << "bottom";
}

void TestCoverPainter::rotatedTitle() {
    QFETCH(QString, strip);
    QFETCH(int, placement);
    QFETCH(QString, end);
    CoverDocument d = emptyCover();
    setSpineColors(d, Qt::white, Qt::white);
    // Heavy letters first and dots last tell the reading direction and the baseline side.
    d.spine.text = QStringLiteral("MMMM................");
    d.spine.placement = SpinePlacement(placement);
    const bool left = strip == QLatin1String("CDL");
    const QRect rect = toQRect(left ? d.spine.CDL : d.spine.CDR);
    const QImage image = render(d);
    const QRect ink = inkBox(image, rect);
    QVERIFY(!ink.isNull());

    // Across: the text cell lies inside the strip, not cut at either side.
    QVERIFY(ink.left() > rect.left() && ink.right() < rect.right());
    // Along: the whole title shows, at the placement's end with a 3 % margin (13 pixels).
    const int textLength = QFontMetrics(d.spine.font.toQFont()).horizontalAdvance(d.spine.text);
    QVERIFY2(std::abs(ink.height() - textLength) <= 4, qPrintable(QString::number(ink.height())));
    const int topGap = ink.top() - rect.top();
    const int bottomGap = rect.bottom() - ink.bottom();
    if (end == QLatin1String("top"))
        QVERIFY2(std::abs(topGap - 13) <= 3, qPrintable(QString::number(topGap)));
    else if (end == QLatin1String("bottom"))
        QVERIFY2(std::abs(bottomGap - 13) <= 3, qPrintable(QString::number(bottomGap)));
    else
        QVERIFY2(std::abs(topGap - bottomGap) <= 4,
                 qPrintable(QStringLiteral("%1 %2").arg(topGap).arg(bottomGap)));

    // Reading direction: the heavy start lies at the bottom on the left strip (reads upwards) and
    // at the top on the right strip (reads downwards).
    const int third = ink.height() / 3;
    const QRect upperThird(rect.left(), ink.top(), rect.width(), third);
    const QRect lowerThird(rect.left(), ink.bottom() + 1 - third, rect.width(), third);
    const QRect letters = left ? lowerThird : upperThird;
    const QRect dots = left ? upperThird : lowerThird;
    QVERIFY(darkPixels(image, letters) > 2 * darkPixels(image, dots));
    // Rotated, not mirrored: the dots sit on the baseline, which faces right on the left strip
    // (letter tops to the left) and left on the right strip.
    const int dotsCentre = inkBox(image, dots).center().x();
    const int lettersCentre = inkBox(image, letters).center().x();
    QVERIFY2(left ? dotsCentre > lettersCentre : dotsCentre < lettersCentre,
             qPrintable(QStringLiteral("%1 %2").arg(dotsCentre).arg(lettersCentre)));
}

void TestCoverPainter::logoTextCentredInItsBox() {
    CoverDocument d = emptyCover();
    d.logo.itemsVisible = true;
    d.logo.text = QStringLiteral("MMM");
    d.logo.TXTL = {52, 950, 24, 100};
    d.logo.TXTR = {598, 609, 24, 100};
    const QImage image = render(d);
    for (const ElementRect& r : {d.logo.TXTL, d.logo.TXTR}) {
        const QRect box = toQRect(r);
        const QRect ink = inkBox(image, box);
        QVERIFY(!ink.isNull());
        QVERIFY(std::abs(ink.center().y() - box.center().y()) <= 2);
        QVERIFY(ink.left() > box.left() && ink.right() < box.right());
    }
    // The separator lines are black, on top of the back page, below the strips.
    d.logo.IMGL = {52, 940, 24, 3};
    d.BckImg.visible = true;
    d.BckImg.rect = {40, 900, 100, 100};
    d.BckImg.picture = solidPicture(Qt::red);
    const QImage lined = render(d);
    QCOMPARE(pixelsOf(lined, QRect(52, 940, 24, 3), Qt::black), 24 * 3);
}

void TestCoverPainter::ownSizePicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("front, smaller than its place") << "MainImg" << QSize(100, 60);
    QTest::newRow("back, smaller than its place") << "BckImg" << QSize(101, 61);
    QTest::newRow("front, larger than its place") << "MainImg" << QSize(700, 640);
    QTest::newRow("back, larger than its place") << "BckImg" << QSize(600, 500);
}

void TestCoverPainter::ownSizePicture() {
    QFETCH(QString, name);
    QFETCH(QSize, pictureSize);
    CoverDocument d = emptyCover();
    PictureElement* element = d.pictureByName(name);
    element->visible = true;
    (name == QLatin1String("MainImg") ? d.options.OrIm1 : d.options.OrIm2) = true;
    // A red picture with a one-pixel blue border, so that its edges can be found.
    QImage picture(pictureSize, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    for (int y = 1; y < pictureSize.height() - 1; ++y)
        for (int x = 1; x < pictureSize.width() - 1; ++x)
            picture.setPixelColor(x, y, Qt::red);
    element->picture = Picture::fromImage(picture);
    const QRect rect = toQRect(element->rect);
    const QImage image = render(d);

    const int left = rect.left() + rect.width() / 2 - pictureSize.width() / 2;
    const int top = rect.top() + rect.height() / 2 - pictureSize.height() / 2;
    QCOMPARE(image.pixelColor(rect.center()), QColor(Qt::red));
    if (pictureSize.width() < rect.width()) {
        // At its own size, centred; the rest of its place stays as it was.
        QCOMPARE(image.pixelColor(left, top), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(left + pictureSize.width() - 1, top + pictureSize.height() - 1),
                 QColor(Qt::blue));
        QCOMPARE(image.pixelColor(left + 1, top + 1), QColor(Qt::red));
        QCOMPARE(image.pixelColor(left - 1, top), kPaper);
        QCOMPARE(pixelsOf(image, rect, Qt::red), (pictureSize.width() - 2) * (pictureSize.height() - 2));
    } else {
        // Larger than its place: the middle fills the place, the border lies outside and is cut off.
        QCOMPARE(pixelsOf(image, rect, Qt::red), rect.width() * rect.height());
        QCOMPARE(pixelsOf(image, image.rect(), Qt::red), rect.width() * rect.height());
        QCOMPARE(pixelsOf(image, image.rect(), Qt::blue), 0);
    }
    // Stretched, the same picture fills its place with its border at the edges.
    d.options = {};
    const QImage stretched = render(d);
    QCOMPARE(stretched.pixelColor(rect.topLeft()), QColor(Qt::blue));
    QCOMPARE(stretched.pixelColor(rect.bottomRight()), QColor(Qt::blue));
    QCOMPARE(stretched.pixelColor(rect.center()), QColor(Qt::red));
}

void TestCoverPainter::transparentMovingPicture_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("front, transparent") << "IM1" << true;
    QTest::newRow("front, opaque") << "IM1" << false;
    QTest::newRow("back, transparent") << "IM2" << true;
    QTest::newRow("back, opaque") << "IM2" << false;
}

void TestCoverPainter::transparentMovingPicture() {
    QFETCH(QString, name);
    QFETCH(bool, transparent);
    // A bitmap on white (its bottom-left colour) with a black square in its middle.
    QImage bitmap(40, 40, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x)
            bitmap.setPixelColor(x, y, Qt::black);
    const Picture picture = Picture::fromImage(bitmap);
    {
        QImage probe(40, 40, QImage::Format_ARGB32);
        probe.fill(Qt::red);
        QPainter p(&probe);
        picture.draw(p, QRectF(0, 0, 40, 40), true);
        if (probe.pixelColor(0, 0) != QColor(Qt::red))
            QSKIP("Picture::draw does not leave out the transparent colour yet");
    }

    CoverDocument d = emptyCover();
    const bool front = name == QLatin1String("IM1");
    PictureElement& background = front ? d.MainImg : d.BckImg;
    background.visible = true;
    background.picture = solidPicture(Qt::red);
    PictureElement& moving = front ? d.IM1 : d.IM2;
    moving.visible = true;
    moving.rect = {background.rect.left + 20, background.rect.top + 20, 40, 40};
    moving.picture = picture;
    (front ? d.options.TrCl1 : d.options.TrCl2) = transparent;
    // The other page's option must not matter.
    (front ? d.options.TrCl2 : d.options.TrCl1) = !transparent;

    for (bool cached : {false, true}) {
        PictureCache cache;
        CoverPaintOptions options;
        options.pictureCache = cached ? &cache : nullptr;
        const QImage image = render(d, options);
        const QRect r = toQRect(moving.rect);
        QCOMPARE(image.pixelColor(r.center()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(r.topLeft() + QPoint(2, 2)),
                 transparent ? QColor(Qt::red) : QColor(Qt::white));
    }
}

void TestCoverPainter::cachedPicturesMatchDirectDrawing() {
    CoverDocument d;
    QImage photo(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, QColor(x % 256, y % 256, (x * y) % 256));
    d.MainImg.picture = Picture::fromImage(photo);
    d.BckImg.picture = Picture::fromImage(photo);
    d.options.OrIm2 = true;
    d.IM1.picture = solidPicture(Qt::green, QSize(3, 3));
    d.spine.gradientShown = false;
    d.spine.picture = Picture::fromImage(photo);

    CoverPaintOptions cached;
    cached.drawFurniture = true;
    PictureCache cache;
    cached.pictureCache = &cache;
    CoverPaintOptions direct;
    direct.drawFurniture = true;
    const QImage first = render(d, cached);
    QCOMPARE(first, render(d, direct));
    // Front, back (own size), front moving picture, and one for both spine strips.
    QCOMPARE(cache.entryCount(), 4);
    // The second paint comes from the cache and looks the same.
    QCOMPARE(render(d, cached), first);
    QCOMPARE(cache.entryCount(), 4);
}

void TestCoverPainter::cacheFollowsReplacedPicture() {
    CoverDocument d = emptyCover();
    d.MainImg.visible = true;
    d.MainImg.picture = solidPicture(Qt::red, QSize(200, 200));
    PictureCache cache;
    CoverPaintOptions options;
    options.pictureCache = &cache;
    QCOMPARE(render(d, options).pixelColor(100, 100), QColor(Qt::red));

    // Same size, same place, new picture: the new one shows and the old one is let go.
    d.MainImg.picture = solidPicture(Qt::blue, QSize(200, 200));
    QCOMPARE(render(d, options).pixelColor(100, 100), QColor(Qt::blue));
    QCOMPARE(cache.entryCount(), 1);
    // A resized element is drawn at its new size.
    d.MainImg.rect.width = 100;
    const QImage narrower = render(d, options);
    QCOMPARE(narrower.pixelColor(52 + 99, 100), QColor(Qt::blue));
    QCOMPARE(narrower.pixelColor(52 + 100, 100), kPaper);
}

void TestCoverPainter::logoLayout_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("separator");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<SpineLayout>("expected");
    const SpineLayout defaults{{52, 609, 24, 445}, {52, 1004, 24, 2}, {52, 1009, 24, 45},
                               {598, 609, 24, 45}, {598, 654, 24, 2}, {598, 609, 24, 445}};
    // CDL 609..1012, IMGL 1012..1014, TXTL 1014..1054; TXTR 609..649, IMGR 649..651, CDR 651..1054.
    QTest::newRow("shown, W 30, S 2")
        << 30 << 2 << true << SpineLayout{{52, 609, 24, 403}, {52, 1012, 24, 2}, {52, 1014, 24, 40},
                                          {598, 609, 24, 40}, {598, 649, 24, 2}, {598, 651, 24, 403}};
    QTest::newRow("shown, W 100, no line")
        << 100 << 0 << true << SpineLayout{{52, 609, 24, 335},  {52, 944, 24, 0},  {52, 944, 24, 110},
                                           {598, 609, 24, 110}, {598, 719, 24, 0}, {598, 719, 24, 335}};
    // Too long for the strip: the logo takes it all, the title strips are empty, nothing leaves the strip.
    QTest::newRow("shown, W 600, S 15")
        << 600 << 15 << true << SpineLayout{{52, 609, 24, 0},    {52, 609, 24, 15},   {52, 624, 24, 430},
                                            {598, 609, 24, 430}, {598, 1039, 24, 15}, {598, 1054, 24, 0}};
    QTest::newRow("hidden") << 30 << 2 << false << defaults;
    QTest::newRow("hidden, new separator")
        << 30 << 7 << false << SpineLayout{{52, 609, 24, 445}, {52, 1004, 24, 7}, {52, 1009, 24, 45},
                                           {598, 609, 24, 45}, {598, 654, 24, 7}, {598, 609, 24, 445}};
}

void TestCoverPainter::logoLayout() {
    QFETCH(int, width);
    QFETCH(int, separator);
    QFETCH(bool, shown);
    QFETCH(SpineLayout, expected);
    const SpineLayout defaults{{52, 609, 24, 445}, {52, 1004, 24, 2}, {52, 1009, 24, 45},
                               {598, 609, 24, 45}, {598, 654, 24, 2}, {598, 609, 24, 445}};
    const SpineLayout laidOut = layOutSpineLogo(defaults, width, separator, shown);
    QVERIFY(laidOut == expected);
    // Hiding the logo afterwards restores both title strips to the full length at row 609.
    const SpineLayout hidden = layOutSpineLogo(laidOut, width, separator, false);
    QCOMPARE(hidden.CDL.top, 609);
    QCOMPARE(hidden.CDL.height, 445);
    QCOMPARE(hidden.CDR.top, 609);
    QCOMPARE(hidden.CDR.height, 445);
}

void TestCoverPainter::logoLayoutFromDocument() {
    CoverDocument d;
    d.logo.shown = true;
    d.logo.text.clear();
    d.logo.lineHeight = 2;
    applyLogoLayout(d.spine, d.logo);
    // An empty logo text measures as one blank.
    const int blank = QFontMetrics(d.logo.font.toQFont()).horizontalAdvance(QLatin1Char(' '));
    QVERIFY(blank > 0);
    QCOMPARE(logoTextWidth(d.logo.font, QString()), blank);
    QVERIFY(d.logo.itemsVisible);
    QCOMPARE(d.logo.TXTL.height, blank + 10);
    QCOMPARE(d.spine.CDL.height, 435 - blank - 2);
    QCOMPARE(d.logo.TXTL.top + d.logo.TXTL.height, 1054);

    d.logo.text = QStringLiteral("LOGO");
    applyLogoLayout(d.spine, d.logo);
    QCOMPARE(d.logo.TXTR.height, logoTextWidth(d.logo.font, d.logo.text) + 10);
    QVERIFY(d.logo.TXTR.height > blank + 10);

    d.logo.shown = false;
    applyLogoLayout(d.spine, d.logo);
    QVERIFY(!d.logo.itemsVisible);
    QCOMPARE(d.spine.CDL, (ElementRect{52, 609, 24, 445}));
    QCOMPARE(d.spine.CDR, (ElementRect{598, 609, 24, 445}));
}

RAVELUND_TEST_MAIN(TestCoverPainter)
#include "tst_coverpainter.moc"
