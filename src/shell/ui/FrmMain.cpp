/*
 * Builds the main window from constant tables: buildMenus and buildToolBar walk the menu and
 * button specs, create each QAction or QToolButton and store it through a member pointer into the
 * matching TFrmMain field. The constructor then lays out the tool bar, the design surface and the
 * status bar, and wires session signals to the save, undo and tick states. Hints reach ShowHint
 * from status-tip events, menu hovers and mouse moves over the surface, and only their long part
 * is shown. The first show starts the session, and closing asks the session before the geometry is
 * saved. Contents commands append lines into one open edit, and a single-shot timer batches the
 * list refreshes.
 */
#include "shell/ui/FrmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <span>

#include "base/UserDialogs.h"
#include "contents/ui/ContentsCommands.h"
#include "cover/ui/DesignSurface.h"
#include "cover/ui/EditingRows.h"
#include "cover/ui/PlacementController.h"
#include "persist/FileNames.h"
#include "persist/UserSettings.h"
#include "shell/FileAssociation.h"
#include "shell/ui/FrmInfo.h"
#include "shell/ui/MainWindowCommands.h"
#include "shell/ui/ShellResources.h"

namespace {

// Items without a handler here are answered by the command objects of their subsystems,
// installed on the window by installMainWindowCommands, and by the placement (installPlacement).
// Items whose commands are not built yet are there and do nothing.
struct MenuItemSpec {
    // buildMenus writes the created action through this pointer, so after building, the named
    // TFrmMain field points at it.
    QAction* TFrmMain::*item; // null for a separator
    const char* name;
    const char* caption;
    // A combined key code from toCombined; 0 means no shortcut, and buildMenus skips setShortcut
    // for it.
    int shortcut;
    const char* hint;
    // Connected to the action's triggered signal when not null; a null handler leaves the action
    // unconnected here.
    void (TFrmMain::*handler)();
};
// buildMenus tests only the item pointer, so any entry with a null item becomes a separator
// whatever its other fields hold.
constexpr MenuItemSpec kSeparator{nullptr, nullptr, nullptr, 0, nullptr, nullptr};

// One top-level menu: the QMenu is stored through menu, and items gives its entries in the order
// they appear.
struct MenuSpec {
    QMenu* TFrmMain::*menu;
    const char* name;
    const char* caption;
    std::span<const MenuItemSpec> items;
};

// Fsave2 shares FsaveClick with the Fsave tool button, and setSaveEnabled switches both together.
const MenuItemSpec kSoubor1Items[] = {
    {&TFrmMain::Novy1, "Novy1", "&Nový", (Qt::CTRL | Qt::Key_N).toCombined(), "Nový soubor",
     &TFrmMain::FNewClick},
    {&TFrmMain::Otevt1, "Otevt1", "&Otevřít", (Qt::CTRL | Qt::Key_O).toCombined(), "Otevřít soubor",
     &TFrmMain::FOpenClick},
    {&TFrmMain::Fsave2, "Fsave2", "&Uložit", (Qt::CTRL | Qt::Key_S).toCombined(), "Uložit soubor",
     &TFrmMain::FsaveClick},
    {&TFrmMain::Uloitjako1, "Uloitjako1", "Uložit j&ako", 0, "Uložit soubor jako...", &TFrmMain::SaveAsClick},
    kSeparator,
    {&TFrmMain::Nhled4, "Nhled4", "Ná&hled", 0, "Náhled před tiskem", nullptr},
    {&TFrmMain::Tisk2, "Tisk2", "&Tisk", (Qt::CTRL | Qt::Key_P).toCombined(), "Tisk", nullptr},
    kSeparator,
    {&TFrmMain::Konec1, "Konec1", "&Konec", (Qt::ALT | Qt::Key_X).toCombined(), "Zavřít program",
     &TFrmMain::Konec1Click},
};

const MenuItemSpec kpravy1Items[] = {
    {&TFrmMain::Zpet, "Zpet", "Zpět", (Qt::CTRL | Qt::Key_Z).toCombined(), "Vrátí poslední změnu obalu",
     &TFrmMain::ZpetClick},
    {&TFrmMain::Znovu, "Znovu", "Z&novu", (Qt::CTRL | Qt::SHIFT | Qt::Key_Z).toCombined(),
     "Znovu provede vrácenou změnu obalu", &TFrmMain::ZnovuClick},
    kSeparator,
    {&TFrmMain::Vloitobsahadrese1, "Vloitobsahadrese1", "Vložit obsah &adresáře", 0,
     "Vloží obsah adresáře (soubory) do pole OBSAHu", &TFrmMain::Vloitobsahadrese1Click},
    {&TFrmMain::Vloitskladbyzeznaek1, "Vloitskladbyzeznaek1", "Vložit s&kladby ze značek...", 0,
     "Vloží názvy a délky skladeb z tagů zvukových souborů", &TFrmMain::Vloitskladbyzeznaek1Click},
    {&TFrmMain::Vloitadrese1, "Vloitadrese1", "Vložit a&dresáře", 0,
     "Vloží adresáře (složky) z vybraného umístění", &TFrmMain::Vloitadrese1Click},
    kSeparator,
    {&TFrmMain::Smazattexy1, "Smazattexy1", "&Smazat všechen text", (Qt::CTRL | Qt::Key_Y).toCombined(),
     "Vymaže všechen text", &TFrmMain::ClrTxtClick},
    kSeparator,
    {&TFrmMain::JenPredni, "JenPredni", "Jen &přední strana", 0, "Zobrazení přední strany", nullptr},
    {&TFrmMain::JenZadni, "JenZadni", "Jen &zadní strana", 0, "Zobrazení zadní strany", nullptr},
    {&TFrmMain::Obstrany1, "Obstrany1", "Obě s&trany", 0, "Zobrazení obou dvou stran", nullptr},
};

const MenuItemSpec kPednstrana1Items[] = {
    {&TFrmMain::Otevt2, "Otevt2", "&Otevřít obrázek", 0, "Otevře obrázek pro přední stranu", nullptr},
    {&TFrmMain::dn1, "dn1", "Žá&dný obrázek", 0, "Žádný obrázek pro přední stranu", nullptr},
    kSeparator,
    {&TFrmMain::GrCl1, "GrCl1", "&Konvertovat do ČB", 0, "Zkonvertuje obrázek do černobílé podoby", nullptr},
    {&TFrmMain::OrIm1, "OrIm1", "&Vlastní velikost obrázku", 0,
     "Nastaví velikost originálního obrázku a vloží ho do středu", nullptr},
    kSeparator,
    {&TFrmMain::Otevtpohyblivobrzek1, "Otevtpohyblivobrzek1", "Otevřít &pohyblivý obrázek", 0,
     "Otevře pohyblivý obrázek pro přední stranu", nullptr},
    {&TFrmMain::dnpohyblivobrzek1, "dnpohyblivobrzek1", "Žád&ný pohyblivý obrázek", 0,
     "Žádný pohyblivý obrázek pro přední stranu", nullptr},
    {&TFrmMain::TrCl1, "TrCl1", "Zobrazit prů&hledně", 0, "Zobrazí pohyblivý obrázek průhledně", nullptr},
    {&TFrmMain::Velikostoknadleobrku1, "Velikostoknadleobrku1", "Velikost okna dle o&bráku", 0,
     "Nastaví velikost okna podle velikosti obrázku", nullptr},
    {&TFrmMain::Pemstitdopednstrany1, "Pemstitdopednstrany1", "Př&emístit do přední strany", 0,
     "Přemístí obrázek tam kde začíná pozadí", nullptr},
    {&TFrmMain::ZmenPos1, "ZmenPos1", "Přemí&stit pohyblivý obrázek", 0, "Změna pozice pohyblivého obrázku",
     nullptr},
};

const MenuItemSpec kZadnstrana1Items[] = {
    {&TFrmMain::Otevt3, "Otevt3", "&Otevřít obrázek", 0, "Otevře obrázek pro zadní stranu", nullptr},
    {&TFrmMain::dn2, "dn2", "Žá&dný obrázek", 0, "Žádný obrázek pro zadní stranu", nullptr},
    kSeparator,
    {&TFrmMain::Rozmazatobrzek1, "Rozmazatobrzek1", "&Rozmazat obrázek", 0, "Rozmaže obrázek", nullptr},
    {&TFrmMain::GrCl2, "GrCl2", "&Konvertovat do ČB", 0, "Zkonvertuje obrázek do černobílé podoby", nullptr},
    {&TFrmMain::OrIm2, "OrIm2", "&Vlastní velikost obrázku", 0,
     "Nastaví velikost originálního obrázku a vloží ho do středu", nullptr},
    kSeparator,
    {&TFrmMain::Otevtpohyblivobrzek2, "Otevtpohyblivobrzek2", "Otevřít &pohyblivý obrázek", 0,
     "Otevře pohyblivý obrázek pro zadní stranu", nullptr},
    {&TFrmMain::dnpohyblivobrzek2, "dnpohyblivobrzek2", "Žád&ný pohyblivý obrázek", 0,
     "Žádný pohyblivý obrázek pro zadní stranu", nullptr},
    {&TFrmMain::TrCl2, "TrCl2", "Zobrazit prů&hledně", 0, "Zobrazí pohyblivý obrázek průhledně", nullptr},
    {&TFrmMain::Velikostoknadleobrku2, "Velikostoknadleobrku2", "Velikost okna dle o&bráku", 0,
     "Nastaví velikost okna podle velikosti obrázku", nullptr},
    {&TFrmMain::Pemstitdopednstrany2, "Pemstitdopednstrany2", "Př&emístit do zadní strany", 0,
     "Přemístí obrázek tam kde začíná pozadí", nullptr},
    {&TFrmMain::ZmenPos2, "ZmenPos2", "Přemí&stit pohyblivý obrázek", 0, "Změna pozice pohyblivého obrázku",
     nullptr},
};

const MenuItemSpec krovkd1Items[] = {
    {&TFrmMain::CrKod, "CrKod", "&Zobrazit", 0, "Zobrazí čárový kód v zadní straně", nullptr},
    kSeparator,
    {&TFrmMain::Nastavit1, "Nastavit1", "&Nastavit číslo", 0, "Nastaví číslo čárového kódu", nullptr},
    {&TFrmMain::Pesunout1, "Pesunout1", "&Přesunout", 0, "Přesune čárový kód", nullptr},
};

const MenuItemSpec kNlepkaCD1Items[] = {
    {&TFrmMain::TisknaCD1, "TisknaCD1", "&Tisk nálepky na CD", (Qt::ALT | Qt::Key_C).toCombined(),
     "Otevře se okno pro tisk nálepky CD", nullptr},
};

const MenuItemSpec kVzhledoken1Items[] = {
    {&TFrmMain::Otevtpozice1, "Otevtpozice1", "&Otevřít jiné pozice", 0, "Otevřít uloženou pozici oken",
     nullptr},
    {&TFrmMain::MSavePos, "MSavePos", "&Uložit tyto pozice", 0, "Uložit pozice oken", nullptr},
    kSeparator,
    {&TFrmMain::Standartnpozice1, "Standartnpozice1", "&Standardní pozice", 0, "Standartní pozice oken",
     nullptr},
    {&TFrmMain::ZmenPos, "ZmenPos", "Z&měnit pozice", 0, "Zobrazit tlačítka pro změnu polohy oken", nullptr},
};

const MenuItemSpec kablony1Items[] = {
    {&TFrmMain::ablona11, "ablona11", "Šablona číslo &1", 0, "Šablona vzhedu oken", nullptr},
    {&TFrmMain::ablona21, "ablona21", "Šablona číslo &2", 0, "Šablona vzhedu oken", nullptr},
    {&TFrmMain::ablona31, "ablona31", "Šablona číslo &3", 0, "Šablona vzhedu oken", nullptr},
    {&TFrmMain::ablona41, "ablona41", "Šablona číslo &4", 0, "Šablona vzhedu oken", nullptr},
    {&TFrmMain::ablona51, "ablona51", "Šablona číslo &5", 0, "Šablona vzhedu oken", nullptr},
    {&TFrmMain::InternetObal, "InternetObal", "&Kompletní obal (z internetu)", 0,
     "Načíst pozice oken pro obal stažený z internetu nebo scaneru", nullptr},
    kSeparator,
    {&TFrmMain::Standartnpozice2, "Standartnpozice2", "&Standardní pozice oken", 0, "Standartní pozice oken",
     nullptr},
};

const MenuItemSpec kNastaven1Items[] = {
    {&TFrmMain::Nastaven2, "Nastaven2", "&Nastavení ovladače tisku", 0, "Nastavení ovladače pro tisk",
     nullptr},
};

const MenuItemSpec kInformace1Items[] = {
    {&TFrmMain::Npovda1, "Npovda1", "&Nápověda", 0, "", &TFrmMain::Npovda1Click},
    {&TFrmMain::Oprogramu1, "Oprogramu1", "&O programu", 0, "Informace o programu", &TFrmMain::InfoClick},
    {&TFrmMain::Odeslatinformaceochyb1, "Odeslatinformaceochyb1", "&Informovat o chybě", 0,
     "Informovat programátory o chybě v programu", nullptr},
};

// The order of this array is the left-to-right order in the menu bar.
const MenuSpec kMenus[] = {
    {&TFrmMain::Soubor1, "Soubor1", "&Soubor", kSoubor1Items},
    {&TFrmMain::pravy1, "pravy1", "Úpra&vy", kpravy1Items},
    {&TFrmMain::Pednstrana1, "Pednstrana1", "&Přední strana", kPednstrana1Items},
    {&TFrmMain::Zadnstrana1, "Zadnstrana1", "&Zadní strana", kZadnstrana1Items},
    {&TFrmMain::rovkd1, "rovkd1", "Čár&ový kód", krovkd1Items},
    {&TFrmMain::NlepkaCD1, "NlepkaCD1", "&Nálepka CD", kNlepkaCD1Items},
    {&TFrmMain::Vzhledoken1, "Vzhledoken1", "Vz&hled oken", kVzhledoken1Items},
    {&TFrmMain::ablony1, "ablony1", "Ša&blony", kablony1Items},
    {&TFrmMain::Nastaven1, "Nastaven1", "N&astavení", kNastaven1Items},
    {&TFrmMain::Informace1, "Informace1", "&Informace", kInformace1Items},
};

// Buttons are placed by absolute geometry rather than a layout: x is the left edge in pixels
// inside Bar.
struct ToolButtonSpec {
    int x;
    QToolButton* TFrmMain::*button;
    const char* name;
    const char* caption;
    const char* hint; // "short|long"
    const char* icon;
    void (TFrmMain::*handler)();
};

// Each button is 24 wide, so a step of 24 in x packs buttons edge to edge (4 to 27, then 28), and
// larger steps such as 76 to 108 leave gaps between groups.
const ToolButtonSpec kToolButtons[] = {
    {4, &TFrmMain::FNew, "FNew", "Nový", "Nový|Nový soubor", "new", &TFrmMain::FNewClick},
    {28, &TFrmMain::FOpen, "FOpen", "Otevřít", "Otevřít|Otevřít soubor", "open", &TFrmMain::FOpenClick},
    {52, &TFrmMain::Fsave, "Fsave", "Uložit", "Uložit|Uložit soubor", "save", &TFrmMain::FsaveClick},
    {76, &TFrmMain::SaveAs, "SaveAs", "Uložit Jako", "Uložit Jako|Uložit jako", "saveas",
     &TFrmMain::SaveAsClick},
    {108, &TFrmMain::ImgMain, "ImgMain", "Obrázek přední strany",
     "Obrázek přední strany|Vložit obrázek přední strany", "front", nullptr},
    {132, &TFrmMain::ImgBack, "ImgBack", "Obrázek zadní strany",
     "Obrázek zadní strany|Vložit obrázek zadní strany", "back", nullptr},
    {156, &TFrmMain::PotickCD, "PotickCD", "Potisk CD", "Potisk na CD|Potisk na CD", "disc", nullptr},
    {188, &TFrmMain::ClrTxt, "ClrTxt", "Vymazat texty", "Vymazat texty|Vymaže texty", "cleartext",
     &TFrmMain::ClrTxtClick},
    {220, &TFrmMain::Predloha, "Predloha", "Predloha", "Předloha|Předloha", "template", nullptr},
    {244, &TFrmMain::View, "View", "Náhled", "Náhled|Náhled před tiskem", "preview", nullptr},
    {268, &TFrmMain::Tisk, "Tisk", "Tisk", "Tisk|Tisk", "print", nullptr},
    {300, &TFrmMain::CarKod, "CarKod", "CarKod", "Zobrazit/skrýt čárkový kód|Zobrazit/skrýt čárkový kód",
     "barcode", nullptr},
    {324, &TFrmMain::Komplet, "Komplet", "Komplet",
     "Šablona: Kompletní obal (z Internetu)|Šablona: Kompletní obal (z Internetu)", "complete", nullptr},
    {348, &TFrmMain::APohyb, "APohyb", "APohyb", "Aktivuj tlačítka pro pohyb|Aktivuj tlačítka pro pohyb",
     "move", nullptr},
    // In the bar, but not shown.
    {372, &TFrmMain::Info, "Info", "Informace", "Informace|Informace o programu", "info",
     &TFrmMain::InfoClick},
};

// Inside the 31-pixel bar, a top of 4 and a height of 23 end at 27, which leaves 4 pixels below.
constexpr QSize kToolButtonSize{24, 23};
constexpr int kToolButtonTop = 4;

// showAtStart and savePlacement both go through this, under kPlacementGroup, so they read and
// write the same "Geometry" key.
QSettings placementStore() {
    return UserSettings::store();
}

} // namespace

TFrmMain::TFrmMain(UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_session(dialogs), m_contentsRefresh(new QTimer(this)) {
    // Runs before buildToolBar and FormCreate, which load icons by ":/icons/" resource paths.
    loadShellResources();
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(m_session.caption());
    // Sets the normal size; showAtStart repeats it before maximising, so leaving the maximised
    // state returns to this size.
    resize(kRestoredSize);

    // These two fill the member pointers that everything below dereferences: Bar in the layout,
    // Zpet and Znovu in the undo lambda, and the option items in the tick loop.
    buildMenus();
    buildToolBar();

    Panel1 = new DesignSurface(m_session.document());
    SB = new DesignScrollArea(Panel1);
    // eventFilter falls back to this status tip when the pointer is over no item, or over an item
    // with an empty hint.
    SB->setStatusTip(SB->toolTip());
    // The status bar names what lies under the pointer on the surface, too.
    Panel1->setMouseTracking(true);
    // Lets eventFilter see the surface's mouse moves and leave events.
    Panel1->installEventFilter(this);
    // ClrTxtClick later calls into the object kept here.
    m_editingRows = installEditingRows(*Panel1, m_session, this);

    // The window itself is white; menu, tool bar and status bar keep the desktop's colours.
    auto* central = new QWidget(this);
    QPalette white = central->palette();
    white.setColor(QPalette::Window, Qt::white);
    central->setPalette(white);
    // Without auto-fill, the white Window colour in the palette would not be painted behind the
    // children.
    central->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Bar);
    // Stretch 1 gives the scroll area all the height left over after Bar's fixed 31 pixels.
    column->addWidget(SB, 1);
    setCentralWidget(central);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setToolTip(QStringLiteral("Stavový řádek"));
    StatusBar->setStatusTip(StatusBar->toolTip());
    StatusPanel = new QLabel(StatusBar);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    // Hints go into this label, which ShowHint sets, rather than into QStatusBar's own message.
    StatusBar->addWidget(StatusPanel, 1);
    setStatusBar(StatusBar);

    connect(&m_session, &CoverSession::captionChanged, this, &QWidget::setWindowTitle);
    connect(&m_session, &CoverSession::modifiedChanged, this, &TFrmMain::setSaveEnabled);
    connect(&m_session, &CoverSession::documentChanged, this, &TFrmMain::documentChanged);
    connect(&m_session, &CoverSession::undoStateChanged, this, [this] {
        Zpet->setEnabled(m_session.canUndo());
        Znovu->setEnabled(m_session.canRedo());
    });
    // Both start disabled until the session emits undoStateChanged.
    Zpet->setEnabled(false);
    Znovu->setEnabled(false);
    // Comes after both build steps, so every action and button field is already set when the
    // installers receive the window.
    installMainWindowCommands(*this, m_session, m_dialogs);
    m_placement = installPlacement(*Panel1, m_session, *this);
    // The ticks show the document even when a command changed nothing (a picture that did not
    // convert): the item has turned its tick over by itself.
    for (QAction* option : {GrCl1, GrCl2, OrIm1, OrIm2, TrCl1, TrCl2, CrKod})
        connect(option, &QAction::triggered, this, &TFrmMain::refreshChecks);
    // While a listing runs, the three insert items are disabled, so a second listing cannot start
    // on top of the open edit.
    connect(&m_contents, &ContentsListing::runningChanged, this, [this](bool running) {
        Vloitobsahadrese1->setEnabled(!running);
        Vloitadrese1->setEnabled(!running);
        Vloitskladbyzeznaek1->setEnabled(!running);
    });
    // A long listing shows its lines as they come, without re-laying the list for every line.
    m_contentsRefresh->setSingleShot(true);
    m_contentsRefresh->setInterval(200);
    connect(m_contentsRefresh, &QTimer::timeout, &m_session, &CoverSession::ChBL);

    // Initial states are read directly, because the signals above only report later changes.
    setSaveEnabled(m_session.isModified());
    refreshChecks();
    FormCreate();
}

// Calls shutdown on the session before its members are destroyed.
TFrmMain::~TFrmMain() {
    m_session.shutdown();
}

void TFrmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const MenuSpec& menuSpec : kMenus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(menuSpec.caption));
        menu->setObjectName(QString::fromLatin1(menuSpec.name));
        // The hint of the highlighted item goes to the status bar, however it was highlighted.
        menu->setToolTipsVisible(false);
        connect(menu, &QMenu::hovered, this, [this](QAction* item) { ShowHint(item->statusTip()); });
        // Clears the hint when the menu closes, so the text of the last item does not stay in the
        // status bar.
        connect(menu, &QMenu::aboutToHide, this, [this] { ShowHint(QString()); });
        this->*menuSpec.menu = menu;
        for (const MenuItemSpec& entry : menuSpec.items) {
            if (!entry.item) {
                menu->addSeparator();
                continue;
            }
            QAction* action = menu->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QString::fromLatin1(entry.name));
            if (entry.shortcut != 0)
                action->setShortcut(QKeySequence(entry.shortcut));
            action->setStatusTip(QString::fromUtf8(entry.hint));
            if (entry.handler)
                connect(action, &QAction::triggered, this, entry.handler);
            this->*entry.item = action;
        }
    }
    // Save starts disabled until setSaveEnabled says otherwise. The TrCl items are hidden, but
    // refreshChecks still ticks them.
    Fsave2->setEnabled(false);
    TrCl1->setVisible(false);
    TrCl2->setVisible(false);
    // ZmenPos is made checkable here, but refreshChecks never sets its tick.
    for (QAction* option : {GrCl1, GrCl2, OrIm1, OrIm2, TrCl1, TrCl2, CrKod, ZmenPos})
        option->setCheckable(true);
}

// Bar is a plain QWidget with a button-coloured background, not a QToolBar, and each button sits
// at its spec's fixed geometry.
void TFrmMain::buildToolBar() {
    Bar = new QWidget(this);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->setFixedHeight(kBarHeight);
    Bar->setToolTip(QStringLiteral("Panel nástrojů"));
    Bar->setStatusTip(Bar->toolTip());
    Bar->setAutoFillBackground(true);
    Bar->setBackgroundRole(QPalette::Button);
    for (const ToolButtonSpec& entry : kToolButtons) {
        auto* button = new QToolButton(Bar);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setText(QString::fromUtf8(entry.caption));
        // For example, icon "new" loads ":/icons/new.svg".
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(entry.icon))));
        button->setIconSize(QSize(16, 16));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        // Clicking a button does not take keyboard focus from the widget that had it.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(QRect(QPoint(entry.x, kToolButtonTop), kToolButtonSize));
        const QString hint = QString::fromUtf8(entry.hint);
        // For a hint "a|b", the tool tip is "a" and the status tip is the whole "a|b", which
        // ShowHint cuts to "b" when the status-tip event arrives.
        button->setToolTip(shortHint(hint));
        button->setStatusTip(hint);
        if (entry.handler)
            connect(button, &QToolButton::clicked, this, entry.handler);
        this->*entry.button = button;
    }
    Fsave->setEnabled(false);
    // Info stays hidden, but its InfoClick connection is still made above.
    Info->hide();
}

// ---- Creation, first show, closing

void TFrmMain::FormCreate() {
    // The start directory is the session's; the hint handler is this window's event handler.
    QFile icon(QStringLiteral(":/icons/ravelund.svg"));
    icon.open(QIODevice::ReadOnly);
    // Registers the project file type using the per-user data location, this executable's path and
    // the icon bytes; only a non-empty outcome error is reported.
    const FileAssociation association(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                                      QCoreApplication::applicationFilePath(), icon.readAll());
    const FileAssociation::Outcome outcome = association.write();
    if (!outcome.error.isEmpty())
        m_dialogs.error(outcome.error);
}

// Has to be called before the first show, because FormShow passes m_commandLinePath to startUp.
void TFrmMain::Params(const QString& projectPath) {
    m_commandLinePath = projectPath;
}

void TFrmMain::showAtStart() {
    QSettings store = placementStore();
    store.beginGroup(kPlacementGroup);
    const QByteArray placement = store.value(QStringLiteral("Geometry")).toByteArray();
    // An empty or unreadable saved geometry makes restoreGeometry fail, so the window opens
    // maximised instead.
    if (!placement.isEmpty() && restoreGeometry(placement)) {
        show();
    } else {
        resize(kRestoredSize);
        showMaximized();
    }
    // The program starts with the keyboard in its main window.
    activateWindow();
}

void TFrmMain::savePlacement() const {
    QSettings store = placementStore();
    store.beginGroup(kPlacementGroup);
    store.setValue(QStringLiteral("Geometry"), saveGeometry());
}

void TFrmMain::showEvent(QShowEvent* event) {
    // showEvent fires on every show, and m_shown limits FormShow to the first one.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    QMainWindow::showEvent(event);
}

void TFrmMain::FormShow() {
    try {
        // A std::exception from startUp is reported, and the rest of FormShow still runs, so the
        // window reflects whatever state the session is left in.
        m_session.startUp(m_commandLinePath);
    } catch (const std::exception& failure) {
        m_dialogs.error(QString::fromLocal8Bit(failure.what()));
    }
    // With the second report engine the one-side views are not offered.
    const bool oneSideViews = UserSettings::readInteger(QStringLiteral("Drv")) != 1;
    JenPredni->setEnabled(oneSideViews);
    JenZadni->setEnabled(oneSideViews);
    setWindowTitle(m_session.caption());
    setSaveEnabled(m_session.isModified());
    documentChanged();
}

void TFrmMain::closeEvent(QCloseEvent* event) {
    // FormCloseQuery: unsaved changes are asked about first.
    if (!m_session.closeQuery()) {
        event->ignore();
        return;
    }
    savePlacement();
    event->accept();
    // Emitted only after the close has been accepted.
    emit closed();
}

// ---- Hints

QString TFrmMain::shortHint(const QString& hint) {
    // "a|b" gives "a", "a" gives "a", and "|b" gives an empty string.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString TFrmMain::longHint(const QString& hint) {
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // Only the first bar splits the hint, so "a|b|c" gives "b|c".
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void TFrmMain::ShowHint(const QString& hint) {
    StatusPanel->setText(longHint(hint));
}

// QMainWindow's default handling would put the tip into the status bar's message; returning true
// keeps it in StatusPanel only, in its long form.
bool TFrmMain::event(QEvent* event) {
    // Controls and highlighted menu items announce their hints as status tips.
    if (event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseMove) {
        const QString item = Panel1->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // The hint is recomputed only when the item name under the pointer changes, so moving
        // within one item does no work.
        if (item != m_surfaceHintItem) {
            m_surfaceHintItem = item;
            // An empty name means no item; Panel1->item gives an optional that may be empty.
            const auto shown = item.isEmpty() ? std::nullopt : Panel1->item(item);
            const QString hint = shown && !shown->hint.isEmpty() ? shown->hint : SB->statusTip();
            ShowHint(hint);
        }
    } else if (watched == Panel1 && event->type() == QEvent::Leave) {
        // Forgetting the item means that re-entering the same item shows its hint again; the
        // status text itself is not cleared.
        m_surfaceHintItem.clear();
    }
    // The event is not consumed, so the surface still receives its mouse moves.
    return QMainWindow::eventFilter(watched, event);
}

// ---- State shown by the window

void TFrmMain::setSaveEnabled(bool enabled) {
    Fsave->setEnabled(enabled);
    Fsave2->setEnabled(enabled);
}

// The ticks are set from the document rather than toggled, so they stay right after undo, redo or
// a command that changed nothing.
void TFrmMain::refreshChecks() {
    const CoverDocument& doc = m_session.document();
    GrCl1->setChecked(doc.options.GrCl1);
    GrCl2->setChecked(doc.options.GrCl2);
    OrIm1->setChecked(doc.options.OrIm1);
    OrIm2->setChecked(doc.options.OrIm2);
    TrCl1->setChecked(doc.options.TrCl1);
    TrCl2->setChecked(doc.options.TrCl2);
    CrKod->setChecked(doc.CK.visible);
}

void TFrmMain::documentChanged() {
    Panel1->documentChanged();
    refreshChecks();
}

// ---- File commands

void TFrmMain::FNewClick() {
    m_session.newProject();
}

void TFrmMain::FOpenClick() {
    m_session.openProject();
}

void TFrmMain::FsaveClick() {
    m_session.save();
}

void TFrmMain::SaveAsClick() {
    m_session.saveAs();
}

// close() goes through closeEvent, so it asks about unsaved changes like any other close.
void TFrmMain::Konec1Click() {
    close();
}

// ---- Contents list

void TFrmMain::appendContentsLine(const QString& line) {
    // The first line opens one session edit and keeps it in m_contentsEdit; later lines join the
    // same edit until finishContentsCommand.
    if (!m_contentsEdit)
        m_contentsEdit.emplace(m_session); // the whole listing is one edit
    m_session.document().BTo.lines.append(line);
    // A running timer is left alone, so a burst of lines leads to a single refresh when it fires.
    if (!m_contentsRefresh->isActive())
        m_contentsRefresh->start();
}

// Stops any pending refresh, refreshes once if lines were inserted, and then closes the edit; if
// nothing was appended, no edit is open and reset does nothing.
void TFrmMain::finishContentsCommand(ContentsListing::Outcome outcome) {
    m_contentsRefresh->stop();
    if (outcome == ContentsListing::Outcome::Inserted)
        m_session.ChBL();
    m_contentsEdit.reset();
}

// ---- Undo and redo

void TFrmMain::ZpetClick() {
    // Undo can change the document's options, so the ticks are read again.
    m_session.undo();
    refreshChecks();
}

void TFrmMain::ZnovuClick() {
    m_session.redo();
    refreshChecks();
}

void TFrmMain::Vloitobsahadrese1Click() {
    const auto append = [this](const QString& line) { appendContentsLine(line); };
    // Each line the command reports goes through appendContentsLine, and the outcome it returns
    // closes the edit.
    finishContentsCommand(runInsertFolderContents(this, m_contents, m_dialogs, append));
}

void TFrmMain::Vloitadrese1Click() {
    const auto append = [this](const QString& line) { appendContentsLine(line); };
    finishContentsCommand(runInsertFolders(this, m_contents, append));
}

void TFrmMain::Vloitskladbyzeznaek1Click() {
    // The whole track list is one edit, like a listing.
    const auto appendAll = [this](const QStringList& lines) {
        // An empty list appends nothing, so no edit is opened.
        for (const QString& line : lines)
            appendContentsLine(line);
    };
    finishContentsCommand(runInsertTrackList(this, m_contents, m_dialogs, appendAll));
}

// ---- Help and about box

void TFrmMain::Npovda1Click() {
    // The file is looked up in the session's start directory regardless of letter case; a missing
    // file and a failed open give two different errors.
    const QString help = findFileIgnoringCase(m_session.startDirectory(), kHelpFile);
    if (!QFileInfo::exists(help)) {
        m_dialogs.error(
            QStringLiteral("Soubor nápovědy %1 nebyl nalezen.").arg(QDir::toNativeSeparators(help)));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
        m_dialogs.error(
            QStringLiteral("Nápovědu %1 se nepodařilo otevřít.").arg(QDir::toNativeSeparators(help)));
}

void TFrmMain::InfoClick() {
    // The dialog is modal and lives on the stack, so it is destroyed when exec returns.
    TFrmInfo about(this);
    about.exec();
}

// ---- Texts

void TFrmMain::ClrTxtClick() {
    // m_editingRows is set in the constructor, before any menu item or button can be used.
    m_editingRows->ClrTxtClick();
}
