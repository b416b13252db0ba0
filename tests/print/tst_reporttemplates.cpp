/*
 * Checks the report templates that print the cover and disc label: where each fill places the
 * cover's elements, whether visibility reaches the composed page, and the pixels of the painted
 * pages. The first-engine fill needs spine-strip recordings written beforehand by SpineRecordings,
 * which removes its files when it goes out of scope. The second-engine fill reads a default
 * picture from the start directory and reports what it could not do in its result. A separate test
 * compares a recording played back at four times its size with the strip drawn directly by the
 * surface.
 */
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QtTest>

#include "cover/CoverPainter.h"
#include "cover/SpineStrip.h"
#include "print/FirstEngineTemplates.h"
#include "print/SecondEngineTemplate.h"
#include "print/SpineRecordings.h"
#include "print/TemplatePrinting.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

// The report templates: how their fills place the cover's elements, the spine recordings they
// read, and the pages they make.
Q_DECLARE_METATYPE(ElementRect)

char* toString(const ElementRect& r) {
    // QtTest calls this to print an ElementRect when a comparison fails, as "(left, top) width x
    // height". It frees the result with delete[], so the string is copied with qstrdup.
    return qstrdup(QByteArray("(" + QByteArray::number(r.left) + ", " + QByteArray::number(r.top) + ") " +
                              QByteArray::number(r.width) + " x " + QByteArray::number(r.height))
                       .constData());
}

namespace {

// Strips shown is the default document. For hidden strips, the back picture is moved to the left
// strip's start and the spine rule is applied before the memo labels are levelled.
CoverDocument withStrips(bool shown) {
    CoverDocument d;
    if (!shown) {
        // The complete-cover layout: the back picture starts where the left strip starts.
        d.BckImg.rect = {52, 609, 570, 445};
        d.applySpineRule(true);
    }
    d.bringMemoLabelsLevel();
    return d;
}

// A cover fill through freshly written recordings.
ReportPage filledFirstCover(const CoverDocument& d) {
    // Each call starts from a fresh template, so nothing carries over from an earlier fill of the
    // same document.
    ReportPage cover = firstEngineCoverTemplate();
    SpineRecordings recordings(QDir::currentPath());
    QString error;
    // The fill runs only if both recordings were written. A failure is only logged, and the cover
    // is returned as it stands, so the caller's comparison shows the failure.
    if (!recordings.write(d, &error) ||
        !fillFirstEngineCoverTemplate(cover, d, recordings.leftPath(), recordings.rightPath(), &error))
        qWarning("fill failed: %s", qPrintable(error));
    return cover;
}

QImage paintedAt96(const Page& page) {
    // White background at the page's own size at 96 dpi, painted at 96 dpi on both axes, so one
    // image pixel is one template pixel.
    QImage image(page.size.sizePixels(96), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, page, 96, 96);
    return image;
}

bool isDark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The element names of the composed page's steps, in order. Presence in this list is how the tests
// decide whether an element prints.
QStringList stepNames(const Page& page) {
    QStringList names;
    for (const PageStep& step : page.steps)
        names << step.element;
    return names;
}
} // namespace

class TestReportTemplates : public QObject {
    Q_OBJECT

private slots:
    void firstEngineCoverFill_data();
    void firstEngineCoverFill();
    void firstEngineCoverCopiesVisibility();
    void secondEngineCoverFill_data();
    void secondEngineCoverFill();
    void hiddenBarcodeGivesWayToTheDefaultPicture();
    void missingDefaultPictureIsTold_data();
    void missingDefaultPictureIsTold();
    void discLabelFill();
    void spineRecordingPlaysAsTheSurfaceDrawsTheStrip_data();
    void spineRecordingPlaysAsTheSurfaceDrawsTheStrip();
    void recordingsNeverReplaceAUsersFileAndGoAway();
    void missingRecordingStopsTheFill();
    void pagesLieOnTheirPaperAtTrueSize();
};

void TestReportTemplates::firstEngineCoverFill_data() {
    QTest::addColumn<bool>("stripsShown");
    QTest::addColumn<QString>("component");
    QTest::addColumn<ElementRect>("rect");
    // The default surface: front texts move up by 43 pixels and grow by 6 x 4, back ones up by 90.
    QTest::newRow("MTht") << true << u"MTht"_s << ElementRect{79, 42, 416, 48};
    QTest::newRow("BTht") << true << u"BTht"_s << ElementRect{112, 526, 463, 17};
    QTest::newRow("BTo grows by 7 x 5") << true << u"BTo"_s << ElementRect{112, 596, 48, 48};
    QTest::newRow("IM1") << true << u"IM1"_s << ElementRect{294, 8, 127, 21};
    QTest::newRow("IM2") << true << u"IM2"_s << ElementRect{294, 493, 127, 22};
    QTest::newRow("CK") << true << u"CK"_s << ElementRect{440, 534, 144, 73};
    QTest::newRow("BckImg keeps top and height") << true << u"BckImg"_s << ElementRect{75, 519, 525, 449};
    QTest::newRow("MainImg keeps its place") << true << u"MainImg"_s << ElementRect{49, 33, 459, 460};
    QTest::newRow("Ramec beside the strips") << true << u"Ramec"_s << ElementRect{76, 521, 523, 446};
    // With the strips hidden the frame spans the whole inlay, while CDL keeps the same place it
    // has with the strips shown.
    QTest::newRow("Ramec over the whole inlay") << false << u"Ramec"_s << ElementRect{51, 521, 573, 446};
    QTest::newRow("CDL keeps its place") << false << u"CDL"_s << ElementRect{49, 519, 31, 449};
}

void TestReportTemplates::firstEngineCoverFill() {
    QFETCH(bool, stripsShown);
    QFETCH(QString, component);
    QFETCH(ElementRect, rect);
    const ReportPage cover = filledFirstCover(withStrips(stripsShown));
    QCOMPARE(cover.component(component).rect, rect);
}

void TestReportTemplates::firstEngineCoverCopiesVisibility() {
    // Each picture element gets a small grey picture, so the picture steps are not left out for
    // lack of content.
    CoverDocument d = withStrips(true);
    QImage grey(4, 4, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    for (PictureElement* picture : {&d.MainImg, &d.BckImg, &d.IM1, &d.IM2})
        picture->picture = Picture::fromImage(grey);
    d.MTht.text = u"Písně z Moravy"_s;
    d.MThn.visible = false;
    d.CK.visible = true;
    d.BTo.lines = QStringList{u"1. Úvod"_s, u"2. Závěr"_s};
    d.bringMemoLabelsLevel();
    ReportPage cover = filledFirstCover(d);
    QCOMPARE(cover.component(u"MTht"_s).caption, d.MTht.text);
    QCOMPARE(cover.component(u"BTo"_s).lines, d.BTo.lines);
    QCOMPARE(cover.component(u"CK"_s).caption, d.CK.number);
    QVERIFY(cover.component(u"CK"_s).visible);
    QVERIFY(!cover.component(u"MThn"_s).visible);
    // Visibility is checked twice: on the filled component, and again on whether composing the
    // page makes a step for it.
    const QStringList printed = stepNames(composeReportPage(cover));
    QVERIFY(printed.contains(u"CK"_s));
    QVERIFY(!printed.contains(u"MThn"_s));

    // The back-only view reaches the page: the front goes, the hidden barcode with it... and a
    // later fill brings everything back.
    d.MainImg.visible = false;
    // Hides the whole front, meaning picture, frame, texts and barcode, to see that the back
    // elements and both strips still print.
    d.mainFrameVisible = false;
    for (TextElement* text : d.frontTexts())
        text->visible = false;
    d.CK.visible = false;
    cover = filledFirstCover(d);
    const QStringList backOnly = stepNames(composeReportPage(cover));
    for (const char* name : {"MainImg", "MainR", "MTht", "CK"})
        QVERIFY2(!backOnly.contains(QLatin1String(name)), name);
    for (const char* name : {"BckImg", "Ramec", "CDL", "CDR", "BTht"})
        QVERIFY2(backOnly.contains(QLatin1String(name)), name);
    // A fresh template filled from a document with the front shown gets the front text and frame
    // back.
    cover = filledFirstCover(withStrips(true));
    QVERIFY(stepNames(composeReportPage(cover)).contains(u"MTht"_s));
    QVERIFY(stepNames(composeReportPage(cover)).contains(u"MainR"_s));
}

void TestReportTemplates::secondEngineCoverFill_data() {
    QTest::addColumn<bool>("stripsShown");
    QTest::addColumn<QString>("component");
    QTest::addColumn<ElementRect>("rect");
    // The second engine's rectangles are its own. MTht, for example, is 410 × 44 at a top of 86,
    // against 416 × 48 at 42 in the first engine.
    QTest::newRow("MTht one pixel lower") << true << u"MTht"_s << ElementRect{79, 86, 410, 44};
    QTest::newRow("BTht") << true << u"BTht"_s << ElementRect{112, 616, 457, 13};
    QTest::newRow("BckImg narrower") << true << u"BckImg"_s << ElementRect{79, 609, 516, 445};
    QTest::newRow("IM1") << true << u"IM1"_s << ElementRect{296, 52, 121, 17};
    QTest::newRow("MainImg keeps its place") << true << u"MainImg"_s << ElementRect{53, 77, 457, 454};
    QTest::newRow("Ramec beside the strips") << true << u"Ramec"_s << ElementRect{77, 608, 520, 447};
    QTest::newRow("Ramec over the whole inlay") << false << u"Ramec"_s << ElementRect{51, 608, 572, 447};
}

void TestReportTemplates::secondEngineCoverFill() {
    QFETCH(bool, stripsShown);
    QFETCH(QString, component);
    QFETCH(ElementRect, rect);
    // The second-engine fill reads its default picture from the start directory, so that directory
    // is prepared before the template is filled.
    TestEnvironment::seedStartDirectory(QDir::currentPath());
    ReportPage cover = secondEngineCoverTemplate();
    const SecondEngineFill fill =
        fillSecondEngineCoverTemplate(cover, withStrips(stripsShown), QDir::currentPath());
    QVERIFY(fill.completed);
    QVERIFY(fill.messages.isEmpty());
    QCOMPARE(cover.component(component).rect, rect);
}

void TestReportTemplates::hiddenBarcodeGivesWayToTheDefaultPicture() {
    TestEnvironment::seedStartDirectory(QDir::currentPath());
    QFile original(u"default.imd"_s);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // The default picture's bytes are kept so the check below can prove the fill left the file
    // unchanged.
    const QByteArray bytes = original.readAll();
    original.close();

    CoverDocument d = withStrips(true);
    ReportPage cover = secondEngineCoverTemplate();
    QVERIFY(fillSecondEngineCoverTemplate(cover, d, QDir::currentPath()).completed);
    const ReportComponent& barcode = cover.component(u"CK"_s);
    // The barcode is hidden in the document, yet its component stays visible. It is moved to 632,
    // 1082 and shows the 459 × 456 default picture instead of a barcode.
    QVERIFY(barcode.visible);
    QCOMPARE(barcode.rect, (ElementRect{632, 1082, 137, 68}));
    QVERIFY(!barcode.barcodePicture);
    QCOMPARE(barcode.picture.size(), QSize(459, 456));
    QVERIFY(original.open(QIODevice::ReadOnly));
    QCOMPARE(original.readAll(), bytes);
    original.close();

    // Shown again, it returns to its place at the next fill.
    d.CK.visible = true;
    // The same filled cover is filled again, so this fill must put the barcode back on its own,
    // without a fresh template.
    QVERIFY(fillSecondEngineCoverTemplate(cover, d, QDir::currentPath()).completed);
    QCOMPARE(cover.component(u"CK"_s).rect, (ElementRect{440, 624, 137, 68}));
    QVERIFY(cover.component(u"CK"_s).barcodePicture);
}

void TestReportTemplates::missingDefaultPictureIsTold_data() {
    QTest::addColumn<bool>("barcodeShown");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("messages");
    // With the default picture missing, a shown barcode still completes with two messages, while a
    // hidden barcode stops the fill after the first message.
    QTest::newRow("barcode shown") << true << true
                                   << QStringList{kDefaultPictureNotRenamed, kDefaultPictureNotRenamedBack};
    QTest::newRow("barcode hidden: the fill stops")
        << false << false << QStringList{kDefaultPictureNotRenamed};
}

void TestReportTemplates::missingDefaultPictureIsTold() {
    QFETCH(bool, barcodeShown);
    QFETCH(bool, completed);
    QFETCH(QStringList, messages);
    TestEnvironment environment;
    const QString empty = environment.makeFolder(u"empty"_s);
    CoverDocument d;
    d.CK.visible = barcodeShown;
    ReportPage cover = secondEngineCoverTemplate();
    // Filling the same cover twice must give the same result and messages both times, and an error
    // exactly when the fill did not complete.
    for (int fill = 0; fill < 2; ++fill) {
        const SecondEngineFill result = fillSecondEngineCoverTemplate(cover, d, empty);
        QCOMPARE(result.completed, completed);
        QCOMPARE(result.messages, messages);
        QCOMPARE(result.error.isEmpty(), completed);
    }
}

void TestReportTemplates::discLabelFill() {
    // The second disc text takes a new caption and charset, which must reach txt2 along with its
    // rectangle and font.
    DiscLabel disc = CoverDocument().disc;
    disc.texts[1].text = u"Žluťoučký kůň"_s;
    disc.texts[1].font.charset = 238;
    ReportPage label = discLabelTemplate();
    fillDiscLabelTemplate(label, disc);
    QCOMPARE(label.component(u"IMG1"_s).rect, (ElementRect{159, 87, 452, 450}));
    const ReportComponent& txt2 = label.component(u"txt2"_s);
    QCOMPARE(txt2.rect, disc.texts[1].rect);
    QCOMPARE(txt2.font, disc.texts[1].font);
    QCOMPARE(txt2.caption, disc.texts[1].text);
    QCOMPARE(label.component(u"txt1"_s).rect, (ElementRect{286, 111, 196, 37}));
    QCOMPARE(label.component(u"RR"_s).rect, (ElementRect{609, 72, 242, 553}));
    QCOMPARE(label.component(u"RL"_s).rect, (ElementRect{-1, 63, 158, 553}));

    // On the page the masks cover what lies round the label.
    label.component(u"IMG1"_s).picture = [] {
        QImage black(8, 8, QImage::Format_RGB32);
        black.fill(Qt::black);
        return Picture::fromImage(black);
    }();
    const QImage page = paintedAt96(composeReportPage(label));
    QVERIFY(isDark(page, 300, 300));  // inside the label
    // RL spans x from -1 to 156, so x 156 is its last column. IMG1 starts at 159, so x 160 is on
    // the picture beside it.
    QVERIFY(!isDark(page, 156, 300)); // under RL
    QVERIFY(isDark(page, 160, 300));  // beside it
    // Below the picture, which ends at 87 + 450 = 537.
    QVERIFY(!isDark(page, 300, 545)); // under RB
}

void TestReportTemplates::spineRecordingPlaysAsTheSurfaceDrawsTheStrip_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("gradient");
    QTest::newRow("left strip, gradient") << int(SpineItem::CDL) << true;
    QTest::newRow("right strip, gradient") << int(SpineItem::CDR) << true;
    QTest::newRow("left strip, plain") << int(SpineItem::CDL) << false;
}

void TestReportTemplates::spineRecordingPlaysAsTheSurfaceDrawsTheStrip() {
    QFETCH(int, item);
    QFETCH(bool, gradient);
    CoverDocument d;
    // Runs with and without the gradient, so both the gradient fill and a plain fill must survive
    // recording and playback.
    d.spine.gradientShown = gradient;
    d.spine.firstColor = 0x00FFFF; // yellow at one end
    d.spine.lastColor = 0xFFC0C0;  // light blue at the other
    d.spine.text = u"Řeka MMMMMMMM"_s;
    const SpineItem strip = SpineItem(item);
    const ElementRect rect = spineItemRect(d, strip);
    const SpineStripLook look = spineStripLook(d, strip);
    const QSize size(rect.width, rect.height);

    // The recording is read back through the same decoding as any picture. It must be an enhanced
    // metafile of exactly the strip's size.
    const Picture recording = Picture::decode(recordSpineStrip(look, size), u"emf"_s);
    QVERIFY(!recording.isNull());
    QCOMPARE(recording.kind(), PictureKind::EnhancedMetafile);
    QCOMPARE(recording.size(), size);

    // Played four times larger, as on paper, it shows what the surface shows.
    const int k = 4;
    QImage played(size * k, QImage::Format_RGB32);
    played.fill(Qt::white);
    // Both images start as the same white canvas: one is painted by playback, the other by the
    // surface drawing scaled by k.
    QImage drawn = played;
    {
        QPainter painter(&played);
        recording.draw(painter, QRectF(QPoint(0, 0), size * k));
    }
    {
        QPainter painter(&drawn);
        painter.scale(k, k);
        drawSpineStrip(painter, QRect(QPoint(0, 0), size), look);
    }
    // The ends' colours.
    for (int y : {4, size.height() * k - 4}) {
        const QColor a = played.pixelColor(2, y), b = drawn.pixelColor(2, y);
        // The colours at each end may differ by less than 24 in total across the three channels,
        // to allow for rounding in the recording.
        QVERIFY2(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                         std::abs(a.blue() - b.blue()) <
                     24,
                 qPrintable(u"row %1: %2 against %3"_s.arg(y).arg(a.name(), b.name())));
    }
    // The title: where its ink lies along the strip.
    const auto inkRows = [](const QImage& image) {
        int first = -1, last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 60) {
                    if (first < 0)
                        first = y;
                    last = y;
                    break;
                }
            }
        }
        return std::pair{first, last};
    };
    const auto [playedFirst, playedLast] = inkRows(played);
    const auto [drawnFirst, drawnLast] = inkRows(drawn);
    QVERIFY(drawnFirst >= 0);
    // The title must start and end within 3 unscaled pixels (12 at this size) of where the surface
    // draws it.
    QVERIFY2(std::abs(playedFirst - drawnFirst) <= 3 * k && std::abs(playedLast - drawnLast) <= 3 * k,
             qPrintable(u"title from %1 to %2, on the surface from %3 to %4"_s.arg(playedFirst)
                            .arg(playedLast)
                            .arg(drawnFirst)
                            .arg(drawnLast)));
}

void TestReportTemplates::recordingsNeverReplaceAUsersFileAndGoAway() {
    TestEnvironment environment;
    const QString folder = environment.makeFolder(u"work"_s);
    {
        SpineRecordings recordings(folder);
        QString error;
        QVERIFY2(recordings.write(CoverDocument(), &error), qPrintable(error));
        QVERIFY(QFile::exists(recordings.leftPath()));
        QVERIFY(QFile::exists(recordings.rightPath()));
    }
    QVERIFY(!QFile::exists(QDir(folder).filePath(kLeftSpineRecording)));
    QVERIFY(!QFile::exists(QDir(folder).filePath(kRightSpineRecording)));

    // A user's TempR.emf stays as it was; the left recording written first goes again.
    QFile users(QDir(folder).filePath(kRightSpineRecording));
    QVERIFY(users.open(QIODevice::WriteOnly));
    users.write("the user's own drawing");
    users.close();
    {
        SpineRecordings recordings(folder);
        QString error;
        QVERIFY(!recordings.write(CoverDocument(), &error));
        QVERIFY2(error.contains(kRightSpineRecording), qPrintable(error));
    }
    // The left recording, written before the conflict was found, is removed again, and the user's
    // file keeps its content.
    QVERIFY(!QFile::exists(QDir(folder).filePath(kLeftSpineRecording)));
    QVERIFY(users.open(QIODevice::ReadOnly));
    QCOMPARE(users.readAll(), QByteArray("the user's own drawing"));
}

void TestReportTemplates::missingRecordingStopsTheFill() {
    CoverDocument d;
    // MThn is hidden so that it can show whether the visibility step ran.
    d.MThn.visible = false;
    ReportPage cover = firstEngineCoverTemplate();
    QString error;
    // Paths in a folder that does not exist, so neither recording can be read.
    QVERIFY(!fillFirstEngineCoverTemplate(cover, d, u"nowhere/TempL.emf"_s, u"nowhere/TempR.emf"_s, &error));
    QVERIFY(!error.isEmpty());
    // The steps before the recordings ran; the visibility step did not.
    QCOMPARE(cover.component(u"MTht"_s).rect, (ElementRect{79, 42, 416, 48}));
    QVERIFY(cover.component(u"MThn"_s).visible);
}

void TestReportTemplates::pagesLieOnTheirPaperAtTrueSize() {
    const Page first = composeReportPage(filledFirstCover(withStrips(true)));
    // The first engine prints on B5 paper, 182 × 257 mm, and the second on A4, 210 × 297 mm.
    QCOMPARE(first.size.size(QPageSize::Millimeter), QSizeF(182, 257));
    QCOMPARE(first.title, u"Obal pro CD"_s);
    // At 96 dots per inch the frame MainR lies on the template's pixels: its left edge at 51.
    const QImage b5 = paintedAt96(first);
    QVERIFY(isDark(b5, 51, 200));
    QVERIFY(!isDark(b5, 50, 200));
    // At least one of the two pixels right of the edge is light, so the frame line is at most two
    // pixels wide.
    QVERIFY(!isDark(b5, 52, 200) || !isDark(b5, 53, 200));

    TestEnvironment::seedStartDirectory(QDir::currentPath());
    ReportPage a4 = secondEngineCoverTemplate();
    QVERIFY(fillSecondEngineCoverTemplate(a4, withStrips(true), QDir::currentPath()).completed);
    const Page second = composeReportPage(a4);
    QCOMPARE(second.size.size(QPageSize::Millimeter), QSizeF(210, 297));
    QCOMPARE(second.title, u"Obal na CD"_s);
    // The 10 mm margins (about 38 pixels) shift everything: MainR's left edge at 52 + 38.
    const QImage page = paintedAt96(second);
    // 10 mm at 96 dpi is 960 / 25.4 = 37.8 pixels, which rounds to 38.
    const int margin = qRound(10 * 96 / 25.4);
    // On A4 the frame's left edge is at 52, one pixel right of the first engine's 51, before the
    // margin is added.
    QVERIFY(isDark(page, 52 + margin, 300 + margin));
    QVERIFY(!isDark(page, 51 + margin, 300 + margin));
}

RAVELUND_TEST_MAIN(TestReportTemplates)
#include "tst_reporttemplates.moc"
