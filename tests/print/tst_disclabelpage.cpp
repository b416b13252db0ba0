/*
 * Checks composeDiscLabelPage, which turns a DiscLabel into a Page of named steps, and how
 * PageMapping places those steps on a device. The helpers build the default label with a solid red
 * picture, list the step names, and find a step by name and kind through std::get_if on the step's
 * variant. Another helper searches for a text of an exact pixel width. The tests check step order
 * and title, device edges at 600 dpi with and without correction, and text origins by alignment. A
 * last test paints at identity onto a white panel image to see where red survives the mask and the
 * centre hole.
 */
#include <QApplication>
#include <QPainter>
#include <QtTest>

#include "cover/DiscLabelItems.h"
#include "cover/TextLayout.h"
#include "print/DiscLabelPage.h"
#include "support/TestEnvironment.h"

// The disc label's page under the built-in driver: its steps, where they land on the device and
// what the mask and the centre hole leave of the disc picture.
namespace {
// An RGB32 image of one colour, 8×8 unless a size is given.
Picture solid(const QColor& color, QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return Picture::fromImage(image);
}

// The default document's disc with its picture replaced by pure red, so painted picture pixels are
// recognisable.
DiscLabel defaultLabel() {
    DiscLabel label = CoverDocument().disc;
    label.IMG1.picture = solid(Qt::red);
    return label;
}

QStringList elements(const Page& page) {
    QStringList list;
    for (const PageStep& step : page.steps)
        list << step.element;
    return list;
}

// Returns the first step with that element name whose kind holds Step, skipping same-named steps
// of another kind; nullptr when none matches.
template <typename Step> const Step* stepOf(const Page& page, const QString& element) {
    for (const PageStep& step : page.steps) {
        if (step.element == element)
            if (const auto* s = std::get_if<Step>(&step.kind))
                return s;
    }
    return nullptr;
}

// A text of the label's font exactly `width` pixels wide, of wide and narrow letters.
QString textOfWidth(const TextFont& font, int width) {
    const LineMeasure measure(font);
    for (const QString& wide : {QStringLiteral("M"), QStringLiteral("O"), QStringLiteral("a")}) {
        for (const QString& narrow : {QStringLiteral("i"), QStringLiteral("l"), QStringLiteral(".")}) {
            for (QString text; measure.width(text) <= width; text += wide) {
                for (QString filled = text; measure.width(filled) <= width; filled += narrow) {
                    if (measure.width(filled) == width)
                        return filled;
                }
            }
        }
    }
    return {};
}
} // namespace

namespace QTest {
// Lets QCOMPARE print Edges on failure; QTest frees the qstrdup buffer.
template <> char* toString(const Edges& e) {
    return qstrdup(
        QStringLiteral("(%1, %2)-(%3, %4)").arg(e.left).arg(e.top).arg(e.right).arg(e.bottom).toLatin1());
}
} // namespace QTest

class TestDiscLabelPage : public QObject {
    Q_OBJECT

private slots:
    void orderAndTitle();
    void deviceRectangles_data();
    void deviceRectangles();
    void textPositions_data();
    void textPositions();
    void maskAndCentreHole();
};

void TestDiscLabelPage::orderAndTitle() {
    // Eleven steps in a fixed order: picture, four blanks, mask, centre hole, then the texts.
    const Page page = composeDiscLabelPage(defaultLabel());
    QCOMPARE(page.title, QStringLiteral("Tisk nálepky CD"));
    QCOMPARE(elements(page),
             (QStringList{"IMG1", "RT", "RB", "RL", "RR", "Tr", "Cent", "TXT1", "txt2", "txt3", "txt4"}));
    // Hidden items print all the same; a disc without a picture prints the rest.
    DiscLabel label = defaultLabel();
    label.IMG1.visible = false;
    label.texts[1].visible = false;
    QCOMPARE(elements(composeDiscLabelPage(label)).size(), 11);
    label.IMG1.picture = Picture();
    // With no picture, the IMG1 step is left out and the first blank leads.
    QCOMPARE(elements(composeDiscLabelPage(label)).first(), QStringLiteral("RT"));
}

void TestDiscLabelPage::deviceRectangles_data() {
    QTest::addColumn<int>("correction");
    QTest::addColumn<QString>("element");
    QTest::addColumn<ElementRect>("discPicture");
    QTest::addColumn<Edges>("expected");
    // The default disc picture rect. At 600 dpi the scale is 6.25, so left 161 gives 1006 and top
    // 89 gives 556. Bottom 535 gives 3343, and right 607 + 4 = 611 gives 3818, all truncated.
    const ElementRect standard{161, 89, 446, 446};
    // Pictures print four pixels wider at the right; the bottom edge stays.
    QTest::newRow("disc picture, 600 dpi") << 0 << "IMG1" << standard << Edges{1006, 556, 3818, 3343};
    QTest::newRow("disc picture, correction 3") << 3 << "IMG1" << standard << Edges{1011, 559, 3837, 3360};
    QTest::newRow("moved and stretched picture")
        << 0 << "IMG1" << ElementRect{171, 79, 435, 456} << Edges{1068, 493, 3812, 3343};
    QTest::newRow("top blank") << 0 << "RT" << standard << Edges{0, 0, 5381, 537};
    QTest::newRow("bottom blank") << 0 << "RB" << standard << Edges{6, 3356, 5387, 4150};
    // −1 × 6.25 = −6.25 truncates to −6, not −7.
    QTest::newRow("left blank, truncated toward zero") << 0 << "RL" << standard << Edges{-6, 393, 1006, 3850};
    QTest::newRow("right blank") << 0 << "RR" << standard << Edges{3806, 450, 5343, 3906};
    QTest::newRow("mask") << 0 << "Tr" << standard << Edges{981, 537, 3831, 3356};
    QTest::newRow("centre hole") << 0 << "Cent" << standard << Edges{1893, 1437, 2925, 2456};
}

void TestDiscLabelPage::deviceRectangles() {
    QFETCH(int, correction);
    QFETCH(QString, element);
    QFETCH(ElementRect, discPicture);
    QFETCH(Edges, expected);
    DiscLabel label = defaultLabel();
    label.IMG1.rect = discPicture;
    const Page page = composeDiscLabelPage(label);
    // Picture steps and recorded shapes both carry a rect in design pixels, mapped the same way.
    const PageMapping mapping = PageMapping::printScale(600, 600, correction, 96.0);
    if (const auto* picture = stepOf<PageSteps::StretchedPicture>(page, element))
        QCOMPARE(mapping.toDevice(picture->rect), expected);
    else if (const auto* shape = stepOf<PageSteps::Recording>(page, element))
        QCOMPARE(mapping.toDevice(shape->rect), expected);
    else
        QFAIL("no such step");
}

void TestDiscLabelPage::textPositions_data() {
    QTest::addColumn<Alignment>("alignment");
    QTest::addColumn<int>("x");
    QTest::newRow("left") << Alignment::Left << 234;
    // Right: 234 + 300 − 100 = 434.
    QTest::newRow("centre") << Alignment::Center << 334; // 234 + 150 - 50
    QTest::newRow("right") << Alignment::Right << 434;
}

void TestDiscLabelPage::textPositions() {
    QFETCH(Alignment, alignment);
    QFETCH(int, x);
    DiscLabel label = defaultLabel();
    TextElement& text = label.texts[1];
    // Confirms the default geometry the expected x values rely on.
    QCOMPARE(text.rect, (ElementRect{234, 148, 300, 37}));
    text.text = textOfWidth(text.font, 100);
    QVERIFY(!text.text.isEmpty());
    text.alignment = alignment;
    const auto* line = stepOf<PageSteps::TextLine>(composeDiscLabelPage(label), QStringLiteral("txt2"));
    QVERIFY(line);
    QCOMPARE(line->origin, QPoint(x, 148));
    QCOMPARE(line->text, text.text);
    // 148 × 6.25 = 925; x × 6.25 is truncated by int().
    QCOMPARE(PageMapping::printScale(600, 600, 0, 96.0).toDevice(line->origin), QPoint(int(x * 6.25), 925));
}

void TestDiscLabelPage::maskAndCentreHole() {
    DiscLabel label = defaultLabel();
    // With the texts emptied, only the picture, mask, blanks and hole decide each pixel's colour.
    for (TextElement& text : label.texts)
        text.text.clear();
    // Painting at identity onto a panel-sized image lets design pixels be read directly.
    QImage paper(DiscLabelItems::kPanelSize, QImage::Format_RGB32);
    paper.fill(Qt::white);
    {
        QPainter painter(&paper);
        paintPage(painter, composeDiscLabelPage(label), PageMapping::identity());
    }
    const QRgb red = qRgb(255, 0, 0);
    // The picture shows on the ring, not at the corners of its square, not in the hole, not beyond
    // the blank at the right.
    QCOMPARE(paper.pixel(383, 150), red);
    QCOMPARE(paper.pixel(383, 500), red);
    QCOMPARE(paper.pixel(170, 311), red);
    // (165, 95) lies inside the picture's square but outside the ring.
    QCOMPARE(paper.pixel(165, 95), qRgb(255, 255, 255));
    QCOMPARE(paper.pixel(600, 530), qRgb(255, 255, 255));
    QCOMPARE(paper.pixel(383, 311), qRgb(255, 255, 255));
    // The picture's right edge is 611, but the right blank covers from about 609.
    QCOMPARE(paper.pixel(610, 311), qRgb(255, 255, 255));
}

RAVELUND_TEST_MAIN(TestDiscLabelPage)
#include "tst_disclabelpage.moc"
