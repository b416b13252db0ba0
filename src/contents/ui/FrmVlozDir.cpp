/*
 * Builds the insert-folders window around a DirectoryList, a volume combo box and an editable
 * preview. Each folderChanged from the list runs dirChange, which records the folder for its
 * volume, selects that volume in the combo and refills the preview, and then rememberFolder, which
 * stores the folder for the next run. Choosing a volume in the combo goes back to the folder last
 * shown on it. chooseLines returns the preview's text as lines when the window is accepted.
 */
#include "contents/ui/FrmVlozDir.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>

#include "contents/FolderPreview.h"
#include "contents/ui/DirectoryList.h"
#include "persist/UserSettings.h"

TFrmVlozDir::TFrmVlozDir(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmVlozDir"));
    setWindowTitle(QStringLiteral("Vyberte adresář který chcete vložit..."));
    setToolTip(QStringLiteral("Vložit adesáře do obsahu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    dir = new DirectoryList(this);
    dir->setObjectName(QStringLiteral("dir"));
    dir->setToolTip(QStringLiteral("Zde vyberte cestu"));

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setToolTip(QStringLiteral("Výběr zařízení"));
    // Each item carries its root path as data; selectDriveOf and DriveComboBox1Change match
    // volumes by that data, not by the label.
    for (const Drive& drive : browsableDrives())
        DriveComboBox1->addItem(drive.label, drive.rootPath);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setToolTip(QStringLiteral("Tento obsah se vloží do obsahu"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Button1 = new QPushButton(QStringLiteral("&Vložit"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Vložit do obsahu"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Storno"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Strornovat"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(dir, 0, 0);
    grid->addWidget(DriveComboBox1, 1, 0);
    grid->addWidget(Memo1, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Fixed at 500 by 385, in line with the fixed-size hint in the window flags.
    setFixedSize(500, 385);

    connect(dir, &DirectoryList::folderChanged, this, &TFrmVlozDir::dirChange);
    connect(dir, &DirectoryList::folderChanged, this, &TFrmVlozDir::rememberFolder);
    // activated comes only from user choices, so setCurrentIndex in selectDriveOf never starts a
    // change of folder.
    connect(DriveComboBox1, &QComboBox::activated, this, &TFrmVlozDir::DriveComboBox1Change);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    // Starting the list moves nothing: only the user's moves change the current directory.
    if (!dir->showFolder(startFolder()))
        dir->showFolder(QDir::currentPath());
    // Seeds the volume map and the combo for the starting place; the preview is filled later, in
    // showEvent.
    m_folderOnVolume.insert(dir->volumeRoot(), dir->folder());
    selectDriveOf(dir->volumeRoot());
}

namespace {
QSettings placeStore() {
    return UserSettings::store();
}
} // namespace

QString TFrmVlozDir::startFolder() {
    QSettings store = placeStore();
    store.beginGroup(kSettingsGroup);
    const QString last = store.value(kLastFolderKey).toString();
    // A stored folder that no longer exists or is not a directory falls through to the documents
    // folder.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

// Runs on every folderChanged, so the stored place follows the user even when the window is then
// cancelled.
void TFrmVlozDir::rememberFolder(const QString& folder) {
    QSettings store = placeStore();
    store.beginGroup(kSettingsGroup);
    store.setValue(kLastFolderKey, folder);
}

QStringList TFrmVlozDir::insertedLines() const {
    // Taken from Memo1's text, so edits the user made in the preview are what gets inserted.
    return memoLines(Memo1->toPlainText());
}

std::optional<QStringList> TFrmVlozDir::chooseLines(QWidget* parent) {
    TFrmVlozDir window(parent);
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.insertedLines();
}

void TFrmVlozDir::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
    // Fills the preview from wherever the list stands when the window appears.
    dirChange();
}

void TFrmVlozDir::dirChange() {
    m_folderOnVolume.insert(dir->volumeRoot(), dir->folder());
    selectDriveOf(dir->volumeRoot());
    // The first of the list's lines is left out of the preview.
    Memo1->setPlainText(dir->lines().mid(1).join(QLatin1Char('\n')));
}

void TFrmVlozDir::DriveComboBox1Change(int index) {
    const QString root = DriveComboBox1->itemData(index).toString();
    // Back to the folder last shown on that volume, else its root: leaving a deep folder on one
    // volume and later choosing that volume lands in the deep folder again. If neither can be
    // entered, the combo is set back to the volume still shown.
    const QString wanted = m_folderOnVolume.value(root, root);
    if (!dir->setFolder(wanted) && !dir->setFolder(root))
        selectDriveOf(dir->volumeRoot()); // the volume cannot be entered: stay where we are
}

void TFrmVlozDir::selectDriveOf(const QString& volumeRoot) {
    int index = DriveComboBox1->findData(volumeRoot);
    // A volume that is not among the browsable drives is added with its root path as both label
    // and data, so the combo always shows the current volume.
    if (index < 0) {
        DriveComboBox1->addItem(volumeRoot, volumeRoot);
        index = DriveComboBox1->count() - 1;
    }
    DriveComboBox1->setCurrentIndex(index);
}
