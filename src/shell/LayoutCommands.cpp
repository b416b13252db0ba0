#include "shell/LayoutCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMetaMethod>

#include "persist/FileNames.h"
#include "persist/LayoutFile.h"
#include "shell/CoverSession.h"
#include "base/UserDialogs.h"

namespace {
// Notes the current directory and makes it current again however the command ends.
class NotedDirectory {
public:
    NotedDirectory() : m_path(QDir::currentPath()) {}
    ~NotedDirectory() { QDir::setCurrent(m_path); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

UserDialogs::FileRequest positionsRequest(const QString& title, const QString& directory,
                                          const QString& selectedFile) {
    UserDialogs::FileRequest request;
    request.title = title;
    request.filter = LayoutCommands::kPositionsFilter;
    request.directory = directory;
    request.defaultSuffix = QStringLiteral("pos");
    request.selectedFile = selectedFile;
    return request;
}

struct ItemCommand {
    const char* item;
    void (LayoutCommands::*command)();
    const char* slot; // the command's normalised signature, for items known only by their signals
};
const ItemCommand kItemCommands[] = {
    {"Otevtpozice1", &LayoutCommands::Otevtpozice1Click, "Otevtpozice1Click()"},
    {"MSavePos", &LayoutCommands::MSavePosClick, "MSavePosClick()"},
    {"Standartnpozice1", &LayoutCommands::Standartnpozice1Click, "Standartnpozice1Click()"},
    {"Standartnpozice2", &LayoutCommands::Standartnpozice1Click, "Standartnpozice1Click()"},
    {"ablona11", &LayoutCommands::ablona11Click, "ablona11Click()"},
    {"ablona21", &LayoutCommands::ablona21Click, "ablona21Click()"},
    {"ablona31", &LayoutCommands::ablona31Click, "ablona31Click()"},
    {"ablona41", &LayoutCommands::ablona41Click, "ablona41Click()"},
    {"ablona51", &LayoutCommands::ablona51Click, "ablona51Click()"},
    {"InternetObal", &LayoutCommands::InternetObalClick, "InternetObalClick()"},
    {"Komplet", &LayoutCommands::InternetObalClick, "InternetObalClick()"},
    {"JenPredni", &LayoutCommands::JenPredniClick, "JenPredniClick()"},
    {"JenZadni", &LayoutCommands::JenZadniClick, "JenZadniClick()"},
    {"Obstrany1", &LayoutCommands::Obstrany1Click, "Obstrany1Click()"},
};
} // namespace

QString LayoutCommands::templateFileName(int number) {
    return QStringLiteral("d_sabl%1.pod").arg(number);
}

LayoutCommands::LayoutCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_session(session) {}

LayoutCommands* LayoutCommands::install(QObject& window, CoverSession& session) {
    auto* commands = new LayoutCommands(session, &window);
    for (const ItemCommand& entry : kItemCommands) {
        QObject* item = window.findChild<QObject*>(QString::fromLatin1(entry.item));
        if (!item)
            continue;
        if (auto* action = qobject_cast<QAction*>(item)) {
            connect(action, &QAction::triggered, commands, entry.command);
            continue;
        }
        // A tool button: the core does not know the widget classes, only their signals.
        const QMetaObject* itemMeta = item->metaObject();
        const int clicked = itemMeta->indexOfSignal("clicked()");
        const int command = commands->metaObject()->indexOfSlot(entry.slot);
        if (clicked >= 0 && command >= 0)
            connect(item, itemMeta->method(clicked), commands, commands->metaObject()->method(command));
    }
    return commands;
}

// ---- Layout files

void LayoutCommands::MSavePosClick() {
    const NotedDirectory directory;
    const QString chosen = m_session.dialogs().saveFile(
        positionsRequest(QStringLiteral("Uložit pozice oken"), directory.path(), m_saveDialogFile));
    if (chosen.isEmpty())
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    if (QFileInfo::exists(path) &&
        m_session.dialogs().ShowDotaz(QStringLiteral("Soubor existuje!"),
                                      QStringLiteral("Soubor již existuje! Přepsat ?"), 1) != 1)
        return;
    Q_EMIT m_session.positionButtonsReleased();
    m_saveDialogFile = path;
    m_layoutFile = path;
    QString reason;
    if (!LayoutFile::save(path, m_session.document(), &reason))
        m_session.dialogs().error(
            QStringLiteral("Nelze zapsat soubor %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

void LayoutCommands::Otevtpozice1Click() {
    // Opening counts as a change even when the dialog is cancelled.
    m_session.FNoSave();
    const NotedDirectory directory;
    const QString chosen = m_session.dialogs().openFile(
        positionsRequest(QStringLiteral("Otevřít pozici oken"), directory.path(), m_openDialogFile));
    if (!chosen.isEmpty()) {
        const QString path = QFileInfo(chosen).absoluteFilePath();
        m_session.recordUndoStep();
        Q_EMIT m_session.positionButtonsReleased();
        m_openDialogFile = path;
        m_layoutFile = path;
        LayoutFile::load(path, m_session.document());
        m_session.applySpineRule(false);
        keepBackPageHidden();
    }
    QDir::setCurrent(directory.path());
    m_session.ChBL();
}

void LayoutCommands::applyShippedLayout(const QString& fileName) {
    m_session.recordUndoStep();
    m_session.FNoSave();
    const NotedDirectory directory;
    Q_EMIT m_session.positionButtonsReleased();
    // The program's own folder, not the current directory: the folder list of the contents
    // window may have moved that elsewhere, and the layouts would then not be found.
    m_layoutFile = findFileIgnoringCase(m_session.startDirectory(), fileName);
    LayoutFile::load(m_layoutFile, m_session.document());
    m_session.applySpineRule(true);
    keepBackPageHidden();
    QDir::setCurrent(directory.path());
    m_session.ChBL();
}

void LayoutCommands::Standartnpozice1Click() {
    applyShippedLayout(kStandardLayout);
}

void LayoutCommands::ablona11Click() {
    applyShippedLayout(templateFileName(1));
}

void LayoutCommands::ablona21Click() {
    applyShippedLayout(templateFileName(2));
}

void LayoutCommands::ablona31Click() {
    applyShippedLayout(templateFileName(3));
}

void LayoutCommands::ablona41Click() {
    applyShippedLayout(templateFileName(4));
}

void LayoutCommands::ablona51Click() {
    applyShippedLayout(templateFileName(5));
}

void LayoutCommands::InternetObalClick() {
    applyShippedLayout(kCompleteCoverLayout);
}

// ---- Views

void LayoutCommands::keepBackPageHidden() {
    // The spine rule shows the strips by the back picture's place alone; while the view shows
    // only the front, they would stand (and print) beside a hidden back page.
    CoverDocument& d = m_session.document();
    if (d.backFramesVisible)
        return;
    d.spine.visible = false;
    d.logo.itemsVisible = false;
}

void LayoutCommands::setFrontShown(bool shown) {
    CoverDocument& d = m_session.document();
    d.IM1.visible = shown;
    d.MainImg.visible = shown;
    d.mainFrameVisible = shown;
    for (TextElement* text : d.frontTexts())
        text->visible = shown;
}

void LayoutCommands::hideBackPage() {
    CoverDocument& d = m_session.document();
    d.IM2.visible = false;
    d.BckImg.visible = false;
    d.backFramesVisible = false;
    for (TextElement* text : {&d.BTht, &d.BTno, &d.BTo2, &d.BTit2, &d.BTdt})
        text->visible = false;
    d.spine.visible = false;
    d.logo.itemsVisible = false;
}

void LayoutCommands::showBackPage() {
    CoverDocument& d = m_session.document();
    d.IM2.visible = true;
    d.BckImg.visible = true;
    // The frames go with the back page; the barcode shows with them exactly when its show option
    // is on.
    d.backFramesVisible = true;
    for (TextElement* text : {&d.BTht, &d.BTno, &d.BTo2, &d.BTit2, &d.BTdt})
        text->visible = true;
    m_session.applySpineRule(true);
}

void LayoutCommands::JenPredniClick() {
    hideBackPage();
    setFrontShown(true);
    Q_EMIT m_session.positionButtonsReleased();
    m_session.notifyDocumentChanged();
}

void LayoutCommands::JenZadniClick() {
    setFrontShown(false);
    showBackPage();
    Q_EMIT m_session.positionButtonsReleased();
    m_session.notifyDocumentChanged();
}

void LayoutCommands::Obstrany1Click() {
    setFrontShown(true);
    showBackPage();
    m_session.notifyDocumentChanged();
}
