/*
 * Tests the cover design surface widget: its fixed size and opening scroll position inside a
 * DesignScrollArea, and whether its rendering matches paintCover with furniture pixel for pixel.
 * It also checks that the surface repaints when told the document changed, and that it reads a
 * replacement document. Hit testing through itemAt, the three click signals and the tooltips are
 * driven from data tables. For those cases, arrange edits a fresh CoverDocument according to a
 * setup string before the surface is built over it, so the surface sees those edits from the
 * start.
 */
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

#include "cover/ui/DesignSurface.h"
#include "support/TestEnvironment.h"

namespace {
// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // Incremented once per QEvent::Paint; the count is read before and after a change to detect a
    // repaint.
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base class returns false, so the filter only watches and every paint still reaches
        // the surface.
        return QObject::eventFilter(watched, event);
    }
};

// The arrangements the click cases need.
void arrange(CoverDocument& d, const QString& setup) {
    // An empty or unknown setup string matches no branch and leaves the default document as it is;
    // most click rows rely on that.
    if (setup == QLatin1String("logo shown")) {
        d.logo.shown = true;
        // The logo layout is recomputed from spine after enabling the logo, which places TXTL and
        // TXTR where the click rows expect them: (60,1045) and (610,615).
        applyLogoLayout(d.spine, d.logo);
    } else if (setup == QLatin1String("back moving picture over contents")) {
        // This rect spans x 100..300 and y 650..770, so it covers the contents label's point
        // (150,700); the click row still expects BTo2, so the label must win over IM2 there.
        d.IM2.rect = {100, 650, 200, 120};
    } else if (setup == QLatin1String("back moving picture over first line")) {
        // A 30-pixel-high rect spanning y 600..630 covers (150,620), where the click row expects
        // IM2 to be the top-most item.
        d.IM2.rect = {100, 600, 200, 30};
    } else if (setup == QLatin1String("contents hidden")) {
        // Hidden items drop out of hit testing, so the point (150,700) falls through to BckImg.
        d.BTo2.visible = false;
    } else if (setup == QLatin1String("strips hidden")) {
        // With the strips hidden, (60,800) falls through to BckRL.
        d.spine.visible = false;
    }
}
} // namespace

class TestDesignSurface : public QObject {
    Q_OBJECT

private slots:
    void panelAndScrollArea();
    void paintsTheCoverThroughThePainter();
    void repaintsWhenTheDocumentChanges();
    void clicks_data();
    void clicks();
    void clickNeedsPressAndReleaseOnTheSameItem();
    void hints_data();
    void hints();
};

void TestDesignSurface::panelAndScrollArea() {
    CoverDocument document;
    auto* surface = new DesignSurface(document);
    DesignScrollArea area(surface);
    area.resize(1000, 500);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    // The size is fixed and independent of the 1000x500 area, so the area needs a vertical scroll
    // bar and can reach the offset of 450.
    QCOMPARE(surface->size(), QSize(904, 1102));
    QCOMPARE(surface->objectName(), QStringLiteral("Panel1"));
    QCOMPARE(area.objectName(), QStringLiteral("SB"));
    QCOMPARE(area.frameShape(), QFrame::NoFrame);
    QCOMPARE(area.toolTip(), QStringLiteral("V této oblasti lze posouvat kolečkem myši"));
    // The view opens scrolled down to where the back inlay begins, and follows a dragged thumb.
    QCOMPARE(area.verticalScrollBar()->value(), 450);
    // Surface y 450 maps to area y 0, which shows that the widget itself is moved and not only the
    // bar's value.
    QCOMPARE(surface->mapTo(&area, QPoint(0, 450)).y(), 0);
    QVERIFY(area.verticalScrollBar()->hasTracking());
    QCOMPARE(surface->font().pixelSize(), 11);
}

void TestDesignSurface::paintsTheCoverThroughThePainter() {
    CoverDocument document;
    document.logo.shown = true;
    document.logo.text = QStringLiteral("Logo");
    applyLogoLayout(document.spine, document.logo);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(200, 220, 255));
    document.IM2.picture = Picture::fromImage(photo);
    DesignSurface surface(document);

    // The grab is converted to ARGB32 so it compares equal to an ARGB32 reference painted on
    // white; any drift between the surface's paint path and paintCover with drawFurniture fails
    // the comparison.
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QImage expected(kDesignSurfaceSize, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        CoverPaintOptions options;
        options.drawFurniture = true;
        paintCover(painter, document, options);
    }
    QCOMPARE(shown, expected);
    // Frames and captions belong to the surface: the paper alone would not have them.
    QCOMPARE(shown.pixelColor(51, 300), QColor(Qt::black));

    // When RAVELUND_SURFACE_PNG holds a path, the grabbed image is saved there for inspection;
    // when it is unset or empty, nothing is written.
    const QByteArray out = qgetenv("RAVELUND_SURFACE_PNG");
    if (!out.isEmpty())
        shown.save(QString::fromLocal8Bit(out));
}

void TestDesignSurface::repaintsWhenTheDocumentChanges() {
    CoverDocument document;
    auto* surface = new DesignSurface(document);
    DesignScrollArea area(surface);
    area.resize(1000, 700);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    PaintCounter counter;
    surface->installEventFilter(&counter);
    // The short wait lets paints from showing the window finish before the baseline is taken, so a
    // later rise comes from documentChanged.
    QTest::qWait(50);
    const int before = counter.paints;

    document.BTht.text = QStringLiteral("Nový text");
    surface->documentChanged();
    // The check polls, because a repaint need not arrive while documentChanged is still running.
    QTRY_VERIFY(counter.paints > before);

    // A replaced document is shown from then on.
    CoverDocument other;
    other.BTht.visible = false;
    surface->setDocument(other);
    QCOMPARE(&surface->document(), &other);
    // other hides BTht, so this point must not resolve to BTht; that proves hit testing now reads
    // other and not the first document.
    QVERIFY(surface->itemAt(QPoint(400, 620)) != QLatin1String("BTht"));
}

void TestDesignSurface::clicks_data() {
    // Each row gives a setup for arrange, a surface point, the item itemAt must report there, and
    // which signal a left click emits. An empty item means nothing is hit; an empty signal with a
    // named item, as for MTht and Lb2, means that item is hit but stays silent.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("item");   // the top-most item there
    QTest::addColumn<QString>("signal"); // "memo", "caption", "spine" or none
    QTest::newRow("contents label") << "" << QPoint(150, 700) << "BTo2"
                                    << "memo";
    QTest::newRow("info label") << "" << QPoint(150, 950) << "BTit2"
                                << "memo";
    QTest::newRow("front moving picture caption") << "" << QPoint(310, 38) << "Lb1"
                                                  << "caption";
    QTest::newRow("back moving picture caption") << "" << QPoint(310, 570) << "LB3"
                                                 << "caption";
    QTest::newRow("left strip") << "" << QPoint(60, 800) << "CDL"
                                << "spine";
    QTest::newRow("right strip") << "" << QPoint(610, 800) << "CDR"
                                 << "spine";
    QTest::newRow("left logo box") << "logo shown" << QPoint(60, 1045) << "TXTL"
                                   << "spine";
    QTest::newRow("right logo box") << "logo shown" << QPoint(610, 615) << "TXTR"
                                    << "spine";
    QTest::newRow("front title") << "" << QPoint(200, 100) << "MTht"
                                 << "";
    QTest::newRow("size caption") << "" << QPoint(455, 56) << "Lb2"
                                  << "";
    QTest::newRow("empty panel") << "" << QPoint(800, 300) << ""
                                 << "";
    QTest::newRow("contents over moving picture")
        << "back moving picture over contents" << QPoint(150, 700) << "BTo2"
        << "memo";
    QTest::newRow("moving picture over first line")
        << "back moving picture over first line" << QPoint(150, 620) << "IM2"
        << "";
    QTest::newRow("hidden contents label") << "contents hidden" << QPoint(150, 700) << "BckImg"
                                           << "";
    QTest::newRow("hidden strip") << "strips hidden" << QPoint(60, 800) << "BckRL"
                                  << "";
}

void TestDesignSurface::clicks() {
    QFETCH(QString, setup);
    QFETCH(QPoint, point);
    QFETCH(QString, item);
    QFETCH(QString, signal);
    CoverDocument document;
    arrange(document, setup);
    DesignSurface surface(document);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    // The hit is checked before clicking, so a wrong signal count points at the click handling
    // rather than at hit testing.
    QCOMPARE(surface.itemAt(point), item);

    QSignalSpy memo(&surface, &DesignSurface::memoLabelClicked);
    QSignalSpy caption(&surface, &DesignSurface::movingPictureCaptionClicked);
    QSignalSpy spine(&surface, &DesignSurface::spineClicked);
    QTest::mouseClick(&surface, Qt::LeftButton, {}, point);
    QCOMPARE(memo.count(), signal == QLatin1String("memo") ? 1 : 0);
    QCOMPARE(caption.count(), signal == QLatin1String("caption") ? 1 : 0);
    QCOMPARE(spine.count(), signal == QLatin1String("spine") ? 1 : 0);
    // Whichever signal fired carries the clicked item's name as its first argument.
    for (QSignalSpy* spy : {&memo, &caption, &spine}) {
        if (!spy->isEmpty())
            QCOMPARE(spy->first().first().toString(), item);
    }
    // Only the left button clicks.
    QTest::mouseClick(&surface, Qt::RightButton, {}, point);
    // The total is still what the left click alone produced: at most one, or zero for silent rows.
    QCOMPARE(memo.count() + caption.count() + spine.count(), signal.isEmpty() ? 0 : 1);
}

void TestDesignSurface::clickNeedsPressAndReleaseOnTheSameItem() {
    CoverDocument document;
    DesignSurface surface(document);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QSignalSpy spine(&surface, &DesignSurface::spineClicked);
    // Press on CDL and release on CDR: two different items, so no click.
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(60, 800));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(610, 800));
    QCOMPARE(spine.count(), 0);
    // Press and release at different points of the same strip (CDL, from (60,700) to (62,900))
    // still count as one click.
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(60, 700));
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(62, 900));
    QCOMPARE(spine.count(), 1);
}

void TestDesignSurface::hints_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("hint");
    // Points without an item hint fall back to the scroll area's own text, the same string
    // panelAndScrollArea expects from area.toolTip().
    const QString area = QStringLiteral("V této oblasti lze posouvat kolečkem myši");
    QTest::newRow("front title") << QPoint(200, 100) << "Text";
    QTest::newRow("bottom back line") << QPoint(200, 1030) << "Text";
    QTest::newRow("contents label") << QPoint(150, 700) << "Text";
    QTest::newRow("left strip") << QPoint(60, 800) << "Boční název";
    QTest::newRow("right strip") << QPoint(610, 800) << "Boční název";
    QTest::newRow("front size") << QPoint(455, 56) << "Rozměr přední strany v pixelech";
    QTest::newRow("back size") << QPoint(540, 588) << "Rozměr zadní strany v pixelech";
    QTest::newRow("front picture without a hint") << QPoint(60, 300) << area;
    QTest::newRow("empty panel") << QPoint(800, 300) << area;
}

void TestDesignSurface::hints() {
    QFETCH(QPoint, point);
    QFETCH(QString, hint);
    CoverDocument document;
    auto* surface = new DesignSurface(document);
    DesignScrollArea area(surface);
    // The area is larger than the 904x1102 surface, so every hint point is on screen.
    area.resize(1000, 1200);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // Hiding any tooltip left from an earlier row ensures that isVisible only turns true because
    // of this event.
    QToolTip::hideText();
    // A ToolTip help event carrying both the local and the global position takes the same path as
    // hovering the pointer.
    QHelpEvent help(QEvent::ToolTip, point, surface->mapToGlobal(point));
    QApplication::sendEvent(surface, &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), hint);
}

RAVELUND_TEST_MAIN(TestDesignSurface)
#include "tst_designsurface.moc"
