/*
 * Checks how composeCoverPage turns a CoverDocument into a Page of drawing steps: their order and
 * kinds, the device edges they take through builtInDriverMapping, how the stored LogPx correction
 * changes the scale, where one-line and wrapped texts land, how a picture at its own size is
 * windowed, which elements the view commands and visibility flags leave out, and how a transparent
 * picture paints. The helpers in the anonymous namespace build a fully shown document and pick
 * steps out of a page by element name, index or kind. init resets the correction before every
 * test, so each mapping starts from a factor of 600 / 96 = 6.25 unless the test changes the
 * setting.
 */
#include <QApplication>
#include <QPainter>
#include <QtTest>

#include "cover/TextLayout.h"
#include "persist/UserSettings.h"
#include "print/CoverPage.h"
#include "shell/CoverSession.h"
#include "shell/LayoutCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// A flat-coloured picture; the 8 x 8 default is enough where a test only needs a slot to hold a
// picture or to show one colour.
Picture solid(const QColor& color, QSize size = QSize(8, 8)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return Picture::fromImage(image);
}

// The default cover with a picture in every slot and everything that can print shown.
CoverDocument fullCover() {
    CoverDocument d;
    // Every slot gets a picture so that each of them emits a picture step and not just its
    // outline.
    for (PictureElement* p : {&d.MainImg, &d.BckImg, &d.IM1, &d.IM2})
        p->picture = solid(Qt::gray);
    d.bringMemoLabelsLevel();
    d.logo.shown = true;
    d.logo.itemsVisible = true;
    d.CK.visible = true;
    return d;
}

using Kind = decltype(PageStep::kind);

// The device edges of the `index`-th step of `element` (0 for the first).
std::optional<Edges> deviceEdges(const Page& page, const QString& element, int index,
                                 const PageMapping& mapping) {
    for (const PageStep& step : page.steps) {
        // The || short-circuits, so `index` counts down only on steps of `element`: for index 1
        // the first MainImg step turns it to 0 and is skipped, and the second is returned.
        if (step.element != element || index-- > 0)
            continue;
        return std::visit(
            [&](const auto& s) -> std::optional<Edges> {
                // Step kinds without a `rect` member, such as a text placed by its origin, have no
                // edges and give nullopt.
                if constexpr (requires { s.rect; })
                    return mapping.toDevice(s.rect);
                return std::nullopt;
            },
            step.kind);
    }
    // No such step: the caller's QVERIFY on the optional fails.
    return std::nullopt;
}

QString kindName(const Kind& kind) {
    // Indexed by the variant's alternative index, so this order has to follow the alternatives of
    // PageStep::kind.
    static const char* names[] = {"outline", "picture", "window", "text", "wrapped", "recording", "barcode"};
    return QString::fromLatin1(names[kind.index()]);
}

// "element:kind" for every step, in order.
QStringList stepList(const Page& page) {
    QStringList list;
    for (const PageStep& step : page.steps)
        list << step.element + QLatin1Char(':') + kindName(step.kind);
    return list;
}

// The first step of `element` whose kind holds `Step`, skipping that element's steps of other
// kinds; the pointer points into `page` and is valid only while the page lives.
template <typename Step> const Step* firstStep(const Page& page, const QString& element) {
    for (const PageStep& step : page.steps) {
        if (step.element == element)
            if (const auto* s = std::get_if<Step>(&step.kind))
                return s;
    }
    return nullptr;
}

// A text whose measured width is `width` pixels: a run of one letter topped up with another.
QString textOfWidth(const TextFont& font, int width) {
    // Searches for a text whose measured width is exactly `width`: for each base letter it takes
    // the longest run that still fits, then appends filler letters until it overshoots, checking
    // for an exact match at each step.
    const LineMeasure measure(font);
    const QString letters = QStringLiteral("MWonaertsfjIli");
    for (QChar base : letters) {
        QString run;
        while (measure.width(run + base) <= width)
            run += base;
        for (QChar filler : letters) {
            for (QString text = run; measure.width(text) <= width; text += filler) {
                if (measure.width(text) == width)
                    return text;
            }
            // A second try from the run shortened by up to three letters, which leaves the filler
            // more room when the full run is too close to the width.
            for (QString text = run.chopped(std::min<qsizetype>(run.size(), 3)); measure.width(text) <= width;
                 text += filler) {
                if (measure.width(text) == width)
                    return text;
            }
        }
    }
    // No combination hit the width exactly; callers check for the empty result.
    return {};
}
} // namespace

namespace QTest {
// Lets QCOMPARE print Edges on failure as (left, top)-(right, bottom); QTest takes the qstrdup
// copy and frees it.
template <> char* toString(const Edges& e) {
    return qstrdup(
        QStringLiteral("(%1, %2)-(%3, %4)").arg(e.left).arg(e.top).arg(e.right).arg(e.bottom).toLatin1());
}
} // namespace QTest

class TestCoverPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void elementOrderAndStepKinds();
    void deviceRectangles_data();
    void deviceRectangles();
    void correctionReadWhenConverting_data();
    void correctionReadWhenConverting();
    void oneLineTextPositions_data();
    void oneLineTextPositions();
    void contentsListLines_data();
    void contentsListLines();
    void ownSizeBackground_data();
    void ownSizeBackground();
    void hiddenAndOneSideViews();
    void transparentMovingPictureOverTheBackground();
};

void TestCoverPage::init() {
    // A correction of 0 keeps the factor at 600 / 96 = 6.25, which the expected device values
    // below rely on.
    UserSettings::writeInteger(QStringLiteral("LogPx"), 0);
}

void TestCoverPage::elementOrderAndStepKinds() {
    const Page page = composeCoverPage(fullCover());
    QCOMPARE(page.title, QStringLiteral("Tisk obalu CD"));
    const QStringList expected = {
        "MainImg:outline", "MainImg:picture", "IM1:picture",  "MTht:text",      "MThn:text",
        "MTn:text",        "MTdn:text",       "MTit:text",    "MTdit:text",     "MTdt:text",
        "BckImg:outline",  "BckImg:picture",  "IM2:picture",  "BTht:text",      "BTno:text",
        "BTo:wrapped",     "BTit:wrapped",    "BTdt:text",    "CDL:outline",    "CDL:recording",
        "CDR:outline",     "CDR:recording",   "TXTL:outline", "TXTL:recording", "TXTR:outline",
        "TXTR:recording",  "IMGL:picture",    "IMGR:picture", "CK:barcode"};
    QCOMPARE(stepList(page), expected);
    // The memos print from themselves, not from their display labels.
    CoverDocument d = fullCover();
    d.BTo.lines = QStringList{QStringLiteral("jedna"), QStringLiteral("dvě")};
    d.BTo2.text = QStringLiteral("jiný text");
    // The page is a temporary that lives to the end of the full expression, so the returned step
    // pointer is only read inside this comparison.
    QCOMPARE(firstStep<PageSteps::WrappedText>(composeCoverPage(d), QStringLiteral("BTo"))->lines,
             d.BTo.lines);
}

void TestCoverPage::deviceRectangles_data() {
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("printerDpiX");
    QTest::addColumn<int>("printerDpiY");
    QTest::addColumn<int>("left"); // of MainImg; the rest of the default layout stays
    QTest::addColumn<Edges>("device");
    // A 600 dpi printer and a 96 dpi display: F = 6.25.
    QTest::newRow("MainImg frame") << "MainImg" << 0 << 600 << 600 << 52 << Edges{318, 468, 3206, 3337};
    // MainImg's left 52 and top 76 scale exactly to 325 and 475; the frame row's 318 and 468 match
    // 51 × 6.25 = 318.75 and 75 × 6.25 = 468.75 cut down.
    QTest::newRow("MainImg picture") << "MainImg" << 1 << 600 << 600 << 52 << Edges{325, 475, 3193, 3325};
    QTest::newRow("BckImg frame") << "BckImg" << 0 << 600 << 600 << 52 << Edges{481, 3800, 3737, 6600};
    QTest::newRow("BckImg picture") << "BckImg" << 1 << 600 << 600 << 52 << Edges{487, 3806, 3725, 6587};
    QTest::newRow("CDL recording") << "CDL" << 1 << 600 << 600 << 52 << Edges{325, 3806, 475, 6587};
    // 600 across and 1200 down: the horizontal resolution serves both axes.
    QTest::newRow("600 x 1200, MainImg picture")
        << "MainImg" << 1 << 600 << 1200 << 52 << Edges{325, 475, 3193, 3325};
    QTest::newRow("600 x 1200, BckImg frame")
        << "BckImg" << 0 << 600 << 1200 << 52 << Edges{481, 3800, 3737, 6600};
    // Truncation toward zero: the frame's left edge at PrintScale(-1) = -6, not -7.
    QTest::newRow("Left 0, frame") << "MainImg" << 0 << 600 << 600 << 0 << Edges{-6, 468, 2881, 3337};
}

void TestCoverPage::deviceRectangles() {
    QFETCH(QString, element);
    QFETCH(int, index);
    QFETCH(int, printerDpiX);
    QFETCH(int, printerDpiY);
    QFETCH(int, left);
    QFETCH(Edges, device);
    CoverDocument d = fullCover();
    // Only MainImg moves; the other elements stay at the default layout, so their rows expect the
    // same edges in every case.
    d.MainImg.rect.left = left;
    const PageMapping mapping = builtInDriverMapping(printerDpiX, printerDpiY, 96);
    QCOMPARE(mapping.factor(), 6.25);
    // Fonts follow the vertical resolution, while the geometry uses the horizontal one.
    QCOMPARE(mapping.fontResolution(), double(printerDpiY));
    const std::optional<Edges> edges = deviceEdges(composeCoverPage(d), element, index, mapping);
    QVERIFY(edges);
    QCOMPARE(*edges, device);
}

void TestCoverPage::correctionReadWhenConverting_data() {
    QTest::addColumn<QVariant>("stored"); // invalid: absent
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<int>("deviceOf100");
    // Factor (600 + LogPx) / 96: 603 / 96 = 6.28125, so 100 maps to 628.125, cut to 628.
    QTest::newRow("3: F = 6.28125") << QVariant(3) << 3 << 3 << 628;
    QTest::newRow("absent: 0 written") << QVariant() << 0 << 0 << 625;
    QTest::newRow("-5000: 0 written") << QVariant(-5000) << 0 << 0 << 625;
    // -400 / 96 ≈ -4.1667; 100 maps to -416.67, cut toward zero to -416.
    QTest::newRow("-1000 is kept") << QVariant(-1000) << -1000 << -1000 << -416;
    // 576 / 96 = 6, so 100 maps to exactly 600.
    QTest::newRow("negative correction") << QVariant(-24) << -24 << -24 << 600;
}

void TestCoverPage::correctionReadWhenConverting() {
    QFETCH(QVariant, stored);
    QFETCH(int, used);
    QFETCH(int, storedAfter);
    QFETCH(int, deviceOf100);
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                    QStringLiteral("Velmora"));
    // Clears any correction left in the native store, so that the absent row really starts without
    // the value.
    store.remove(QStringLiteral("Set/LogPx"));
    store.sync();
    if (stored.isValid())
        UserSettings::writeInteger(QStringLiteral("LogPx"), stored.toInt());
    const PageMapping mapping = builtInDriverMapping(600, 600, 96);
    QCOMPARE(mapping.factor(), (600.0 + used) / 96);
    QCOMPARE(mapping.PrintScale(100), deviceOf100);
    // The conversion writes back what it used: absent and -5000 both end up stored as 0.
    QCOMPARE(UserSettings::readInteger(QStringLiteral("LogPx")), storedAfter);
    // Read anew for every job: a changed setting takes effect at the next conversion.
    UserSettings::writeInteger(QStringLiteral("LogPx"), 96);
    // 696 / 96 = 7.25, so 100 maps to 725.
    QCOMPARE(builtInDriverMapping(600, 600, 96).PrintScale(100), 725);
}

void TestCoverPage::oneLineTextPositions_data() {
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("x");
    // A 425-pixel rectangle at L = 72.
    QTest::newRow("centred, width 101") << int(Alignment::Center) << 101 << 234;
    QTest::newRow("centred, width 100") << int(Alignment::Center) << 100 << 234;
    QTest::newRow("left") << int(Alignment::Left) << 101 << 72;
    // 72 + 425 - 101 = 396.
    QTest::newRow("right") << int(Alignment::Right) << 101 << 396;
    // Wider than its rectangle: runs over both edges, or over the left one; never clipped.
    QTest::newRow("centred, wider") << int(Alignment::Center) << 601 << -16;
    QTest::newRow("right, wider") << int(Alignment::Right) << 601 << -104;
}

void TestCoverPage::oneLineTextPositions() {
    QFETCH(int, alignment);
    QFETCH(int, textWidth);
    QFETCH(int, x);
    CoverDocument d = fullCover();
    d.MThn.rect = {72, 176, 425, 16};
    d.MThn.alignment = Alignment(alignment);
    d.MThn.font = TextFont{QStringLiteral("Arial"), 10, -13, Colors::Black, 0, 238};
    d.MThn.text = textOfWidth(d.MThn.font, textWidth);
    QVERIFY2(!d.MThn.text.isEmpty(), "no text of that width");
    const Page page = composeCoverPage(d); // the step lives as long as its page
    const auto* text = firstStep<PageSteps::TextLine>(page, QStringLiteral("MThn"));
    QVERIFY(text);
    QCOMPARE(text->origin, QPoint(x, 176));
    QCOMPARE(text->text, d.MThn.text);
    const PageMapping mapping = builtInDriverMapping(600, 600, 96);
    // The top 176 scales to 176 × 6.25 = 1100; the x goes through the same PrintScale as any other
    // coordinate.
    QCOMPARE(mapping.toDevice(text->origin), QPoint(mapping.PrintScale(x), 1100));
}

void TestCoverPage::contentsListLines_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QStringList>("printed");
    const QString half = QStringLiteral("Seznam skladeb alba");
    const QString twice = half + QLatin1Char(' ') + half;
    QTest::newRow("three lines, right-aligned")
        << QStringList{"01 Úvod", "02 Píseň", "03 Závěr"} << int(Alignment::Right)
        << QStringList{"01 Úvod", "02 Píseň", "03 Závěr"};
    QTest::newRow("empty middle line") << QStringList{"01 Úvod", "", "03 Závěr"} << int(Alignment::Left)
                                       << QStringList{"01 Úvod", "", "03 Závěr"};
    // The rectangle fits one half, so the long line wraps into its two halves before the next
    // line.
    QTest::newRow("a line twice the width")
        << QStringList{twice, "další"} << int(Alignment::Left) << QStringList{half, half, "další"};
    QStringList many;
    for (int i = 1; i <= 40; ++i)
        many << QStringLiteral("%1 skladba").arg(i, 2, 10, QLatin1Char('0'));
    QTest::newRow("longer than its rectangle") << many << int(Alignment::Center) << many;
}

void TestCoverPage::contentsListLines() {
    QFETCH(QStringList, lines);
    QFETCH(int, alignment);
    QFETCH(QStringList, printed);
    CoverDocument d = fullCover();
    d.BTo.font = TextFont{QStringLiteral("Arial"), 10, -13, Colors::Black, 0, 238};
    d.BTo.alignment = Alignment(alignment);
    d.BTo.lines = lines;
    const LineMeasure measure(d.BTo.font);
    // Wide enough for half of the long line, not for all of it.
    const int width = measure.width(QStringLiteral("Seznam skladeb alba")) + 4;
    d.BTo.rect = {112, 674, width, 262};
    d.bringMemoLabelsLevel();
    const Page page = composeCoverPage(d); // the step lives as long as its page
    const auto* memo = firstStep<PageSteps::WrappedText>(page, QStringLiteral("BTo"));
    QVERIFY(memo);
    const std::vector<PlacedLine> placed = layOutWrappedText(*memo);
    QCOMPARE(int(placed.size()), printed.size());
    const PageMapping mapping = builtInDriverMapping(600, 600, 96);
    const int lh = measure.lineHeight();
    for (int i = 0; i < printed.size(); ++i) {
        const PlacedLine& line = placed[size_t(i)];
        QCOMPARE(line.text, printed[i]);
        // Line i starts at T + i lh, every line (the empty ones too) one measured height lower.
        QCOMPARE(line.origin.y(), 674 + i * lh);
        QCOMPARE(line.origin.x(),
                 alignedTextLeft(112, width, measure.width(printed[i]), Alignment(alignment)));
        // Each logical y is scaled on its own, so truncation does not pile up down the list as it
        // would if one scaled line height were added each time.
        QCOMPARE(mapping.toDevice(line.origin).y(), mapping.PrintScale(674 + i * lh));
    }
    if (Alignment(alignment) == Alignment::Right)
        QCOMPARE(placed[0].origin.x(), 112 + width - measure.width(printed[0]));
}

void TestCoverPage::ownSizeBackground_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<Edges>("source");
    QTest::addColumn<Edges>("target");
    // MainImg at (52, 76) with 459 x 456.
    // Larger: dx = (600 - 459) div 2 = 70, dy = 22; left-top px = 52 + 229 - 300 = -19, py = 54.
    QTest::newRow("larger picture") << QSize(600, 500) << Edges{70, 22, 530, 478} << Edges{51, 76, 511, 532};
    // Smaller: the window reaches beyond the picture (white there); dx = -129, dy = -178.
    QTest::newRow("smaller picture") << QSize(200, 100) << Edges{-129, -178, 329, 278}
                                     << Edges{52, 76, 510, 532};
}

void TestCoverPage::ownSizeBackground() {
    QFETCH(QSize, pictureSize);
    QFETCH(Edges, source);
    QFETCH(Edges, target);
    CoverDocument d = fullCover();
    d.MainImg.picture = solid(Qt::blue, pictureSize);
    d.options.OrIm1 = true;
    const Page page = composeCoverPage(d);
    // With OrIm1 set, MainImg prints as a window on its picture first and its outline after it,
    // the reverse of the stretched order.
    QCOMPARE(stepList(page).mid(0, 2), (QStringList{"MainImg:window", "MainImg:outline"}));
    const auto* window = firstStep<PageSteps::PictureWindow>(page, QStringLiteral("MainImg"));
    QCOMPARE(window->source, source);
    QCOMPARE(window->rect, target);
    // The frame after the picture, in the same place as for a stretched picture.
    QCOMPARE(*deviceEdges(page, QStringLiteral("MainImg"), 1, builtInDriverMapping(600, 600, 96)),
             (Edges{318, 468, 3206, 3337}));

    // A slot without a picture prints its frame alone.
    d.MainImg.picture = Picture();
    // Without a picture, the window step is dropped whether OrIm1 is set or not.
    QCOMPARE(stepList(composeCoverPage(d)).mid(0, 2), (QStringList{"MainImg:outline", "IM1:picture"}));
    d.options.OrIm1 = false;
    QCOMPARE(stepList(composeCoverPage(d)).mid(0, 2), (QStringList{"MainImg:outline", "IM1:picture"}));
}

void TestCoverPage::hiddenAndOneSideViews() {
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    session.document() = fullCover();
    LayoutCommands views(session);
    // Element names in order of their first step, each listed once, however many steps it has.
    const auto elements = [&] {
        QStringList names;
        for (const PageStep& step : composeCoverPage(session.document()).steps)
            if (!names.contains(step.element))
                names << step.element;
        return names;
    };
    const QStringList front = {"MainImg", "IM1", "MTht", "MThn", "MTn", "MTdn", "MTit", "MTdit", "MTdt"};
    const QStringList back = {"BckImg", "IM2", "BTht", "BTno", "BTo",  "BTit", "BTdt",
                              "CDL",    "CDR", "TXTL", "TXTR", "IMGL", "IMGR", "CK"};
    QCOMPARE(elements(), front + back);
    // JenPredniClick leaves only the front elements, JenZadniClick only the back ones, and
    // Obstrany1Click brings back both.
    views.JenPredniClick();
    QCOMPARE(elements(), front);
    views.JenZadniClick();
    QCOMPARE(elements(), back);
    views.Obstrany1Click();
    QCOMPARE(elements(), front + back);

    // Each element by its own visibility; the memos by their display labels'.
    CoverDocument& d = session.document();
    d.MTn.visible = false;
    d.BTo.visible = true;
    d.BTo2.visible = false;
    // BTit stays in the expected list although its own flag is false: as a memo it follows its
    // label's flag, which stays untouched here.
    d.BTit.visible = false;
    d.CK.visible = false;
    QStringList expected = front + back;
    expected.removeAll(QStringLiteral("MTn"));
    expected.removeAll(QStringLiteral("BTo"));
    expected.removeAll(QStringLiteral("CK"));
    QCOMPARE(elements(), expected);
    // The view commands asked for no dialog the script did not expect.
    QVERIFY(dialogs.unexpected.isEmpty());
}

void TestCoverPage::transparentMovingPictureOverTheBackground() {
    CoverDocument d = fullCover();
    d.MainImg.picture = solid(Qt::red);
    // White with a blue middle: white, its bottom-left colour, is left out when transparent.
    QImage moving(10, 10, QImage::Format_RGB32);
    moving.fill(Qt::white);
    QPainter(&moving).fillRect(4, 4, 2, 2, Qt::blue);
    d.IM1.picture = Picture::fromImage(moving);
    // The 10 x 10 picture is stretched tenfold, so its blue 2 x 2 middle covers 140 to 160 and
    // (110, 110) falls on its white.
    d.IM1.rect = {100, 100, 100, 100};
    for (bool transparent : {false, true}) {
        d.options.TrCl1 = transparent;
        const Page page = composeCoverPage(d);
        QCOMPARE(firstStep<PageSteps::StretchedPicture>(page, QStringLiteral("IM1"))->transparent,
                 transparent);
        QImage paper(700, 700, QImage::Format_RGB32);
        paper.fill(Qt::white);
        QPainter painter(&paper);
        // The identity mapping paints in logical pixels, so the pixel checks below use layout
        // coordinates directly.
        paintPage(painter, page, PageMapping::identity());
        painter.end();
        // With transparency the white is left out and the red MainImg underneath, which covers
        // this point, shows through; the blue middle prints either way.
        QCOMPARE(paper.pixelColor(110, 110), transparent ? QColor(Qt::red) : QColor(Qt::white));
        QCOMPARE(paper.pixelColor(150, 150), QColor(Qt::blue));
    }
}

RAVELUND_TEST_MAIN(TestCoverPage)
#include "tst_coverpage.moc"
