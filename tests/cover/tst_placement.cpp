/*
 * Checks the placement logic without widgets. It covers which grip a point on a handle frame hits,
 * the pointer shape each grip gets, how a drag delta reshapes a frame, the margins between an
 * element and its handle frame, and clamping a point to the design area. It also covers the
 * name-to-rectangle lookup into a CoverDocument and the PlacementState that tracks the mode, the
 * pressed button and the two picture flags. Table cases feed QTest rows into one slot each. The
 * state cases pass through run, which turns a comma list into PlacementState calls, and describe,
 * which flattens the result into one line compared as a string. Every case builds its own document
 * or state, so no test depends on another's order.
 */
#include <QApplication>
#include <QTest>
#include <limits>

#include "cover/Placement.h"
#include "support/TestEnvironment.h"

// Grip and ElementRect are registered as metatypes so the _data functions can use them as QTest
// column types.
Q_DECLARE_METATYPE(Grip)
Q_DECLARE_METATYPE(ElementRect)

namespace {
// Drives a PlacementState with a comma-separated list of commands and describes the outcome.
void run(PlacementState& state, const QString& commands) {
    // Qt::SkipEmptyParts makes an empty command string run nothing, which is how the "at start"
    // row checks an untouched state. Any word not matched below is taken as a position button
    // name.
    for (const QString& command : commands.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (command == QLatin1String("switch"))
            state.switchPlacementMode();
        else if (command == QLatin1String("release"))
            state.releasePositionButtons();
        else if (command == QLatin1String("on"))
            state.setPlacementMode(true);
        else if (command == QLatin1String("off"))
            state.setPlacementMode(false);
        else if (command == QLatin1String("front"))
            state.toggleFrontPictureButton();
        else if (command == QLatin1String("back"))
            state.toggleBackPictureButton();
        else
            state.clickButton(positionButtonIndex(command));
    }
}

// Gives the mode flag, then the front and back picture flags run together, the pressed button's
// name or "-", the handle's element name or "-", and the visible buttons in kPositionButtons
// order. Two states that print the same line agree in everything the rows check.
QString describe(const PlacementState& state) {
    QStringList visible;
    for (size_t i = 0; i < kPositionButtons.size(); ++i) {
        if (state.isButtonVisible(int(i)))
            visible << QString::fromLatin1(kPositionButtons[i].name);
    }
    // A negative value means nothing is pressed; only then is "-" written instead of indexing
    // kPositionButtons.
    const int pressed = state.pressedButton();
    return QStringLiteral("mode %1 %2%3 pressed %4 handle %5 visible %6")
        .arg(int(state.placementMode()))
        .arg(int(state.frontPictureButtonShown()))
        .arg(int(state.backPictureButtonShown()))
        .arg(pressed < 0 ? QStringLiteral("-") : QString::fromLatin1(kPositionButtons[size_t(pressed)].name))
        .arg(state.handleElement().isEmpty() ? QStringLiteral("-") : state.handleElement())
        .arg(visible.isEmpty() ? QStringLiteral("-") : visible.join(QLatin1Char(' ')));
}

// The buttons seen with the mode on. B6 is not in the list; no row ever makes it visible, even
// while it is pressed.
const QString kAllShown = QStringLiteral("M1 M2 M3 M4 M5 M6 M7 B1 B2 B3 B4 B5 I1 I2 CKP");
} // namespace

// Each private slot is one QTest case; a slot with a _data twin runs once per row that twin adds.
class TestPlacement : public QObject {
    Q_OBJECT

private slots:
    void gripAt_data();
    void gripAt();
    void pointerShapes();
    void dragFrame_data();
    void dragFrame();
    void shrinkingNeverGoesBelowEmpty();
    void margins();
    void clampToArea_data();
    void clampToArea();
    void placedRects();
    void memosFollowLabels();
    void state_data();
    void state();
};

// Corner zones hold points less than 5 pixels from both their edges, measured as x from the left
// and W - x from the right, so 104 on a 105-wide frame is 1 off. An edge zone holds points less
// than 5 from that edge and at most 2.5 from its middle, W/2 or H/2. All other points are Move.
void TestPlacement::gripAt_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Grip>("grip");

    const QSize text(105, 25); // the handle of a 100 x 20 text
    QTest::newRow("top-left corner") << text << QPoint(0, 0) << Grip::TopLeft;
    QTest::newRow("top-left, 4 px in") << text << QPoint(4, 4) << Grip::TopLeft;
    // x = 5 is the first column outside the left zones, so the top-left corner covers x 0 to 4.
    QTest::newRow("5 px is no longer within 5") << text << QPoint(5, 0) << Grip::Move;
    QTest::newRow("bottom-right corner") << text << QPoint(104, 24) << Grip::BottomRight;
    QTest::newRow("bottom-right, 4 px off") << text << QPoint(101, 21) << Grip::BottomRight;
    // 105 - 100 = 5 is not less than 5, and the point is far from both middles, so no zone takes
    // it.
    QTest::newRow("bottom-right, 5 px off") << text << QPoint(100, 24) << Grip::Move;
    QTest::newRow("top-right corner") << text << QPoint(104, 0) << Grip::TopRight;
    QTest::newRow("bottom-left corner") << text << QPoint(0, 24) << Grip::BottomLeft;
    QTest::newRow("top edge, middle") << text << QPoint(52, 0) << Grip::Top;
    QTest::newRow("top edge, 4 px down") << text << QPoint(52, 4) << Grip::Top;
    QTest::newRow("top edge, 5 px down") << text << QPoint(52, 5) << Grip::Move;
    QTest::newRow("bottom edge") << text << QPoint(52, 24) << Grip::Bottom;
    QTest::newRow("left edge") << text << QPoint(0, 12) << Grip::Left;
    QTest::newRow("right edge") << text << QPoint(104, 12) << Grip::Right;
    QTest::newRow("inside") << text << QPoint(30, 12) << Grip::Move;

    // W/2 and H/2 are exact halves: 52.5 and 12.5 here.
    QTest::newRow("half: 2.5 left of the middle") << text << QPoint(50, 0) << Grip::Top;
    QTest::newRow("half: 2.5 right of the middle") << text << QPoint(55, 0) << Grip::Top;
    // |49 - 52.5| = 3.5 is over 2.5, so on a 105-wide frame the top zone spans columns 50 to 55.
    QTest::newRow("half: 3.5 left of the middle") << text << QPoint(49, 0) << Grip::Move;
    QTest::newRow("half: 3.5 right of the middle") << text << QPoint(56, 24) << Grip::Move;
    QTest::newRow("half: 2.5 below the middle") << text << QPoint(0, 15) << Grip::Left;
    QTest::newRow("half: 2.5 above the middle") << text << QPoint(104, 10) << Grip::Right;
    QTest::newRow("half: 3.5 below the middle") << text << QPoint(0, 16) << Grip::Move;
    // With W = 100 the middle is 50 and the top zone spans only 48 to 52; 53 is 3 off.
    QTest::newRow("even size: 3 from the middle is out") << QSize(100, 20) << QPoint(53, 0) << Grip::Move;

    // On a small frame the zones overlap and the later test wins. Two corners only ever overlap
    // within an edge zone, so on any frame an edge beats the corners around it.
    const QSize small(8, 8); // the handle of a 3 x 3 element
    QTest::newRow("small: top-left only") << small << QPoint(1, 1) << Grip::TopLeft;
    QTest::newRow("small: top edge over both top corners") << small << QPoint(4, 0) << Grip::Top;
    QTest::newRow("small: bottom edge over both bottom corners") << small << QPoint(4, 7) << Grip::Bottom;
    // (2, 2) on 8 x 8 is 2 from both middles, so it lies in the top and left edge zones and the
    // top-left corner. Left winning shows the left edge is tested after the top edge.
    QTest::newRow("small: left edge over top edge and corner") << small << QPoint(2, 2) << Grip::Left;
    // In the same way Right beats Top, so the right edge is tested after the top edge too.
    QTest::newRow("small: right edge over top edge and corner") << small << QPoint(6, 2) << Grip::Right;
    QTest::newRow("small: left edge over both left corners") << QSize(12, 8) << QPoint(0, 4) << Grip::Left;
    // |7 - 4| = 3 is over 2.5, so the left edge zone does not reach the point and the corner
    // stands.
    QTest::newRow("small: bottom-left beside the left edge")
        << QSize(30, 8) << QPoint(1, 7) << Grip::BottomLeft;
    // On 5 x 5 the point (2, 2) is inside all four corner zones and 0.5 from both middles, so all
    // eight zones meet. Right winning shows the right edge is tested last of all.
    QTest::newRow("minimum frame: the middle is the right edge")
        << QSize(5, 5) << QPoint(2, 2) << Grip::Right;
}

void TestPlacement::gripAt() {
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(Grip, grip);
    // ::gripAt names the free function rather than this slot of the same name; dragFrame,
    // clampToArea and memosFollowLabels below do the same.
    QCOMPARE(::gripAt(point, size), grip);
}

void TestPlacement::pointerShapes() {
    // Opposite corners share a diagonal; the move has a shape of its own.
    QCOMPARE(pointerShapeFor(Grip::TopLeft), pointerShapeFor(Grip::BottomRight));
    QCOMPARE(pointerShapeFor(Grip::TopRight), pointerShapeFor(Grip::BottomLeft));
    QVERIFY(pointerShapeFor(Grip::TopLeft) != pointerShapeFor(Grip::TopRight));
    QCOMPARE(pointerShapeFor(Grip::Top), Qt::SizeVerCursor);
    QCOMPARE(pointerShapeFor(Grip::Bottom), Qt::SizeVerCursor);
    QCOMPARE(pointerShapeFor(Grip::Left), Qt::SizeHorCursor);
    QCOMPARE(pointerShapeFor(Grip::Right), Qt::SizeHorCursor);
    QCOMPARE(pointerShapeFor(Grip::TopLeft), Qt::SizeFDiagCursor);
    QCOMPARE(pointerShapeFor(Grip::TopRight), Qt::SizeBDiagCursor);
    // Only a difference from the plain arrow is required here; the widget test pins the move shape
    // to SizeAllCursor.
    QVERIFY(pointerShapeFor(Grip::Move) != Qt::ArrowCursor);
}

// With f = {left 10, top 20, width 100, height 50} and delta (7, -4): a left grip adds dx to left
// and subtracts it from width (17, 93). A top grip adds dy to top and subtracts it from height
// (16, 54). Right and bottom grips add dx to width and dy to height (107, 46). Move shifts left
// and top only.
void TestPlacement::dragFrame_data() {
    QTest::addColumn<ElementRect>("start");
    QTest::addColumn<Grip>("grip");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<ElementRect>("frame");

    const ElementRect f{10, 20, 100, 50};
    const QPoint d(7, -4);
    // Each grip changes exactly its own fields.
    QTest::newRow("top-left") << f << Grip::TopLeft << d << ElementRect{17, 16, 93, 54};
    QTest::newRow("bottom-right") << f << Grip::BottomRight << d << ElementRect{10, 20, 107, 46};
    QTest::newRow("top-right") << f << Grip::TopRight << d << ElementRect{10, 16, 107, 54};
    QTest::newRow("bottom-left") << f << Grip::BottomLeft << d << ElementRect{17, 20, 93, 46};
    QTest::newRow("top") << f << Grip::Top << d << ElementRect{10, 16, 100, 54};
    QTest::newRow("bottom") << f << Grip::Bottom << d << ElementRect{10, 20, 100, 46};
    QTest::newRow("left") << f << Grip::Left << d << ElementRect{17, 20, 93, 50};
    QTest::newRow("right") << f << Grip::Right << d << ElementRect{10, 20, 107, 50};
    QTest::newRow("move") << f << Grip::Move << d << ElementRect{17, 16, 100, 50};

    // Below the minimum the size stops at 5; the moved edge's position is not corrected.
    QTest::newRow("right past the left edge")
        << f << Grip::Right << QPoint(-200, 0) << ElementRect{10, 20, 5, 50};
    QTest::newRow("bottom past the top")
        << f << Grip::Bottom << QPoint(0, -49) << ElementRect{10, 20, 100, 5};
    QTest::newRow("exactly the minimum")
        << f << Grip::Bottom << QPoint(0, -45) << ElementRect{10, 20, 100, 5};
    // left becomes 10 + 150 = 160 and width 100 - 150 = -50, raised to 5; left keeps 160.
    QTest::newRow("left past the right edge")
        << f << Grip::Left << QPoint(150, 0) << ElementRect{160, 20, 5, 50};

    // Rectangles from damaged files hold huge values; the arithmetic saturates.
    const int big = std::numeric_limits<int>::max();
    // (big - 2) + 100 would overflow int, so the width stops at big instead.
    QTest::newRow("huge width grows no further")
        << ElementRect{0, 0, big - 2, 10} << Grip::Right << QPoint(100, 0) << ElementRect{0, 0, big, 10};
}

void TestPlacement::dragFrame() {
    QFETCH(ElementRect, start);
    QFETCH(Grip, grip);
    QFETCH(QPoint, delta);
    QFETCH(ElementRect, frame);
    QCOMPARE(::dragFrame(start, grip, delta), frame);
}

// Chains handleFrameAround, dragFrame and elementInside the way a drag does. The frame minimum of
// 5 therefore shows up as an element minimum of 0, 5 less the 5 pixels of margin.
void TestPlacement::shrinkingNeverGoesBelowEmpty() {
    // The bottom-right grip of a 100 x 20 text, 30 right and 10 down, gives 130 x 30.
    const ElementRect text{200, 300, 100, 20};
    QCOMPARE(elementInside(::dragFrame(handleFrameAround(text), Grip::BottomRight, QPoint(30, 10))),
             (ElementRect{200, 300, 130, 30}));

    // The top-left grip of a 3 x 3 element dragged outwards and back inwards: the element grows,
    // comes back and then stays at 0 x 0 however far the pointer goes.
    const ElementRect tiny{100, 100, 3, 3};
    // The frame is {98, 98, 8, 8}. A top-left drag by step s gives frame width 8 - s, at least 5,
    // so the element width is 3 - s, at least 0. At s = -20 the width is 23; it reaches 0 at s = 3
    // and stays there up to s = 40.
    const ElementRect frame = handleFrameAround(tiny);
    for (int step = -20; step <= 40; ++step) {
        const ElementRect element = elementInside(::dragFrame(frame, Grip::TopLeft, QPoint(step, step)));
        QVERIFY2(element.width >= 0 && element.height >= 0, qPrintable(QString::number(step)));
        QCOMPARE(element.width, std::max(0, 3 - step));
        QCOMPARE(element.height, std::max(0, 3 - step));
    }
    // Outwards by 10 the frame is {88, 88, 18, 18}, so the element is {90, 90, 13, 13}.
    QCOMPARE(elementInside(::dragFrame(frame, Grip::TopLeft, QPoint(-10, -10))),
             (ElementRect{90, 90, 13, 13}));
    // A zero delta round-trips exactly, so the margin added and the margin removed cancel.
    QCOMPARE(elementInside(::dragFrame(frame, Grip::TopLeft, QPoint(0, 0))), tiny);
}

// handleFrameAround moves left and top out by 2 and adds 5 to width and height; elementInside
// takes the same amounts back.
void TestPlacement::margins() {
    // 2 pixels left and top, 3 right and bottom.
    QCOMPARE(handleFrameAround({79, 85, 410, 44}), (ElementRect{77, 83, 415, 49}));
    QCOMPARE(elementInside({77, 83, 415, 49}), (ElementRect{79, 85, 410, 44}));
    // An empty element still gets a 5 x 5 frame, the same minimum that dragFrame keeps.
    QCOMPARE(handleFrameAround({0, 0, 0, 0}), (ElementRect{-2, -2, 5, 5}));
    const int big = std::numeric_limits<int>::max();
    // big + 5 saturates at big instead of wrapping to a negative width.
    QCOMPARE(handleFrameAround({0, 0, big, big}).width, big);
    QCOMPARE(elementInside({std::numeric_limits<int>::min(), 0, 5, 5}).left,
             std::numeric_limits<int>::min() + 2);
}

// Each coordinate is held to the closed range from 0 to the area's size. On a 904 x 1102 area the
// point (904, 1102), one past the last pixel, therefore comes back unchanged.
void TestPlacement::clampToArea_data() {
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QPoint>("clamped");
    QTest::newRow("inside") << QPoint(450, 600) << QPoint(450, 600);
    QTest::newRow("past the right edge") << QPoint(1500, 600) << QPoint(904, 600);
    QTest::newRow("above and left") << QPoint(-30, -1) << QPoint(0, 0);
    QTest::newRow("below") << QPoint(10, 5000) << QPoint(10, 1102);
    QTest::newRow("the far corner itself") << QPoint(904, 1102) << QPoint(904, 1102);
}

void TestPlacement::clampToArea() {
    QFETCH(QPoint, point);
    QFETCH(QPoint, clamped);
    QCOMPARE(::clampToArea(point, QSize(904, 1102)), clamped);
}

// placedRect returns a pointer into the given document for a name it places and null otherwise.
// The first loop compares addresses, so each pointer is the document's own field and writes
// through it change the document.
void TestPlacement::placedRects() {
    CoverDocument doc;
    const std::pair<const char*, ElementRect*> expected[] = {
        {"MTht", &doc.MTht.rect}, {"MTdt", &doc.MTdt.rect},     {"BTht", &doc.BTht.rect},
        {"BTno", &doc.BTno.rect}, {"BTo2", &doc.BTo2.rect},     {"BTit2", &doc.BTit2.rect},
        {"BTdt", &doc.BTdt.rect}, {"IM1", &doc.IM1.rect},       {"IM2", &doc.IM2.rect},
        {"CK", &doc.CK.rect},     {"BckImg", &doc.BckImg.rect},
    };
    for (const auto& [name, rect] : expected)
        QVERIFY2(placedRect(doc, QString::fromLatin1(name)) == rect, name);
    // Every button's element can take the handle; the memos themselves and the front background
    // cannot.
    for (const PositionButtonSpec& entry : kPositionButtons)
        QVERIFY2(placedRect(doc, QString::fromLatin1(entry.element)), entry.name);
    // BTo has a rectangle of its own, as memosFollowLabels below shows, yet placedRect hands out
    // none for it.
    QVERIFY(!placedRect(doc, QStringLiteral("BTo")));
    QVERIFY(!placedRect(doc, QStringLiteral("MainImg")));
    QVERIFY(!placedRect(doc, QString()));
}

// ::memosFollowLabels copies BTo2's rectangle into BTo and BTit2's into BTit. It returns false
// here while both pairs already match, and true once BTo2 has moved.
void TestPlacement::memosFollowLabels() {
    CoverDocument doc;
    doc.BTo.rect = doc.BTo2.rect;
    doc.BTit.rect = doc.BTit2.rect;
    QVERIFY(!::memosFollowLabels(doc));
    doc.BTo2.rect = {300, 700, 150, 90};
    QVERIFY(::memosFollowLabels(doc));
    QCOMPARE(doc.BTo.rect, (ElementRect{300, 700, 150, 90}));
    // BTit already matched BTit2 and still does.
    QCOMPARE(doc.BTit.rect, doc.BTit2.rect);
}

// Each row starts from a fresh PlacementState: commands is the list given to run, and outcome is
// the line describe must produce.
void TestPlacement::state_data() {
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("outcome");

    QTest::newRow("at start") << ""
                              << "mode 0 00 pressed - handle - visible -";
    // Switching the mode on also sets both picture flags, so I1 and I2 join the other visible
    // buttons.
    QTest::newRow("mode on") << "switch"
                             << "mode 1 11 pressed - handle - visible " + kAllShown;
    QTest::newRow("mode on and off") << "switch,switch"
                                     << "mode 0 00 pressed - handle - visible -";
    QTest::newRow("press") << "switch,M1"
                           << "mode 1 11 pressed M1 handle MTht visible " + kAllShown;
    QTest::newRow("pressing another raises the first")
        << "switch,M1,M2"
        << "mode 1 11 pressed M2 handle MThn visible " + kAllShown;
    // Clicking the pressed button releases it and clears the handle. The M1,M2 row shows that a
    // second button replaces the first, so at most one is pressed.
    QTest::newRow("pressing the pressed one raises it")
        << "switch,M1,M1"
        << "mode 1 11 pressed - handle - visible " + kAllShown;
    QTest::newRow("contents list by its label") << "switch,B3"
                                                << "mode 1 11 pressed B3 handle BTo2 visible " + kAllShown;
    QTest::newRow("release") << "switch,B5,release"
                             << "mode 1 11 pressed - handle - visible " + kAllShown;
    // release keeps CKP pressed and still clears its handle, unlike B5 in the row above.
    QTest::newRow("release leaves the barcode button pressed")
        << "switch,CKP,release"
        << "mode 1 11 pressed CKP handle - visible " + kAllShown;
    QTest::newRow("switching off detaches") << "switch,M3,switch"
                                            << "mode 0 00 pressed - handle - visible -";
    // B6 works with the mode off and gives BckImg the handle, yet isButtonVisible stays false for
    // it.
    QTest::newRow("the back picture's button takes the handle but never shows")
        << "B6"
        << "mode 0 00 pressed B6 handle BckImg visible -";
    QTest::newRow("front picture button on its own") << "front"
                                                     << "mode 0 10 pressed - handle - visible I1";
    QTest::newRow("back picture button on its own") << "back"
                                                    << "mode 0 01 pressed - handle - visible I2";
    // Turning the front picture flag off hides I1 but leaves it pressed and IM1 holding the
    // handle.
    QTest::newRow("hiding I1 while pressed leaves the handle")
        << "switch,I1,front"
        << "mode 1 01 pressed I1 handle IM1 visible M1 M2 M3 M4 M5 M6 M7 B1 B2 B3 B4 B5 I2 CKP";
    // The switch sets both picture flags rather than toggling them: front was already on and stays
    // on.
    QTest::newRow("switching sets both picture checks")
        << "front,switch"
        << "mode 1 11 pressed - handle - visible " + kAllShown;
    // off acts like a second switch, so the release that follows finds nothing left to clear.
    QTest::newRow("set off") << "switch,M2,off,release"
                             << "mode 0 00 pressed - handle - visible -";
}

void TestPlacement::state() {
    QFETCH(QString, commands);
    QFETCH(QString, outcome);
    PlacementState state;
    run(state, commands);
    QCOMPARE(describe(state), outcome);
}

RAVELUND_TEST_MAIN(TestPlacement)
#include "tst_placement.moc"
