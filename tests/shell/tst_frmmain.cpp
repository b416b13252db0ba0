// The main window as the user meets it: menus, tool bar, hints in the status bar, the Save
// commands following the modified flag, start-up with and without a project, closing with
// unsaved changes, help and the about box. Dialogs are answered from a script.

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "cover/ui/DesignSurface.h"
#include "persist/UserSettings.h"
#include "shell/ui/FrmInfo.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/WidgetDialogs.h"
#include "shell/ui/WindowCreation.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {

// Title expected for a window whose document has no file yet. Both the start-up test without a
// project and the association failure test compare against it.
const QString kUnsaved = QStringLiteral("Tamberk CD 1.6 - Neuložen");

// Receives the addresses the program hands to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Every address handed to QDesktopServices for the registered schemes, in the order given.
    // init empties it before each test.
    QList<QUrl> opened;
public slots:
    // The slot named as a string in setUrlHandler. It must take a QUrl, so the desktop services
    // can call it instead of opening the address.
    void open(const QUrl& url) { opened << url; }
};

// Opens a native per-user store under fixed organisation and application names. init clears it
// before every test, and placementRemembered reads the groups written there.
QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                     QStringLiteral("Velmora"));
}

// Renders a menu as the object names of its actions, separated by spaces, with '-' for each
// separator. For example, the File menu gives 'Novy1 Otevt1 Fsave2 Uloitjako1 - Nhled4 Tisk2 -
// Konec1'.
QString menuLayout(const QMenu* menu) {
    QStringList names;
    for (const QAction* action : menu->actions())
        names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return names.join(' ');
}

// Delivers a made-up enter event at (2,2) inside the widget, with both global positions mapped
// from that point. statusBarShowsLongHints uses it to get the status panel to show a hint without
// moving a real pointer.
void enter(QWidget* widget) {
    QEnterEvent event(QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// Test slots run in the order declared, with init and cleanup around each one. The table tests
// share the window from startedWindow, and every other test builds its own window with its own
// scripted dialogs.
class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void menuItems_data();
    void menuItems();
    void menuLayout_data();
    void menuLayout();
    void toolButtons_data();
    void toolButtons();
    void statusBarShowsLongHints();
    void saveFollowsModifiedFlag();
    void optionTicksFollowTheDocument();

    void startWithoutProject();
    void startWithProject();
    void driverOneGreysOneSideViews();
    void associationFailureDoesNotStopStartUp();
    void closeWithUnsavedChanges_data();
    void closeWithUnsavedChanges();
    void closeWithoutChangesAsksNothing();
    void destructionForgetsSpinePicture();
    void placementRemembered();

    void helpOpensTheHelpFile();
    void missingHelpIsReported();
    void helpTellsEveryShortcut();
    void aboutBox();
    void contentsCommandFillsTheList();
    void undoAndRedoFromTheKeyboard();
    void windowCreationStopsAtFailure();
    void fileFilters_data();
    void fileFilters();

private:
    // A window as it stands after start-up, shared by the table tests that only look at it.
    TFrmMain& startedWindow();

    // Working directory when the run starts. init and cleanup return to it because several tests
    // change the current directory.
    QString startDirectory;
    // Registered as the URL handler in initTestCase. cleanupTestCase removes those registrations
    // before the test object is destroyed.
    UrlRecorder urls;
    // Declared before sharedWindow, so on destruction the window goes first. cleanupTestCase also
    // resets the window explicitly.
    ScriptedDialogs sharedDialogs;
    // Stays null until a table test first asks for the window.
    std::unique_ptr<TFrmMain> sharedWindow;
};

// Builds the shared window once and shows it again on every call, because init hides it before
// each test. toolButtons checks isVisible on its buttons, and that only holds while this window is
// shown.
TFrmMain& TestFrmMain::startedWindow() {
    if (!sharedWindow)
        sharedWindow = std::make_unique<TFrmMain>(sharedDialogs);
    sharedWindow->show();
    return *sharedWindow;
}

void TestFrmMain::initTestCase() {
    // No desktop cache tool is started for the association written into the test's data home.
    qputenv("PATH", "");
    // Taken before any test changes directory. helpOpensTheHelpFile expects the help page in this
    // directory, and the directory is handed to seedStartDirectory before any window is built.
    startDirectory = QDir::currentPath();
    TestEnvironment::seedStartDirectory(startDirectory);
    // Sends file, https and mailto addresses to urls.open instead of the desktop, so help and
    // about-box links are recorded rather than opened.
    QDesktopServices::setUrlHandler("file", &urls, "open");
    QDesktopServices::setUrlHandler("https", &urls, "open");
    QDesktopServices::setUrlHandler("mailto", &urls, "open");
}

void TestFrmMain::cleanupTestCase() {
    // The shared window is destroyed while the handlers and the shared dialogs still exist. Only
    // after that are the three schemes unregistered.
    sharedWindow.reset();
    for (const char* scheme : {"file", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(scheme);
}

// Each test starts with an empty settings store, no recorded addresses, the shared window hidden
// and the start directory current. Without the clear, values written by one test, such as Drv or
// Num, would change start-up in the next.
void TestFrmMain::init() {
    userSettings().clear();
    urls.opened.clear();
    if (sharedWindow)
        sharedWindow->hide();
    QDir::setCurrent(startDirectory);
}

// Puts the directory back even when a test failed after changing it. For example,
// helpOpensTheHelpFile moves to the temp folder and missingHelpIsReported to an empty folder.
void TestFrmMain::cleanup() {
    QDir::setCurrent(startDirectory);
}

// ---- Menus and tool bar

void TestFrmMain::menuItems_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("checkable");

    // Adds one row tagged with the object name. Captions and hints are decoded as UTF-8 because
    // they hold accented letters, while names and shortcuts are decoded as Latin-1. The trailing
    // flags default to enabled, visible and not checkable, so most rows give only four strings.
    const auto row = [](const char* name, const char* caption, const char* shortcut, const char* hint,
                        bool enabled = true, bool visible = true, bool checkable = false) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromUtf8(caption)
                            << QString::fromLatin1(shortcut) << QString::fromUtf8(hint) << enabled << visible
                            << checkable;
    };
    // Rows for menus carry the menu's own object name, and menuItems checks them through the
    // menu's action. An empty shortcut or hint means none is set.
    row("Soubor1", "&Soubor", "", "");
    row("Novy1", "&Nový", "Ctrl+N", "Nový soubor");
    row("Otevt1", "&Otevřít", "Ctrl+O", "Otevřít soubor");
    // Save starts disabled because a new window's document is unmodified.
    row("Fsave2", "&Uložit", "Ctrl+S", "Uložit soubor", false);
    row("Uloitjako1", "Uložit j&ako", "", "Uložit soubor jako...");
    row("Nhled4", "Ná&hled", "", "Náhled před tiskem");
    row("Tisk2", "&Tisk", "Ctrl+P", "Tisk");
    row("Konec1", "&Konec", "Alt+X", "Zavřít program");
    row("pravy1", "Úpra&vy", "", "");
    // Undo and redo start disabled because the history of a new window holds no step yet.
    row("Zpet", "Zpět", "Ctrl+Z", "Vrátí poslední změnu obalu", false);
    row("Znovu", "Z&novu", "Ctrl+Shift+Z", "Znovu provede vrácenou změnu obalu", false);
    row("Vloitobsahadrese1", "Vložit obsah &adresáře", "", "Vloží obsah adresáře (soubory) do pole OBSAHu");
    row("Vloitskladbyzeznaek1", "Vložit s&kladby ze značek...", "",
        "Vloží názvy a délky skladeb z tagů zvukových souborů");
    row("Vloitadrese1", "Vložit a&dresáře", "", "Vloží adresáře (složky) z vybraného umístění");
    row("Smazattexy1", "&Smazat všechen text", "Ctrl+Y", "Vymaže všechen text");
    row("JenPredni", "Jen &přední strana", "", "Zobrazení přední strany");
    row("JenZadni", "Jen &zadní strana", "", "Zobrazení zadní strany");
    row("Obstrany1", "Obě s&trany", "", "Zobrazení obou dvou stran");
    row("Pednstrana1", "&Přední strana", "", "");
    row("Otevt2", "&Otevřít obrázek", "", "Otevře obrázek pro přední stranu");
    row("dn1", "Žá&dný obrázek", "", "Žádný obrázek pro přední stranu");
    // Checkable option items; optionTicksFollowTheDocument checks that their ticks follow the
    // document.
    row("GrCl1", "&Konvertovat do ČB", "", "Zkonvertuje obrázek do černobílé podoby", true, true, true);
    row("OrIm1", "&Vlastní velikost obrázku", "",
        "Nastaví velikost originálního obrázku a vloží ho do středu", true, true, true);
    row("Otevtpohyblivobrzek1", "Otevřít &pohyblivý obrázek", "",
        "Otevře pohyblivý obrázek pro přední stranu");
    row("dnpohyblivobrzek1", "Žád&ný pohyblivý obrázek", "", "Žádný pohyblivý obrázek pro přední stranu");
    // A hidden item cannot be chosen, so it counts as disabled.
    row("TrCl1", "Zobrazit prů&hledně", "", "Zobrazí pohyblivý obrázek průhledně", false, false, true);
    row("Velikostoknadleobrku1", "Velikost okna dle o&bráku", "",
        "Nastaví velikost okna podle velikosti obrázku");
    row("Pemstitdopednstrany1", "Př&emístit do přední strany", "", "Přemístí obrázek tam kde začíná pozadí");
    row("ZmenPos1", "Přemí&stit pohyblivý obrázek", "", "Změna pozice pohyblivého obrázku", true, true, true);
    row("Zadnstrana1", "&Zadní strana", "", "");
    row("Otevt3", "&Otevřít obrázek", "", "Otevře obrázek pro zadní stranu");
    row("dn2", "Žá&dný obrázek", "", "Žádný obrázek pro zadní stranu");
    row("Rozmazatobrzek1", "&Rozmazat obrázek", "", "Rozmaže obrázek");
    row("GrCl2", "&Konvertovat do ČB", "", "Zkonvertuje obrázek do černobílé podoby", true, true, true);
    row("OrIm2", "&Vlastní velikost obrázku", "",
        "Nastaví velikost originálního obrázku a vloží ho do středu", true, true, true);
    row("Otevtpohyblivobrzek2", "Otevřít &pohyblivý obrázek", "",
        "Otevře pohyblivý obrázek pro zadní stranu");
    row("dnpohyblivobrzek2", "Žád&ný pohyblivý obrázek", "", "Žádný pohyblivý obrázek pro zadní stranu");
    row("TrCl2", "Zobrazit prů&hledně", "", "Zobrazí pohyblivý obrázek průhledně", false, false, true);
    row("Velikostoknadleobrku2", "Velikost okna dle o&bráku", "",
        "Nastaví velikost okna podle velikosti obrázku");
    row("Pemstitdopednstrany2", "Př&emístit do zadní strany", "", "Přemístí obrázek tam kde začíná pozadí");
    row("ZmenPos2", "Přemí&stit pohyblivý obrázek", "", "Změna pozice pohyblivého obrázku", true, true, true);
    row("rovkd1", "Čár&ový kód", "", "");
    row("CrKod", "&Zobrazit", "", "Zobrazí čárový kód v zadní straně", true, true, true);
    row("Nastavit1", "&Nastavit číslo", "", "Nastaví číslo čárového kódu");
    row("Pesunout1", "&Přesunout", "", "Přesune čárový kód");
    row("NlepkaCD1", "&Nálepka CD", "", "");
    row("TisknaCD1", "&Tisk nálepky na CD", "Alt+C", "Otevře se okno pro tisk nálepky CD");
    row("Vzhledoken1", "Vz&hled oken", "", "");
    row("Otevtpozice1", "&Otevřít jiné pozice", "", "Otevřít uloženou pozici oken");
    row("MSavePos", "&Uložit tyto pozice", "", "Uložit pozice oken");
    row("Standartnpozice1", "&Standardní pozice", "", "Standartní pozice oken");
    row("ZmenPos", "Z&měnit pozice", "", "Zobrazit tlačítka pro změnu polohy oken", true, true, true);
    row("ablony1", "Ša&blony", "", "");
    row("ablona11", "Šablona číslo &1", "", "Šablona vzhedu oken");
    row("ablona21", "Šablona číslo &2", "", "Šablona vzhedu oken");
    row("ablona31", "Šablona číslo &3", "", "Šablona vzhedu oken");
    row("ablona41", "Šablona číslo &4", "", "Šablona vzhedu oken");
    row("ablona51", "Šablona číslo &5", "", "Šablona vzhedu oken");
    row("InternetObal", "&Kompletní obal (z internetu)", "",
        "Načíst pozice oken pro obal stažený z internetu nebo scaneru");
    row("Standartnpozice2", "&Standardní pozice oken", "", "Standartní pozice oken");
    row("Nastaven1", "N&astavení", "", "");
    row("Nastaven2", "&Nastavení ovladače tisku", "", "Nastavení ovladače pro tisk");
    row("Informace1", "&Informace", "", "");
    row("Npovda1", "&Nápověda", "", "");
    row("Oprogramu1", "&O programu", "", "Informace o programu");
    row("Odeslatinformaceochyb1", "&Informovat o chybě", "", "Informovat programátory o chybě v programu");
}

// Looks the name up as an action first. If a menu carries that name instead, its menuAction takes
// over, because the caption, hint and enabled state of a menu entry live on that action. Shortcuts
// are compared in PortableText, so the expected strings do not depend on the platform's key names.
void TestFrmMain::menuItems() {
    QFETCH(QString, name);
    TFrmMain& window = startedWindow();
    QAction* action = window.findChild<QAction*>(name);
    if (const QMenu* menu = window.findChild<QMenu*>(name))
        action = menu->menuAction();
    QVERIFY2(action, qPrintable(name));
    QTEST(action->text(), "caption");
    QTEST(action->shortcut().toString(QKeySequence::PortableText), "shortcut");
    QTEST(action->statusTip(), "hint");
    QTEST(action->isEnabled(), "enabled");
    QTEST(action->isVisible(), "visible");
    QTEST(action->isCheckable(), "checkable");
}

// Each row gives a menu's object name and its items in order, written the way the menuLayout
// helper renders them.
void TestFrmMain::menuLayout_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("items");
    QTest::newRow("Soubor") << "Soubor1"
                            << "Novy1 Otevt1 Fsave2 Uloitjako1 - Nhled4 Tisk2 - Konec1";
    QTest::newRow("Úpravy")
        << "pravy1"
        << "Zpet Znovu - Vloitobsahadrese1 Vloitskladbyzeznaek1 Vloitadrese1 - Smazattexy1 - JenPredni JenZadni "
           "Obstrany1";
    QTest::newRow("Přední strana")
        << "Pednstrana1"
        << "Otevt2 dn1 - GrCl1 OrIm1 - Otevtpohyblivobrzek1 dnpohyblivobrzek1 TrCl1 "
           "Velikostoknadleobrku1 Pemstitdopednstrany1 ZmenPos1";
    QTest::newRow("Zadní strana")
        << "Zadnstrana1"
        << "Otevt3 dn2 - Rozmazatobrzek1 GrCl2 OrIm2 - Otevtpohyblivobrzek2 dnpohyblivobrzek2 "
           "TrCl2 Velikostoknadleobrku2 Pemstitdopednstrany2 ZmenPos2";
    QTest::newRow("Čárový kód") << "rovkd1"
                                << "CrKod - Nastavit1 Pesunout1";
    QTest::newRow("Nálepka CD") << "NlepkaCD1"
                                << "TisknaCD1";
    QTest::newRow("Vzhled oken") << "Vzhledoken1"
                                 << "Otevtpozice1 MSavePos - Standartnpozice1 ZmenPos";
    QTest::newRow("Šablony")
        << "ablony1"
        << "ablona11 ablona21 ablona31 ablona41 ablona51 InternetObal - Standartnpozice2";
    QTest::newRow("Nastavení") << "Nastaven1"
                               << "Nastaven2";
    QTest::newRow("Informace") << "Informace1"
                               << "Npovda1 Oprogramu1 Odeslatinformaceochyb1";
}

void TestFrmMain::menuLayout() {
    QFETCH(QString, menu);
    QFETCH(QString, items);
    TFrmMain& window = startedWindow();
    const QMenu* shown = window.findChild<QMenu*>(menu);
    QVERIFY(shown);
    // The global-scope qualifier reaches the helper in the anonymous namespace. Inside this
    // member, the plain name would find the slot itself.
    QCOMPARE(::menuLayout(shown), items);
}

// x is each button's left edge on the tool bar. Buttons are 24 pixels wide and follow each other
// directly within a group, with 8 more pixels between groups. For example, Fsave at 52 and SaveAs
// at 76 are next to each other, and ImgMain starts a new group at 76 + 24 + 8 = 108.
void TestFrmMain::toolButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("shortHint");
    QTest::addColumn<QString>("longHint");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("visible");

    const auto row = [](const char* name, int x, const char* shortHint, const char* longHint,
                        bool enabled = true, bool visible = true) {
        QTest::newRow(name) << QString::fromLatin1(name) << x << QString::fromUtf8(shortHint)
                            << QString::fromUtf8(longHint) << enabled << visible;
    };
    row("FNew", 4, "Nový", "Nový soubor");
    row("FOpen", 28, "Otevřít", "Otevřít soubor");
    row("Fsave", 52, "Uložit", "Uložit soubor", false);
    row("SaveAs", 76, "Uložit Jako", "Uložit jako");
    row("ImgMain", 108, "Obrázek přední strany", "Vložit obrázek přední strany");
    row("ImgBack", 132, "Obrázek zadní strany", "Vložit obrázek zadní strany");
    row("PotickCD", 156, "Potisk na CD", "Potisk na CD");
    row("ClrTxt", 188, "Vymazat texty", "Vymaže texty");
    row("Predloha", 220, "Předloha", "Předloha");
    row("View", 244, "Náhled", "Náhled před tiskem");
    row("Tisk", 268, "Tisk", "Tisk");
    row("CarKod", 300, "Zobrazit/skrýt čárkový kód", "Zobrazit/skrýt čárkový kód");
    row("Komplet", 324, "Šablona: Kompletní obal (z Internetu)", "Šablona: Kompletní obal (z Internetu)");
    row("APohyb", 348, "Aktivuj tlačítka pro pohyb", "Aktivuj tlačítka pro pohyb");
}

// Every button sits at y 4, is 24 by 23, and lies on a bar 31 pixels high. The status tip may hold
// 'short|long', so longHint takes the long part before the comparison.
void TestFrmMain::toolButtons() {
    QFETCH(QString, name);
    TFrmMain& window = startedWindow();
    QCOMPARE(window.Bar->height(), 31);
    QCOMPARE(window.Bar->toolTip(), QStringLiteral("Panel nástrojů"));
    const QToolButton* button = window.Bar->findChild<QToolButton*>(name);
    QVERIFY(button);
    QFETCH(int, x);
    QCOMPARE(button->geometry(), QRect(x, 4, 24, 23));
    QVERIFY(button->autoRaise());
    QVERIFY(!button->icon().isNull());
    QTEST(button->toolTip(), "shortHint");
    QTEST(TFrmMain::longHint(button->statusTip()), "longHint");
    QTEST(button->isEnabled(), "enabled");
    QTEST(button->isVisible(), "visible");
}

void TestFrmMain::statusBarShowsLongHints() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    // The window must be on screen before enter events and popups have any effect.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Entering a button shows its long hint; entering the bar itself shows the bar's tooltip text.
    enter(window.ImgBack);
    QCOMPARE(window.StatusPanel->text(), QStringLiteral("Vložit obrázek zadní strany"));
    enter(window.Bar);
    QCOMPARE(window.StatusPanel->text(), QStringLiteral("Panel nástrojů"));

    // The menu pops up at a point inside the window. setActiveAction highlights an item the way
    // hovering would, and the panel takes that item's hint.
    window.Pednstrana1->popup(window.mapToGlobal(QPoint(100, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(window.Pednstrana1));
    window.Pednstrana1->setActiveAction(window.OrIm1);
    QCOMPARE(window.StatusPanel->text(),
             QStringLiteral("Nastaví velikost originálního obrázku a vloží ho do středu"));
    window.Pednstrana1->close();

    // The help item has no hint: the panel empties.
    window.Informace1->popup(window.mapToGlobal(QPoint(600, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(window.Informace1));
    window.Informace1->setActiveAction(window.Oprogramu1);
    QCOMPARE(window.StatusPanel->text(), QStringLiteral("Informace o programu"));
    window.Informace1->setActiveAction(window.Npovda1);
    QCOMPARE(window.StatusPanel->text(), QString());
    window.Informace1->close();

    // On the design surface the hint of the item under the pointer shows.
    const std::optional<SurfaceItem> size = window.Panel1->item("LB4");
    QVERIFY(size);
    window.SB->ensureVisible(size->rect.center().x(), size->rect.center().y());
    QMouseEvent move(QEvent::MouseMove, size->rect.center(), window.Panel1->mapToGlobal(size->rect.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.Panel1, &move);
    QCOMPARE(window.StatusPanel->text(), QStringLiteral("Rozměr zadní strany v pixelech"));

    // The text before the bar is the short hint and the text after it the long one. Without a bar,
    // both helpers return the whole text.
    QCOMPARE(TFrmMain::shortHint("Nový|Nový soubor"), QStringLiteral("Nový"));
    QCOMPARE(TFrmMain::longHint("Nový|Nový soubor"), QStringLiteral("Nový soubor"));
    QCOMPARE(TFrmMain::shortHint("Tisk"), QStringLiteral("Tisk"));
    QCOMPARE(TFrmMain::longHint("Tisk"), QStringLiteral("Tisk"));
}

// Editing a field through the session sets the modified flag and enables both Save controls.
// Clearing the flag disables them again, with no edit undone, so the controls follow the flag
// itself.
void TestFrmMain::saveFollowsModifiedFlag() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    QVERIFY(!window.Fsave->isEnabled());
    QVERIFY(!window.Fsave2->isEnabled());

    window.session().setEditFieldText(0, QStringLiteral("Nové album"));
    QVERIFY(window.Fsave->isEnabled());
    QVERIFY(window.Fsave2->isEnabled());

    window.session().setModified(false);
    QVERIFY(!window.Fsave->isEnabled());
    QVERIFY(!window.Fsave2->isEnabled());
}

void TestFrmMain::optionTicksFollowTheDocument() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    // The test reads through this reference after each action, so it relies on the session keeping
    // one document object.
    const CoverDocument& doc = window.session().document();

    // Triggering twice turns both the option and the tick on and then off. The first change also
    // enables Save.
    window.OrIm2->trigger();
    QVERIFY(doc.options.OrIm2);
    QVERIFY(window.OrIm2->isChecked());
    QVERIFY(window.Fsave2->isEnabled());
    window.OrIm2->trigger();
    QVERIFY(!doc.options.OrIm2);
    QVERIFY(!window.OrIm2->isChecked());

    const bool barcodeShown = doc.CK.visible;
    window.CarKod->click();
    QCOMPARE(doc.CK.visible, !barcodeShown);
    QCOMPARE(window.CrKod->isChecked(), !barcodeShown);

    // The placement mode's tick stays through document changes; the tool bar switches it too.
    window.ZmenPos->trigger();
    QVERIFY(window.ZmenPos->isChecked());
    // ZmenPos1 on the front-side menu carries the same tick as ZmenPos. ZmenPos2 goes off together
    // with ZmenPos when the tool bar button is clicked.
    QVERIFY(window.ZmenPos1->isChecked());
    window.session().notifyDocumentChanged();
    QVERIFY(window.ZmenPos->isChecked());
    window.APohyb->click();
    QVERIFY(!window.ZmenPos->isChecked());
    QVERIFY(!window.ZmenPos2->isChecked());
    // Moving the barcode switches the same mode, which shows the barcode's position button.
    window.Pesunout1->trigger();
    QVERIFY(window.ZmenPos->isChecked());
    // CKP is found by object name and must be visible once Pesunout1 has switched the mode on.
    QVERIFY(window.findChild<QWidget*>(QStringLiteral("CKP"))->isVisible());

    // A tick set from outside the menu (a project read) shows, too.
    window.session().toggleTransparency(1);
    // Index 1 changes the option belonging to TrCl1 directly in the session, not through the menu.
    // The tick must still follow, even though that item is hidden.
    QVERIFY(window.TrCl1->isChecked());
}

// ---- Start-up

void TestFrmMain::startWithoutProject() {
    // Num is set to 1 first, so reading 0 afterwards proves start-up resets it. Drv is missing,
    // because init cleared the store, and start-up stores 2 for it.
    UserSettings::writeInteger("Num", 1);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    // Before Params runs, the title has no suffix. Params with an empty path starts an unnamed
    // document and adds the unsaved suffix.
    QCOMPARE(window.windowTitle(), QStringLiteral("Tamberk CD 1.6"));
    window.Params(QString());
    window.show();

    QCOMPARE(window.windowTitle(), kUnsaved);
    QVERIFY(!window.Fsave->isEnabled());
    QVERIFY(!window.Fsave2->isEnabled());
    QCOMPARE(UserSettings::readInteger("Num"), 0);
    QCOMPARE(UserSettings::readInteger("Drv"), 2);
    // With Drv at 2, the one-side view items stay enabled; compare driverOneGreysOneSideViews,
    // where 1 greys them.
    QVERIFY(window.JenPredni->isEnabled());
    QVERIFY(!window.session().isNamed());
    // The association went into the user's data home.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY(QFile::exists(dataHome + "/applications/velmoracd.desktop"));
    QVERIFY(QFile::exists(dataHome + "/mime/packages/velmoracd.xml"));

    // The first Save asks for a name.
    window.session().FNoSave();
    // An empty name answers the save dialog as a cancel, so nothing is written. The checks only
    // need the last dialog to be a save-file request and no dialog to be left unscripted.
    dialogs.answerSaveFile(QString());
    window.Fsave->click();
    QCOMPARE(dialogs.asked.last().kind, QStringLiteral("saveFile"));
    QVERIFY(dialogs.unexpected.isEmpty());
}

void TestFrmMain::startWithProject() {
    const QString folder = QDir(startDirectory).filePath("Moje CD");
    QDir().mkpath(folder);
    const QString project = QDir(folder).filePath("obal.tbp");
    {
        ScriptedDialogs dialogs;
        TFrmMain writer(dialogs);
        writer.show();
        writer.session().setEditFieldText(0, QStringLiteral("Album z příkazové řádky"));
        dialogs.answerSaveFile(project);
        writer.FsaveClick();
        QVERIFY(QFile::exists(project));
        writer.session().setModified(false);
    }

    // Drv is written as 0 before start-up. Reading 0 back afterwards shows a stored value is kept,
    // whereas an empty store gets 2.
    UserSettings::writeInteger("Drv", 0);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    // Params with a path opens that project. The title then ends with the file name only, not its
    // folder.
    window.Params(project);
    window.show();

    QCOMPARE(window.windowTitle(), QStringLiteral("Tamberk CD 1.6 - obal.tbp"));
    QVERIFY(!window.Fsave2->isEnabled());
    QCOMPARE(window.session().document().MTht.text, QStringLiteral("Album z příkazové řádky"));
    QCOMPARE(UserSettings::readInteger("Drv"), 0);

    // Save writes to that file without asking.
    window.session().setEditFieldText(0, QStringLiteral("Opraveno"));
    // Save on a named project writes straight to its file: no dialog is recorded and Save greys
    // out again.
    window.Fsave2->trigger();
    QVERIFY(dialogs.asked.isEmpty());
    QVERIFY(!window.Fsave2->isEnabled());
    QFile written(project);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().contains("Opraveno"));
}

// Drv 1 disables both one-side views and leaves the view of both sides; the setting itself stays
// 1.
void TestFrmMain::driverOneGreysOneSideViews() {
    UserSettings::writeInteger("Drv", 1);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    QVERIFY(!window.JenPredni->isEnabled());
    QVERIFY(!window.JenZadni->isEnabled());
    QVERIFY(window.Obstrany1->isEnabled());
    QCOMPARE(UserSettings::readInteger("Drv"), 1);
}

// Points XDG_DATA_HOME at a plain file, so the association's folders cannot be made under it. The
// old value is restored right after construction, before the rest of the test and later tests run.
void TestFrmMain::associationFailureDoesNotStopStartUp() {
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    const QString blocked = QDir(startDirectory).filePath("data-home-is-a-file");
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocked));
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    qputenv("XDG_DATA_HOME", dataHome);
    window.show();

    // Exactly one error dialog is expected, and the window still comes up with the unsaved title.
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().kind, QStringLiteral("error"));
    QCOMPARE(window.windowTitle(), kUnsaved);
}

// ---- Closing

void TestFrmMain::closeWithUnsavedChanges_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("saveAs"); // the name given to the save dialog; empty cancels it
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");

    // answer and cancelled script the three-way question. Cancelled with 0 is Storno, 0 without
    // cancel is Ne, and 1 is Ano, which then asks for a file name.
    QTest::newRow("Storno") << 0 << true << QString() << false << false;
    QTest::newRow("Ne") << 0 << false << QString() << true << false;
    QTest::newRow("Ano, saved") << 1 << false << "zavreni.tbp" << true << true;
    // Agreeing to save but cancelling the save dialog keeps the window open, just like Storno.
    QTest::newRow("Ano, save dialog cancelled") << 1 << false << QString() << false << false;
}

void TestFrmMain::closeWithUnsavedChanges() {
    QFETCH(int, answer);
    QFETCH(bool, cancelled);
    QFETCH(QString, saveAs);
    QFETCH(bool, closes);
    QFETCH(bool, written);

    // Each row gets its own folder named after its data tag, so a file written by one row cannot
    // make another row's written check pass.
    const QString folder =
        QDir(startDirectory).filePath(QStringLiteral("close-%1").arg(QTest::currentDataTag()));
    QDir().mkpath(folder);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    QSignalSpy closedSpy(&window, &TFrmMain::closed);
    window.show();
    // Editing field 1 sets the modified flag, which is what makes closing ask. The test reads the
    // field back as MThn when the window stays open.
    window.session().setEditFieldText(1, QStringLiteral("Neuložená změna"));

    // Answers are queued before the close. A save-file answer is queued only on the Ano rows,
    // because allAnswered needs every queued answer to be used.
    dialogs.answerDotaz2(answer, cancelled);
    if (answer == 1)
        dialogs.answerSaveFile(saveAs.isEmpty() ? QString() : QDir(folder).filePath(saveAs));
    window.Konec1->trigger();

    QVERIFY(dialogs.unexpected.isEmpty());
    QVERIFY(dialogs.allAnswered());
    QCOMPARE(dialogs.asked.first().caption, QStringLiteral("Neuloženo !"));
    QCOMPARE(dialogs.asked.first().text, QStringLiteral("Soubor není uložen ! Přejete si ho uložit ?"));
    QCOMPARE(dialogs.asked.first().picture, 1);
    // A window that stays open must still hold the edit and an enabled Save, and must not have
    // sent closed.
    QCOMPARE(window.isVisible(), !closes);
    QCOMPARE(closedSpy.size(), closes ? 1 : 0);
    QCOMPARE(QFile::exists(QDir(folder).filePath("zavreni.tbp")), written);
    if (!closes) {
        QCOMPARE(window.session().document().MThn.text, QStringLiteral("Neuložená změna"));
        QVERIFY(window.Fsave2->isEnabled());
    }
}

// With an unmodified document, close succeeds and no dialog is asked.
void TestFrmMain::closeWithoutChangesAsksNothing() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    QVERIFY(window.close());
    QVERIFY(dialogs.asked.isEmpty());
}

// Spine picture keys written while the window exists read as the literal [none] once it has been
// destroyed.
void TestFrmMain::destructionForgetsSpinePicture() {
    {
        ScriptedDialogs dialogs;
        TFrmMain window(dialogs);
        window.show();
        UserSettings::writeString("ImgLR", "/home/eva/hrbet.jpg");
        UserSettings::writeString("ImgLRName", "obal");
    }
    QCOMPARE(UserSettings::readString("ImgLR"), QStringLiteral("[none]"));
    QCOMPARE(UserSettings::readString("ImgLRName"), QStringLiteral("[none]"));
}

// showNormal comes before setGeometry, so the geometry applies to a normal window rather than a
// maximised one. Closing stores the placement in the group named by kPlacementGroup and not under
// Set/Geometry. A second window shown at start takes the stored size and is not maximised.
void TestFrmMain::placementRemembered() {
    const QRect placed(40, 50, 800, 600);
    {
        ScriptedDialogs dialogs;
        TFrmMain window(dialogs);
        window.showAtStart();
        window.showNormal();
        window.setGeometry(placed);
        QVERIFY(window.close());
    }
    QSettings store = userSettings();
    QVERIFY(store.childGroups().contains(TFrmMain::kPlacementGroup));
    QVERIFY(!store.value("Set/Geometry").isValid());

    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.showAtStart();
    QCOMPARE(window.size(), placed.size());
    QVERIFY(!window.isMaximized());
}

// ---- Help, about box, contents

void TestFrmMain::helpOpensTheHelpFile() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    // The folder list of the contents window may have moved the current directory.
    QDir::setCurrent(QDir::tempPath());
    // The window was built in the start directory and the current directory has moved since, yet
    // the page is still found there. Both paths are made canonical, so a linked temp folder does
    // not break the comparison.
    window.Npovda1->trigger();
    QCOMPARE(dialogs.messages(), QStringList());
    QCOMPARE(urls.opened.size(), 1);
    QCOMPARE(QFileInfo(urls.opened.first().toLocalFile()).canonicalFilePath(),
             QFileInfo(QDir(startDirectory).filePath("Ravelund.html")).canonicalFilePath());
    QVERIFY(dialogs.asked.isEmpty());
}

// Here the window is built while an empty folder is current, unlike helpOpensTheHelpFile, where
// the move comes after construction. The page is not found, nothing is opened, and one message
// naming the file is shown.
void TestFrmMain::missingHelpIsReported() {
    const QString empty = QDir(startDirectory).filePath("bez-napovedy");
    QDir().mkpath(empty);
    QDir::setCurrent(empty);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.Npovda1->trigger();
    QVERIFY(urls.opened.isEmpty());
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY(dialogs.messages().first().contains("Ravelund.html"));
}

// Every action with both a shortcut and a caption must appear twice in the shipped help page: once
// as a table row with the keys first, and once as a definition entry with the command first. At
// least eight such actions must be found, so a loop that checks nothing cannot pass.
void TestFrmMain::helpTellsEveryShortcut() {
    QFile help(QDir(TestEnvironment::shippedDataDir()).filePath("Ravelund.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(help.readAll());
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    int shortcuts = 0;
    for (const QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || action->text().isEmpty())
            continue;
        ++shortcuts;
        // A line of the shortcut table: the keys, then the command as its menu names it.
        const QString keys = action->shortcut().toString(QKeySequence::PortableText);
        // The caption loses its '&' markers. For example, '&Nový' with Ctrl+N gives
        // '<kbd>Ctrl+N</kbd></td><td>Nový</td>' and '<dt>Nový <kbd>Ctrl+N</kbd></dt>'.
        const QString command = QString(action->text()).remove(QLatin1Char('&'));
        const QString line = QStringLiteral("<kbd>%1</kbd></td><td>%2</td>").arg(keys, command);
        QVERIFY2(page.contains(line), qPrintable(line));
        // And where the menu is described.
        const QString entry = QStringLiteral("<dt>%1 <kbd>%2</kbd></dt>").arg(command, keys);
        QVERIFY2(page.contains(entry), qPrintable(entry));
    }
    QVERIFY(shortcuts >= 8);
}

void TestFrmMain::aboutBox() {
    TFrmInfo about;
    about.show();
    // The window must be exposed before grab, so the pixels read below come from a real paint.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), QStringLiteral("Informace"));
    QCOMPARE(about.size(), QSize(515, 371));
    QCOMPARE(about.Verze->text(), QStringLiteral("Tamberk CD verze 1.6"));
    QCOMPARE(about.Verze->toolTip(), QStringLiteral("Verze programu"));
    QCOMPARE(about.Memo1->size(), QSize(497, 217));
    QCOMPARE(about.Memo1->toolTip(), QStringLiteral("Informační text"));
    // value returns an empty string for a missing line, so a short memo fails the comparison
    // instead of reading out of range.
    const QStringList lines = about.Memo1->toPlainText().split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("Informace k programu"));
    QCOMPARE(lines.value(1), QStringLiteral("--------------------------------------"));
    QVERIFY(lines.size() > 4);
    QCOMPARE(about.Button1->text(), QStringLiteral("Zavřít okno"));
    QCOMPARE(about.Button1->toolTip(), QStringLiteral("Zavřít informační okno"));
    // Top white, bottom nearly silver.
    const QImage background = about.grab().toImage();
    QCOMPARE(background.pixelColor(2, 2), QColor(Qt::white));
    // The row is three pixels above the bottom of the 371-pixel window, and the tolerance of 2
    // allows for gradient rounding.
    QVERIFY(qAbs(background.pixelColor(2, 368).red() - 192) <= 2);

    // Clicking the two link labels hands their addresses to the recorder in order. The web link
    // must be drawn dark red and underlined.
    QTest::mouseClick(about.WebLink, Qt::LeftButton);
    QTest::mouseClick(about.MailLink, Qt::LeftButton);
    QCOMPARE(urls.opened, (QList<QUrl>{QUrl("https://www.kavrin.cz"), QUrl("mailto:podpora@kavrin.cz")}));
    QCOMPARE(about.WebLink->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    QVERIFY(about.WebLink->font().underline());

    QTest::mouseClick(about.Button1, Qt::LeftButton);
    QVERIFY(!about.isVisible());
}

void TestFrmMain::contentsCommandFillsTheList() {
    const QString tracks = QDir(startDirectory).filePath("skladby");
    QDir().mkpath(tracks);
    // The two files are empty and have accented names. The mask below is in upper case, so both
    // are listed only if matching ignores case.
    for (const char* name : {"01 Úvod.mp3", "02 Finále.mp3"}) {
        QFile file(QDir(tracks).filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    dialogs.answerMask("*.MP3");
    dialogs.answerFolder(tracks);
    window.Vloitobsahadrese1->trigger();

    QVERIFY(dialogs.unexpected.isEmpty());
    const CoverDocument& doc = window.session().document();
    // Names are listed without their extension at the end of BTo.lines, and BTo2.text holds the
    // same lines joined by newlines.
    QCOMPARE(doc.BTo.lines.mid(doc.BTo.lines.size() - 2), (QStringList{"01 Úvod", "02 Finále"}));
    QCOMPARE(doc.BTo2.text, doc.BTo.lines.join('\n'));
    QVERIFY(window.Fsave2->isEnabled());
    QVERIFY(window.Vloitobsahadrese1->isEnabled());

    // The whole listing goes back in one step.
    const QStringList before = doc.BTo.lines.mid(0, doc.BTo.lines.size() - 2);
    window.session().undo();
    QCOMPARE(window.session().document().BTo.lines, before);
}

void TestFrmMain::undoAndRedoFromTheKeyboard() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    // The window must be active for the key clicks to reach the focused field. Typing 'ab' into
    // MEht updates MTht in the document and enables Zpet.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QString before = window.session().document().MTht.text;
    auto* field = window.findChild<QLineEdit*>(QStringLiteral("MEht"));
    QVERIFY(field);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    QCOMPARE(window.session().document().MTht.text, QStringLiteral("ab"));
    QVERIFY(window.Zpet->isEnabled());
    QVERIFY(!window.Znovu->isEnabled());

    // One Ctrl+Z removes both letters, so the two keystrokes form one step. Ctrl+Shift+Z puts them
    // back in the document and rewrites the field's text.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window.session().document().MTht.text, before);
    QVERIFY(window.Znovu->isEnabled());
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window.session().document().MTht.text, QStringLiteral("ab"));
    QCOMPARE(field->text(), QStringLiteral("ab"));
}

void TestFrmMain::windowCreationStopsAtFailure() {
    ScriptedDialogs dialogs;
    QStringList created;
    // createInOrder runs the creators in turn and stops at the first exception. Here the first
    // runs, the second throws and the third never runs, so the count is 1 and one failure message
    // is shown.
    const int count = WindowCreation::createInOrder({[&] { created << "FrmMain"; },
                                                     [&] { throw std::runtime_error("no printer"); },
                                                     [&] { created << "FrmCD"; }},
                                                    dialogs);
    QCOMPARE(count, 1);
    QCOMPARE(created, QStringList{"FrmMain"});
    QCOMPARE(dialogs.messages(), QStringList{WindowCreation::kFailureMessage});
    // The message has three lines, and each line ends with a space except the last.
    QCOMPARE(WindowCreation::kFailureMessage.split('\n'),
             (QStringList{"Chyba startu programu. ", "Pravděpodobně není nastavena výchozí tiskárna. ",
                          "Nainstalujte tiskárnu v ovládacích panelech / tiskárny."}));
}

// nameFilters turns description|pattern pairs into Qt name filters. Patterns split on ';' and are
// put in brackets after the description, joined by spaces. '*.*' becomes '*', words already in
// brackets stay, and a description with no pattern gives no filter.
void TestFrmMain::fileFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("nameFilters");
    QTest::newRow("project") << "Projekt CD (*.tbp)|*.tbp|Všechny soubory (*.*)|*.*"
                             << QStringList{"Projekt CD (*.tbp)", "Všechny soubory (*)"};
    QTest::newRow("several patterns")
        << "Obrázky|*.jpg;*.bmp;*.ico" << QStringList{"Obrázky (*.jpg *.bmp *.ico)"};
    QTest::newRow("words in brackets stay")
        << "Obrázky (JPEG, BMP)|*.jpg;*.bmp" << QStringList{"Obrázky (JPEG, BMP) (*.jpg *.bmp)"};
    QTest::newRow("missing pattern") << "Pozice" << QStringList{};
}

void TestFrmMain::fileFilters() {
    QFETCH(QString, filter);
    QTEST(WidgetDialogs::nameFilters(filter), "nameFilters");
}

RAVELUND_TEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
