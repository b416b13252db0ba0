#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "cover/ui/DesignSurface.h"
#include "cover/ui/PlacementController.h"
#include "cover/ui/PositionButtons.h"
#include "cover/ui/SelectionHandle.h"
#include "shell/CoverSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

// Registered so drag_data can use ElementRect as a QTest column type.
Q_DECLARE_METATYPE(ElementRect)

namespace {
// A window with the items placement binds to by name, and the design surface on it.
struct MainWindowStandIn {
    // The object names set here must match the ones the placement looks up, since installPlacement
    // receives the whole window.
    explicit MainWindowStandIn(CoverSession& session) {
        window.setObjectName(QStringLiteral("FrmMain"));
        // Each pair holds the address of a member pointer and its name, so one loop creates and
        // names all three actions; item is a QAction** and is written through.
        for (auto [item, name] :
             {std::pair{&ZmenPos, "ZmenPos"}, {&ZmenPos1, "ZmenPos1"}, {&ZmenPos2, "ZmenPos2"}}) {
            *item = new QAction(&window);
            (*item)->setObjectName(QString::fromLatin1(name));
        }
        // The window's own handler ticks the item before the placement's runs, as a checkable item
        // does by itself.
        ZmenPos->setCheckable(true);
        // Only ZmenPos is made checkable here. A QAction that is not checkable ignores setChecked,
        // so the switches rows that find ZmenPos1 and ZmenPos2 checked rely on the placement
        // making them checkable.
        APohyb = new QToolButton(&window);
        APohyb->setObjectName(QStringLiteral("APohyb"));
        // The tool button sits at x 910, right of the 904-wide area the drag rows clamp to and
        // inside the 940-wide window.
        APohyb->setGeometry(910, 0, 24, 24);
        surface = new DesignSurface(session.document(), &window);
        QObject::connect(&session, &CoverSession::documentChanged, surface, &DesignSurface::documentChanged);
        // The controller returned here is how the tests reach the buttons, the handle and the
        // PlacementState.
        placement = installPlacement(*surface, session, window);
        window.resize(940, 1102);
    }

    // Declared first, so it exists before the constructor body parents everything to it and is
    // destroyed after the members below.
    QWidget window;
    // The actions, the tool button and the surface are children of window, which deletes them;
    // these pointers own nothing.
    QAction* ZmenPos = nullptr;
    QAction* ZmenPos1 = nullptr;
    QAction* ZmenPos2 = nullptr;
    QToolButton* APohyb = nullptr;
    DesignSurface* surface = nullptr;
    PlacementController* placement = nullptr;
};

// The pointer passing over a widget with no button held.
void hover(QWidget* widget, QPoint pos) {
    // The event is built by hand with Qt::NoButton and delivered by sendEvent before it returns,
    // so the next line already sees the new cursor or document.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Returns the geometry the handle widget should have for an element, for example QRect(77, 83,
// 415, 49) for {79, 85, 410, 44}.
QRect frameOf(const ElementRect& element) {
    const ElementRect f = handleFrameAround(element);
    return QRect(f.left, f.top, f.width, f.height);
}
} // namespace

// init gives every test its own session and window. The helpers reach the buttons and handle
// through the controller, and doc() is the live document the tests edit and then announce with
// notifyDocumentChanged.
class TestSelectionHandle : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonsAtStart_data();
    void buttonsAtStart();
    void switches_data();
    void switches();
    void exclusiveButtons();
    void handleLiesAboveEverything();
    void drag_data();
    void drag();
    void clickWithoutMovingChangesNothing();
    void pointerShapes_data();
    void pointerShapes();
    void memosFollowTheirLabels();
    void hidingThePictureButtonKeepsTheHandle();
    void sessionCommandsRelease();
    void undoMovesTheHandleBack();

private:
    void turnModeOn();
    QToolButton* button(const char* name) const {
        return m_main->placement->buttons().button(QString::fromLatin1(name));
    }
    SelectionHandle& handle() const { return m_main->placement->handle(); }
    CoverDocument& doc() const { return m_session->document(); }

    // In this order, destruction drops the window before the session it is connected to and the
    // session before the dialogs it was built with.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<MainWindowStandIn> m_main;
    QString m_start;
};

// Runs before each test. It empties and recreates start under the current directory, seeds it and
// makes it current, so relative paths used during the test resolve inside it. The dialogs come
// before the session, which takes them by reference, and the session comes before the window that
// connects to it.
void TestSelectionHandle::init() {
    m_start = QDir::current().filePath(QStringLiteral("start"));
    QDir(m_start).removeRecursively();
    QDir().mkpath(m_start);
    TestEnvironment::seedStartDirectory(m_start);
    QDir::setCurrent(m_start);
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_main = std::make_unique<MainWindowStandIn>(*m_session);
    m_main->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_main->window));
}

// The unexpected list is checked while everything still exists. The window is then dropped before
// the session. Going back to start's parent lets the next init build start in the same place
// instead of nesting it inside the old one; the dialogs live on until that init replaces them.
void TestSelectionHandle::cleanup() {
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    m_main.reset();
    m_session.reset();
    QDir::setCurrent(QDir(m_start).filePath(QStringLiteral("..")));
}

// Goes through the menu item, the same path as the "menu" rows in switches, and checks that the
// mode really came on.
void TestSelectionHandle::turnModeOn() {
    m_main->ZmenPos->trigger();
    QVERIFY(m_main->placement->state().placementMode());
}

// Sixteen buttons with fixed geometry: seven M buttons in one column at x 518 and 23 high, B1 to
// B5 at x 630, and B6, I1, I2 and CKP near the left side. The M and B buttons share one tooltip,
// I1 and I2 another, and CKP has its own.
void TestSelectionHandle::buttonsAtStart_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("hint");
    const QString text = QStringLiteral("Změna pozice textu");
    const QString picture = QStringLiteral("Změna pozice pohyblivého obrázku");
    const int tops[] = {78, 161, 223, 285, 374, 451, 505};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("M%d", i + 1) << QStringLiteral("M%1").arg(i + 1) << QRect(518, tops[i], 22, 23)
                                    << text;
    QTest::newRow("B1") << "B1" << QRect(630, 618, 22, 22) << text;
    QTest::newRow("B2") << "B2" << QRect(630, 674, 22, 22) << text;
    QTest::newRow("B3") << "B3" << QRect(630, 715, 22, 22) << text;
    QTest::newRow("B4") << "B4" << QRect(630, 953, 22, 22) << text;
    QTest::newRow("B5") << "B5" << QRect(630, 1024, 22, 22) << text;
    QTest::newRow("B6") << "B6" << QRect(16, 1026, 22, 22) << text;
    QTest::newRow("I1") << "I1" << QRect(17, 43, 22, 22) << picture;
    QTest::newRow("I2") << "I2" << QRect(16, 580, 22, 22) << picture;
    QTest::newRow("CKP") << "CKP" << QRect(16, 620, 22, 22) << QStringLiteral("Změna pozice čárového kódu");
}

// Before any command every button is found by name among the surface's children: checkable,
// unchecked, hidden and with an icon. Neither the handle nor ZmenPos shows the mode.
void TestSelectionHandle::buttonsAtStart() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, hint);
    auto* b = m_main->surface->findChild<QToolButton*>(name);
    QVERIFY(b);
    QCOMPARE(b->geometry(), geometry);
    QCOMPARE(b->toolTip(), hint);
    QVERIFY(b->isCheckable());
    QVERIFY(!b->isChecked());
    QVERIFY(b->isHidden());
    QVERIFY(!b->icon().isNull());
    QVERIFY(!handle().isVisible());
    QVERIFY(!m_main->ZmenPos->isChecked());
}

// Menu and tool bar toggle the same placement mode, so using one after the other turns it off. The
// captions Lb1 and LB3 toggle the same flags as ZmenPos1 and ZmenPos2, and the checks column lists
// the three actions in that order.
void TestSelectionHandle::switches_data() {
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<QString>("shown");  // visible position buttons
    QTest::addColumn<QString>("checks"); // ZmenPos, ZmenPos1, ZmenPos2

    const QString all = QStringLiteral("M1 M2 M3 M4 M5 M6 M7 B1 B2 B3 B4 B5 I1 I2 CKP");
    QTest::newRow("menu") << QStringList{"menu"} << all << "111";
    QTest::newRow("tool bar") << QStringList{"toolbar"} << all << "111";
    QTest::newRow("menu then tool bar") << QStringList{"menu", "toolbar"} << ""
                                        << "000";
    QTest::newRow("front picture item") << QStringList{"ZmenPos1"} << "I1"
                                        << "010";
    QTest::newRow("back picture item") << QStringList{"ZmenPos2"} << "I2"
                                       << "001";
    QTest::newRow("front picture caption") << QStringList{"Lb1"} << "I1"
                                           << "010";
    QTest::newRow("back picture caption") << QStringList{"LB3"} << "I2"
                                          << "001";
    QTest::newRow("caption twice") << QStringList{"Lb1", "Lb1"} << ""
                                   << "000";
    // Turning the front picture off after the mode hides only I1 and unchecks only ZmenPos1.
    QTest::newRow("mode on, front picture off")
        << QStringList{"menu", "Lb1"} << "M1 M2 M3 M4 M5 M6 M7 B1 B2 B3 B4 B5 I2 CKP"
        << "101";
    // With the back picture already on, turning the mode on still ends with all three actions
    // checked.
    QTest::newRow("picture on its own, then the mode") << QStringList{"ZmenPos2", "menu"} << all << "111";
}

// Every single command must mark the session modified; the flag is cleared before each one so each
// command is checked on its own.
void TestSelectionHandle::switches() {
    QFETCH(QStringList, commands);
    QFETCH(QString, shown);
    QFETCH(QString, checks);
    for (const QString& command : commands) {
        m_session->setModified(false);
        if (command == QLatin1String("menu")) {
            m_main->ZmenPos->trigger();
        } else if (command == QLatin1String("toolbar")) {
            // A real mouse click on APohyb rather than a trigger, so it passes through whatever
            // the placement connected to the button.
            QTest::mouseClick(m_main->APohyb, Qt::LeftButton);
        } else if (command.startsWith(QLatin1String("ZmenPos"))) {
            m_main->window.findChild<QAction*>(command)->trigger();
        } else {
            // Captions are surface items, not widgets, so they are clicked on the surface at the
            // centre of their rectangle.
            const auto caption = m_main->surface->item(command);
            QVERIFY(caption);
            QTest::mouseClick(m_main->surface, Qt::LeftButton, {}, caption->rect.center());
        }
        QVERIFY2(m_session->isModified(), qPrintable(command));
    }
    QStringList visible;
    // isVisible also needs every ancestor shown, which init ensures by showing the window.
    for (const PositionButtonSpec& entry : kPositionButtons) {
        if (button(entry.name)->isVisible())
            visible << QString::fromLatin1(entry.name);
    }
    QCOMPARE(visible.join(QLatin1Char(' ')), shown);
    QCOMPARE(QStringLiteral("%1%2%3")
                 .arg(int(m_main->ZmenPos->isChecked()))
                 .arg(int(m_main->ZmenPos1->isChecked()))
                 .arg(int(m_main->ZmenPos2->isChecked())),
             checks);
}

void TestSelectionHandle::exclusiveButtons() {
    turnModeOn();
    QTest::mouseClick(button("M1"), Qt::LeftButton);
    QVERIFY(button("M1")->isChecked());
    QVERIFY(handle().isVisible());
    QCOMPARE(handle().geometry(), QRect(77, 83, 415, 49)); // around MTht at 79, 85, 410 x 44
    QCOMPARE(handle().objectName(), QStringLiteral("Pohyb"));

    // Pressing M2 raises M1 and moves the handle to MThn.
    QTest::mouseClick(button("M2"), Qt::LeftButton);
    QVERIFY(!button("M1")->isChecked());
    QVERIFY(button("M2")->isChecked());
    QCOMPARE(handle().geometry(), frameOf(doc().MThn.rect));

    // B3 places the contents list's display label, CKP the barcode.
    QTest::mouseClick(button("B3"), Qt::LeftButton);
    QCOMPARE(handle().geometry(), frameOf(doc().BTo2.rect));
    QTest::mouseClick(button("CKP"), Qt::LeftButton);
    QVERIFY(!button("B3")->isChecked());
    QCOMPARE(handle().geometry(), frameOf(doc().CK.rect));

    // Pressing the pressed one raises it and hides the handle.
    QTest::mouseClick(button("CKP"), Qt::LeftButton);
    QVERIFY(!button("CKP")->isChecked());
    QVERIFY(!handle().isVisible());
    for (const PositionButtonSpec& entry : kPositionButtons)
        QVERIFY2(!button(entry.name)->isChecked(), entry.name);

    // Switching the mode off detaches the handle and raises the buttons.
    QTest::mouseClick(button("B5"), Qt::LeftButton);
    QVERIFY(handle().isVisible());
    m_main->ZmenPos->trigger();
    QVERIFY(!handle().isVisible());
    QVERIFY(!button("B5")->isChecked());
}

// With MTht at {10, 30, 520, 60} the handle spans x 8 to 532 and y 28 to 92, which holds the
// centres of M1 (529, 89) and I1 (28, 54). childAt returning the handle there means it is stacked
// above both buttons.
void TestSelectionHandle::handleLiesAboveEverything() {
    // A front text laid over its own position button and the moving picture's: the handle covers
    // both buttons.
    doc().MTht.rect = {10, 30, 520, 60};
    // Announced before the click, so the handle is placed from the edited rectangle.
    m_session->notifyDocumentChanged();
    turnModeOn();
    QTest::mouseClick(button("M1"), Qt::LeftButton);
    for (const char* name : {"M1", "I1"}) {
        const QPoint centre = button(name)->geometry().center();
        QCOMPARE(m_main->surface->childAt(centre), &handle());
    }
}

// Points are in the handle's coordinates, so a press at (200, 10) on a frame whose top-left is
// (70, 174) is at surface (270, 184). The pointer is held inside 0 to 904 and 0 to 1102 on the
// surface before the delta is taken. placed is the element after the whole drag.
void TestSelectionHandle::drag_data() {
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<ElementRect>("start");
    QTest::addColumn<QPoint>("press"); // in the handle's coordinates
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<ElementRect>("placed");

    // Bottom-right grip of a 100 x 20 text 30 right and 10 down: 130 x 30.
    QTest::newRow("bottom-right grip of a text") << "M1" << ElementRect{100, 100, 100, 20} << QPoint(104, 24)
                                                 << QPoint(134, 34) << ElementRect{100, 100, 130, 30};
    QTest::newRow("move") << "M2" << ElementRect{72, 176, 425, 16} << QPoint(200, 10) << QPoint(210, 5)
                          << ElementRect{82, 171, 425, 16};
    // The press lies at surface x 270; the pointer is held at 904.
    QTest::newRow("move past the right edge stops at the edge")
        << "M2" << ElementRect{72, 176, 425, 16} << QPoint(200, 10) << QPoint(1430, 10)
        << ElementRect{706, 176, 425, 16};
    // The top grip at W/2 = 231 of a 462 wide handle; the pointer is held at surface y 0.
    QTest::newRow("top grip above the surface") << "B1" << ElementRect{112, 616, 457, 13} << QPoint(231, 0)
                                                << QPoint(231, -800) << ElementRect{112, 2, 457, 627};
    // A 3 x 3 moving picture squeezed through its top-left grip stops at 0 x 0.
    QTest::newRow("top-left grip of a tiny picture inwards")
        << "I1" << ElementRect{300, 60, 3, 3} << QPoint(1, 1) << QPoint(30, 30) << ElementRect{329, 89, 0, 0};
    // (141, 36) on the 142 x 73 frame is 1 from the right side and 0.5 from the middle height, so
    // it hits the right grip; moving 20 to the right gives width 157.
    QTest::newRow("right grip of the barcode") << "CKP" << ElementRect{440, 624, 137, 68} << QPoint(141, 36)
                                               << QPoint(161, 36) << ElementRect{440, 624, 157, 68};
    // (0, 75) is the middle of the left side of the 150-high frame. Moving 40 left puts left at 72
    // and widens the element to 209.
    QTest::newRow("left grip of the info text") << "B4" << ElementRect{112, 870, 169, 145} << QPoint(0, 75)
                                                << QPoint(-40, 75) << ElementRect{72, 870, 209, 145};
}

void TestSelectionHandle::drag() {
    QFETCH(QString, buttonName);
    QFETCH(ElementRect, start);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(ElementRect, placed);

    // kPositionButtons ties the row's button to its element name, so the button decides which
    // rectangle is edited and later checked.
    const int index = positionButtonIndex(buttonName);
    ElementRect* element = placedRect(doc(), QString::fromLatin1(kPositionButtons[size_t(index)].element));
    *element = start;
    m_session->notifyDocumentChanged();
    turnModeOn();
    QTest::mouseClick(m_main->placement->buttons().button(index), Qt::LeftButton);
    QCOMPARE(handle().geometry(), frameOf(start));
    // Modified is cleared after setup, and the undo stack is confirmed empty, so only the drag
    // itself is measured.
    m_session->setModified(false);
    QVERIFY(!m_session->canUndo());

    // While the button is held only the outline follows the pointer.
    QTest::mousePress(&handle(), Qt::LeftButton, {}, press);
    QVERIFY(handle().isDragging());
    // An intermediate move comes first. The final outline must still equal the frame for the whole
    // press-to-release delta.
    QTest::mouseMove(&handle(), (press + release) / 2);
    QTest::mouseMove(&handle(), release);
    QCOMPARE(*element, start);
    QCOMPARE(handle().geometry(), frameOf(start));
    QCOMPARE(handle().outline(), handleFrameAround(placed));

    QTest::mouseRelease(&handle(), Qt::LeftButton, {}, release);
    QVERIFY(!handle().isDragging());
    QCOMPARE(*element, placed);
    QCOMPARE(handle().geometry(), frameOf(placed));
    QVERIFY(m_session->isModified());

    // The whole drag is one step.
    QVERIFY(m_session->canUndo());
    m_session->undo();
    QCOMPARE(*placedRect(doc(), QString::fromLatin1(kPositionButtons[size_t(index)].element)), start);
    QVERIFY(!m_session->canUndo());
}

// A click with no movement, and a drag that returns to its press point, both give a zero delta: no
// document change, no undo step and no modified flag.
void TestSelectionHandle::clickWithoutMovingChangesNothing() {
    turnModeOn();
    QTest::mouseClick(button("M4"), Qt::LeftButton);
    const ElementRect before = doc().MTdn.rect;
    m_session->setModified(false);
    QTest::mouseClick(&handle(), Qt::LeftButton, {}, QPoint(50, 8));
    // A drag that comes back to where it started is no step either.
    QTest::mousePress(&handle(), Qt::LeftButton, {}, QPoint(50, 8));
    QTest::mouseMove(&handle(), QPoint(90, 30));
    QTest::mouseRelease(&handle(), Qt::LeftButton, {}, QPoint(50, 8));
    QCOMPARE(doc().MTdn.rect, before);
    QVERIFY(!m_session->canUndo());
    QVERIFY(!m_session->isModified());
}

// Each point lies in exactly one zone of the 105 x 25 frame. For example (52, 1) is 0.5 from the
// middle 52.5, and (103, 14) is 2 from the right and 1.5 from the middle 12.5. Inside points get
// SizeAllCursor.
void TestSelectionHandle::pointerShapes_data() {
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<Qt::CursorShape>("shape");
    // The handle of a 100 x 20 text is 105 x 25.
    QTest::newRow("top-left") << QPoint(1, 1) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-right") << QPoint(103, 23) << Qt::SizeFDiagCursor;
    QTest::newRow("top-right") << QPoint(103, 1) << Qt::SizeBDiagCursor;
    QTest::newRow("bottom-left") << QPoint(1, 23) << Qt::SizeBDiagCursor;
    QTest::newRow("top") << QPoint(52, 1) << Qt::SizeVerCursor;
    QTest::newRow("bottom") << QPoint(54, 23) << Qt::SizeVerCursor;
    QTest::newRow("left") << QPoint(1, 12) << Qt::SizeHorCursor;
    QTest::newRow("right") << QPoint(103, 14) << Qt::SizeHorCursor;
    QTest::newRow("inside") << QPoint(30, 12) << Qt::SizeAllCursor;
}

// The cursor stays the arrow after the click until the pointer passes over the handle; one hover
// then sets the shape of the grip under it.
void TestSelectionHandle::pointerShapes() {
    QFETCH(QPoint, pos);
    QFETCH(Qt::CursorShape, shape);
    doc().MTn.rect = {150, 200, 100, 20};
    m_session->notifyDocumentChanged();
    turnModeOn();
    QTest::mouseClick(button("M3"), Qt::LeftButton);
    QCOMPARE(handle().cursor().shape(), Qt::ArrowCursor);
    hover(&handle(), pos);
    QCOMPARE(handle().cursor().shape(), shape);
}

// Pressing B3 alone leaves the memo rectangles apart. The first hover over the handle makes BTo
// and BTit take the rectangles of BTo2 and BTit2 without adding an undo step.
void TestSelectionHandle::memosFollowTheirLabels() {
    // Until a project brings them level, the labels have rectangles of their own.
    QVERIFY(doc().BTo.rect != doc().BTo2.rect);
    QVERIFY(doc().BTit.rect != doc().BTit2.rect);
    turnModeOn();
    QTest::mouseClick(button("B3"), Qt::LeftButton);
    QVERIFY(doc().BTo.rect != doc().BTo2.rect);
    hover(&handle(), QPoint(20, 20));
    QCOMPARE(doc().BTo.rect, doc().BTo2.rect);
    QCOMPARE(doc().BTit.rect, doc().BTit2.rect);
    QVERIFY(!m_session->canUndo());

    // After a drag the memo has the label's new place at once, in the same undo step.
    const ElementRect before = doc().BTo2.rect;
    // Press at (40, 40) and release at (140, 60) make a Move by (100, 20), as the expected
    // rectangle assumes.
    QTest::mousePress(&handle(), Qt::LeftButton, {}, QPoint(40, 40));
    QTest::mouseRelease(&handle(), Qt::LeftButton, {}, QPoint(140, 60));
    const ElementRect moved{before.left + 100, before.top + 20, before.width, before.height};
    QCOMPARE(doc().BTo2.rect, moved);
    QCOMPARE(doc().BTo.rect, moved);
    m_session->undo();
    QCOMPARE(doc().BTo2.rect, before);
    QCOMPARE(doc().BTo.rect, before);
}

// The mode switch left ZmenPos1 checked, so triggering it turns the front picture off. I1 hides
// while the handle stays on IM1 and can still move it.
void TestSelectionHandle::hidingThePictureButtonKeepsTheHandle() {
    turnModeOn();
    QTest::mouseClick(button("I1"), Qt::LeftButton);
    QCOMPARE(handle().geometry(), frameOf(doc().IM1.rect));
    m_session->setModified(false);
    m_main->ZmenPos1->trigger();
    QVERIFY(m_session->isModified());
    QVERIFY(!m_main->ZmenPos1->isChecked());
    QVERIFY(!button("I1")->isVisible());
    QVERIFY(handle().isVisible());
    QCOMPARE(handle().geometry(), frameOf(doc().IM1.rect));
    // The picture can still be dragged.
    QTest::mousePress(&handle(), Qt::LeftButton, {}, QPoint(60, 9));
    QTest::mouseRelease(&handle(), Qt::LeftButton, {}, QPoint(70, 19));
    QCOMPARE(doc().IM1.rect, (ElementRect{306, 61, 121, 17}));
}

// Emitting the session's positionButtonsReleased signal releases the pressed button and hides the
// handle, while the mode stays on.
void TestSelectionHandle::sessionCommandsRelease() {
    turnModeOn();
    QTest::mouseClick(button("M3"), Qt::LeftButton);
    emit m_session->positionButtonsReleased();
    QVERIFY(!button("M3")->isChecked());
    QVERIFY(!handle().isVisible());
    QVERIFY(m_main->ZmenPos->isChecked());

    // The barcode's button is left pressed, though its handle goes.
    QTest::mouseClick(button("CKP"), Qt::LeftButton);
    emit m_session->positionButtonsReleased();
    QVERIFY(button("CKP")->isChecked());
    QVERIFY(!handle().isVisible());

    // New leaves the placement mode.
    QTest::mouseClick(button("I2"), Qt::LeftButton);
    QVERIFY(handle().isVisible());
    // Modified is cleared first, so newProject meets a session with no unsaved changes.
    m_session->setModified(false);
    m_session->newProject();
    QVERIFY(!m_main->ZmenPos->isChecked());
    QVERIFY(!m_main->ZmenPos1->isChecked());
    QVERIFY(!m_main->ZmenPos2->isChecked());
    QVERIFY(!handle().isVisible());
    for (const PositionButtonSpec& entry : kPositionButtons)
        QVERIFY2(!button(entry.name)->isVisible(), entry.name);
    // I2 was pressed before newProject and ends unpressed, unlike CKP after a plain release.
    QVERIFY(!button("I2")->isChecked());
}

// Undo and redo must move the handle as well as the rectangle. The drag moves BTno 50 down; undo
// brings the handle frame back to the old place and redo to the new one.
void TestSelectionHandle::undoMovesTheHandleBack() {
    turnModeOn();
    QTest::mouseClick(button("B2"), Qt::LeftButton);
    const ElementRect before = doc().BTno.rect;
    QTest::mousePress(&handle(), Qt::LeftButton, {}, QPoint(100, 8));
    QTest::mouseRelease(&handle(), Qt::LeftButton, {}, QPoint(100, 58));
    QCOMPARE(doc().BTno.rect.top, before.top + 50);
    m_session->undo();
    QCOMPARE(handle().geometry(), frameOf(before));
    m_session->redo();
    QCOMPARE(handle().geometry(), frameOf(doc().BTno.rect));
    QCOMPARE(doc().BTno.rect.top, before.top + 50);
}

RAVELUND_TEST_MAIN(TestSelectionHandle)
#include "tst_selectionhandle.moc"
