/*
 * Checks that command items bind to window elements by object name. installCommands makes a
 * command object under the window, looks through the window's whole tree for menu actions and
 * buttons whose object names match the items' names, and connects each one so that triggering or
 * clicking it runs the item's function. An item whose name matches nothing is never run. The
 * second test builds the real main window and checks that it owns the three subsystem command
 * objects, and that the barcode toggle, its menu tick and undo stay in step.
 */
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "shell/BarcodeCommands.h"
#include "shell/CommandItems.h"
#include "shell/LayoutCommands.h"
#include "shell/PictureCommands.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// A subsystem's commands as a window would get them: counts what ran.
class CountingCommands : public QObject {
    Q_OBJECT
public:
    explicit CountingCommands(QObject* parent = nullptr) : QObject(parent) {}
    // Each item pairs an object name with a function. Both Tlacitko names raise the same counter,
    // so the two clicks below give button == 2. Chybi names nothing in the test window, so missing
    // stays 0.
    std::vector<CommandItem> commandItems() {
        return {
            {"Akce", [this] { ++action; }},
            {"Tlacitko", [this] { ++button; }},
            {"Tlacitko2", [this] { ++button; }},
            {"Chybi", [this] { ++missing; }},
        };
    }
    // Counters read by the test after it clicks; each starts at zero for every new command object.
    int action = 0;
    int button = 0;
    int missing = 0;
};
} // namespace

class TestCommandItems : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void itemsAreFoundByName();
    void mainWindowHasTheSubsystemsCommands();
};

// Runs once before all test functions, so the empty PATH also holds for the main window built in
// the second test.
void TestCommandItems::initTestCase() {
    // The main window registers the project file type; no desktop cache tool is started for it.
    qputenv("PATH", "");
}

void TestCommandItems::itemsAreFoundByName() {
    QWidget window;
    auto* menu = new QMenu(&window); // items may sit deep in the window
    menu->addAction(QStringLiteral("akce"))->setObjectName(QStringLiteral("Akce"));
    (new QToolButton(&window))->setObjectName(QStringLiteral("Tlacitko"));
    (new QPushButton(new QWidget(&window)))->setObjectName(QStringLiteral("Tlacitko2"));

    // installCommands takes the window by reference and returns the object it made. The checks
    // show that object is parented to the window and named after its class, so findChild with the
    // class name finds it.
    auto* commands = installCommands<CountingCommands>(window);
    QCOMPARE(commands->parent(), &window);
    QCOMPARE(window.findChild<CountingCommands*>(QStringLiteral("CountingCommands")), commands);

    // Each element is fetched again by name, not kept from creation, which also proves its name
    // was set. The push button sits one widget deeper than the tool button.
    menu->findChild<QAction*>(QStringLiteral("Akce"))->trigger();
    window.findChild<QToolButton*>(QStringLiteral("Tlacitko"))->click();
    window.findChild<QPushButton*>(QStringLiteral("Tlacitko2"))->click();
    QCOMPARE(commands->action, 1);
    QCOMPARE(commands->button, 2);
    QCOMPARE(commands->missing, 0);

    // The bindings go with the command object.
    delete commands;
    // The action and the button are still used after the delete. The test only passes if these
    // calls reach no counter of the deleted object.
    menu->findChild<QAction*>(QStringLiteral("Akce"))->trigger();
    window.findChild<QToolButton*>(QStringLiteral("Tlacitko"))->click();
}

void TestCommandItems::mainWindowHasTheSubsystemsCommands() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    QVERIFY(window.findChild<LayoutCommands*>());
    QVERIFY(window.findChild<PictureCommands*>());
    QVERIFY(window.findChild<BarcodeCommands*>());

    // One click, one command: the barcode shows and goes back in one step.
    const bool shown = window.session().document().CK.visible;
    // CarKod is the tool bar button and CrKod the checkable menu action, and both run the same
    // toggle. The start value is read, not assumed: if shown is false, the click makes it true,
    // trigger makes it false again, and undo brings back true with the tick.
    window.CarKod->click();
    QCOMPARE(window.session().document().CK.visible, !shown);
    QVERIFY(window.CrKod->isChecked() != shown);
    window.CrKod->trigger();
    QCOMPARE(window.session().document().CK.visible, shown);
    window.session().undo();
    QCOMPARE(window.session().document().CK.visible, !shown);
    QCOMPARE(window.CrKod->isChecked(), !shown);
}

RAVELUND_TEST_MAIN(TestCommandItems)
#include "tst_commanditems.moc"
