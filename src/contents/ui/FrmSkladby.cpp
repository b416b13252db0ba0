/*
 * Builds the window that turns the tags of a folder's audio files into contents lines. chooseLines
 * makes the window, reads the folder once through readTracks and only then shows it. Later reads
 * come only from changing the folder or the subfolder box. Each read replaces m_scan, and
 * refreshPreview derives the preview, the status line and whether Button1 is enabled from m_scan
 * and the current options. The same m_scan and options give lines(), which is what gets inserted,
 * and the choices are written back only when the window is accepted.
 */
#include "contents/ui/FrmSkladby.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "contents/ui/TagReadProgress.h"
#include "persist/UserSettings.h"

namespace {

// Names of unreadable files in the status hint; more would not fit on a screen.
constexpr int kListedUnreadable = 20;

// The choices of the last list inserted, offered again the next time.
QSettings settingsStore() {
    // Each call returns a fresh QSettings from UserSettings; restoreChoices and rememberChoices
    // both enter kChoicesGroup within it.
    return UserSettings::store();
}
const QString kChoicesGroup = QStringLiteral("FrmSkladby");

} // namespace

TFrmSkladby::TFrmSkladby(const QString& folder, ChooseFolder chooseFolder, ReadFolder readFolder,
                         QWidget* parent)
    : QDialog(parent), m_folder(folder), m_chooseFolder(std::move(chooseFolder)),
      m_readFolder(std::move(readFolder)) {
    // Without a reader from the caller, reading runs through TagReadProgress with this window as
    // parent, so its progress window sits over this one.
    if (!m_readFolder) {
        m_readFolder = [this](const QString& path, bool subfolders) {
            return TagReadProgress::readFolder(this, path, subfolders);
        };
    }
    setObjectName(QStringLiteral("FrmSkladby"));
    setWindowTitle(QStringLiteral("Vložit skladby ze značek"));
    setToolTip(QStringLiteral("Seznam skladeb ze značek zvukových souborů"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* folderLabel = new QLabel(QStringLiteral("Adresář:"), this);
    // Read-only: the folder changes only through Zmenit, which also rereads it.
    Adresar = new QLineEdit(QDir::toNativeSeparators(folder), this);
    Adresar->setObjectName(QStringLiteral("Adresar"));
    Adresar->setReadOnly(true);
    Adresar->setToolTip(QStringLiteral("Adresář se zvukovými soubory"));
    Zmenit = new QPushButton(QStringLiteral("&Změnit..."), this);
    Zmenit->setObjectName(QStringLiteral("Zmenit"));
    Zmenit->setToolTip(QStringLiteral("Vybrat jiný adresář"));

    Podadresare = new QCheckBox(QStringLiteral("Včetně &podadresářů"), this);
    Podadresare->setObjectName(QStringLiteral("Podadresare"));
    Podadresare->setToolTip(QStringLiteral("Načíst i soubory z podadresářů"));
    Podadresare->setChecked(true);

    Format = new QComboBox(this);
    Format->setObjectName(QStringLiteral("Format"));
    Format->setEditable(true);
    // NoInsert keeps a typed format out of the preset list, yet the typed text is still the
    // current text that options() uses.
    Format->setInsertPolicy(QComboBox::NoInsert);
    Format->addItems(trackFormatPresets());
    Format->setCurrentText(kDefaultTrackFormat);
    Format->setToolTip(QStringLiteral("Podoba jednoho řádku obsahu"));
    auto* formatLabel = new QLabel(QStringLiteral("&Formát řádku:"), this);
    formatLabel->setBuddy(Format);
    Pole = new QLabel(QStringLiteral("%n číslo, %t název, %a interpret, %b album, %d délka"), this);
    Pole->setObjectName(QStringLiteral("Pole"));

    auto* order = new QGroupBox(QStringLiteral("Řazení"), this);
    PodleCisla = new QRadioButton(QStringLiteral("Podle čísla s&kladby"), order);
    PodleCisla->setObjectName(QStringLiteral("PodleCisla"));
    PodleCisla->setToolTip(QStringLiteral("Podle čísla disku a skladby ze značek"));
    PodleCisla->setChecked(true);
    PodleNazvu = new QRadioButton(QStringLiteral("Podle &názvu souboru"), order);
    PodleNazvu->setObjectName(QStringLiteral("PodleNazvu"));
    PodleNazvu->setToolTip(QStringLiteral("Podle názvů souborů, čísla v nich podle velikosti"));
    auto* orderColumn = new QVBoxLayout(order);
    orderColumn->addWidget(PodleCisla);
    orderColumn->addWidget(PodleNazvu);

    Celkem = new QCheckBox(QStringLiteral("Na konec řádek s &celkovým časem"), this);
    Celkem->setObjectName(QStringLiteral("Celkem"));
    Celkem->setToolTip(QStringLiteral("Přidá řádek „Celkem“ se součtem délek skladeb"));

    auto* previewLabel = new QLabel(QStringLiteral("Náhled:"), this);
    Nahled = new QPlainTextEdit(this);
    Nahled->setObjectName(QStringLiteral("Nahled"));
    Nahled->setReadOnly(true);
    Nahled->setLineWrapMode(QPlainTextEdit::NoWrap);
    Nahled->setToolTip(QStringLiteral("Prvních několik řádků, které se vloží do obsahu"));
    // Thirteen lines high with kPreviewLines at 10: room for ten lines, the ellipsis and the
    // repeated last line, with one to spare.
    Nahled->setMinimumHeight(Nahled->fontMetrics().lineSpacing() * (kPreviewLines + 3));
    Stav = new QLabel(this);
    Stav->setObjectName(QStringLiteral("Stav"));

    Button1 = new QPushButton(QStringLiteral("&Vložit"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Vložit do obsahu"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Storno"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Stornovat"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(Adresar, 0, 1);
    grid->addWidget(Zmenit, 0, 2);
    grid->addWidget(Podadresare, 1, 1, 1, 2);
    grid->addWidget(formatLabel, 2, 0);
    grid->addWidget(Format, 2, 1, 1, 2);
    grid->addWidget(Pole, 3, 1, 1, 2);
    grid->addWidget(order, 4, 1, 1, 2);
    grid->addWidget(Celkem, 5, 1, 1, 2);
    grid->addWidget(previewLabel, 6, 0, Qt::AlignTop);
    grid->addWidget(Nahled, 6, 1, 1, 2);
    grid->addWidget(Stav, 7, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 8, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    // Width set to 520 pixels, height just what the layout asks for.
    resize(520, sizeHint().height());
    // Enter inserts what the preview shows.
    Button1->setFocus();

    // Choices are restored before any signal is connected, so setting the widgets here neither
    // reads nor redraws; the single refreshPreview at the end draws the window. Nothing is read in
    // the constructor: chooseLines calls readTracks.
    restoreChoices();
    connect(Zmenit, &QPushButton::clicked, this, &TFrmSkladby::ZmenitClick);
    // clicked, unlike toggled, comes only from the user, so restoring the box never starts a read;
    // each click rereads the folder with or without subfolders.
    connect(Podadresare, &QCheckBox::clicked, this, &TFrmSkladby::PodadresareClick);
    connect(Format, &QComboBox::currentTextChanged, this, &TFrmSkladby::refreshPreview);
    connect(PodleCisla, &QRadioButton::toggled, this, &TFrmSkladby::refreshPreview);
    connect(Celkem, &QCheckBox::toggled, this, &TFrmSkladby::refreshPreview);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    refreshPreview();
}

bool TFrmSkladby::readTracks() {
    // Nothing here may change while the tags of the folder are read.
    setEnabled(false);
    std::optional<TrackScanResult> scan = m_readFolder(m_folder, Podadresare->isChecked());
    setEnabled(true);
    // A stopped read still replaces the old scan with an empty one whose third member is set, so
    // the preview never keeps the list of another folder or subfolder setting.
    m_scan = scan ? std::move(*scan) : TrackScanResult{{}, {}, true};
    refreshPreview();
    // chooseLines uses this to skip the window after a stopped first read; ZmenitClick and
    // PodadresareClick ignore it.
    return scan.has_value();
}

void TFrmSkladby::restoreChoices() {
    QSettings store = settingsStore();
    store.beginGroup(kChoicesGroup);
    // Each stored value falls back to the widget's present state, so a missing key keeps the
    // constructor's default, such as subfolders on and order by track number.
    Podadresare->setChecked(store.value(QStringLiteral("Subfolders"), Podadresare->isChecked()).toBool());
    Format->setCurrentText(store.value(QStringLiteral("Format"), Format->currentText()).toString());
    const bool byName = store.value(QStringLiteral("ByFileName"), PodleNazvu->isChecked()).toBool();
    (byName ? PodleNazvu : PodleCisla)->setChecked(true);
    Celkem->setChecked(store.value(QStringLiteral("Total"), Celkem->isChecked()).toBool());
}

// Called only from chooseLines after the window was accepted, so cancelling leaves the stored
// choices untouched.
void TFrmSkladby::rememberChoices() const {
    QSettings store = settingsStore();
    store.beginGroup(kChoicesGroup);
    store.setValue(QStringLiteral("Subfolders"), Podadresare->isChecked());
    store.setValue(QStringLiteral("Format"), Format->currentText());
    store.setValue(QStringLiteral("ByFileName"), PodleNazvu->isChecked());
    store.setValue(QStringLiteral("Total"), Celkem->isChecked());
}

TrackListOptions TFrmSkladby::options() const {
    TrackListOptions options;
    options.format = Format->currentText();
    options.order = PodleCisla->isChecked() ? TrackOrder::ByTrackNumber : TrackOrder::ByFileName;
    options.totalLine = Celkem->isChecked();
    return options;
}

QStringList TFrmSkladby::lines() const {
    // With no tracks, no lines at all, not even a total line.
    if (m_scan.tracks.empty())
        return {};
    return trackListLines(m_scan.tracks, options());
}

void TFrmSkladby::ZmenitClick() {
    // Without a chooser, or when it returns empty, the folder and the last scan stay as they were.
    const QString folder = m_chooseFolder ? m_chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    m_folder = folder;
    Adresar->setText(QDir::toNativeSeparators(folder));
    // The result is ignored: a stopped read leaves the window open with an empty scan.
    readTracks();
}

void TFrmSkladby::PodadresareClick() {
    readTracks();
}

void TFrmSkladby::refreshPreview() {
    const QStringList all = lines();
    QStringList shown = all.mid(0, kPreviewLines);
    if (all.size() > kPreviewLines) {
        shown.append(QStringLiteral("…"));
        if (Celkem->isChecked())
            shown.append(all.last());
    }
    Nahled->setPlainText(shown.join(QLatin1Char('\n')));

    QStringList status;
    // The empty-folder note is left out when files were found but none could be read.
    if (m_scan.cancelled)
        status.append(QStringLiteral("Čtení značek bylo přerušeno"));
    else if (m_scan.tracks.empty() && m_scan.unreadable.isEmpty())
        status.append(QStringLiteral("V adresáři nejsou žádné zvukové soubory"));
    if (!m_scan.tracks.empty())
        status.append(trackCountText(int(m_scan.tracks.size())) + QStringLiteral(", celkem ") +
                      formatDuration(totalDuration(m_scan.tracks)));
    if (!m_scan.unreadable.isEmpty())
        status.append(unreadableFilesText(int(m_scan.unreadable.size())));
    Stav->setText(status.join(QStringLiteral(", ")));
    // The tooltip names at most kListedUnreadable files: 23 unreadable files give 20 names and a
    // final "…".
    QStringList unreadable = m_scan.unreadable.mid(0, kListedUnreadable);
    if (m_scan.unreadable.size() > kListedUnreadable)
        unreadable.append(QStringLiteral("…"));
    Stav->setToolTip(unreadable.join(QLatin1Char('\n')));
    // Inserting needs at least one track.
    Button1->setEnabled(!m_scan.tracks.empty());
}

std::optional<QStringList> TFrmSkladby::chooseLines(QWidget* parent, const QString& folder,
                                                    const ChooseFolder& chooseFolder) {
    // An empty ReadFolder makes the window read through TagReadProgress.
    TFrmSkladby window(folder, chooseFolder, {}, parent);
    // A first read that is stopped ends the command before the window appears.
    if (!window.readTracks())
        return std::nullopt;
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    // Choices are stored only after acceptance; the lines come from the same options the preview
    // showed.
    window.rememberChoices();
    return window.lines();
}
