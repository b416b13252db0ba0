/*
 * Implements the layout and view commands of the main window as slots on a CoverSession, bound to
 * item names by commandItems(). Saving and opening go through the session's dialogs and
 * LayoutFile. Shipped layouts are loaded from the session's start directory. Commands that load a
 * layout hold a CoverSession::Edit while they change the document and emit
 * positionButtonsReleased. They make the noted current directory current again and end with
 * ChBL(). The three views only set visibility flags on the document and then call
 * notifyDocumentChanged().
 */
#include "shell/LayoutCommands.h"

#include <QDir>
#include <QFileInfo>

#include "base/UserDialogs.h"
#include "persist/FileNames.h"
#include "persist/LayoutFile.h"
#include "shell/CoverSession.h"
#include "shell/DialogFolders.h"

namespace {
// Notes the current directory and makes it current again however the command ends.
class NotedDirectory {
public:
    // The destructor restores the directory, so an early return also leaves the current directory
    // as it was.
    NotedDirectory() : m_path(QDir::currentPath()) {}
    ~NotedDirectory() { QDir::setCurrent(m_path); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Every layout dialog shares the positions filter and the default suffix "pos". Only the title,
// folder and preselected name differ.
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

} // namespace

// Example: 3 gives "d_sabl3.pod".
QString LayoutCommands::templateFileName(int number) {
    return QStringLiteral("d_sabl%1.pod").arg(number);
}

LayoutCommands::LayoutCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_session(session) {}

// Standartnpozice2 shares the handler of Standartnpozice1, and Komplet shares that of
// InternetObal. The lambdas capture `this`, so the items must not outlive this object.
std::vector<CommandItem> LayoutCommands::commandItems() {
    return {
        {"Otevtpozice1", [this] { Otevtpozice1Click(); }},
        {"MSavePos", [this] { MSavePosClick(); }},
        {"Standartnpozice1", [this] { Standartnpozice1Click(); }},
        {"Standartnpozice2", [this] { Standartnpozice1Click(); }},
        {"ablona11", [this] { ablona11Click(); }},
        {"ablona21", [this] { ablona21Click(); }},
        {"ablona31", [this] { ablona31Click(); }},
        {"ablona41", [this] { ablona41Click(); }},
        {"ablona51", [this] { ablona51Click(); }},
        {"InternetObal", [this] { InternetObalClick(); }},
        {"Komplet", [this] { InternetObalClick(); }},
        {"JenPredni", [this] { JenPredniClick(); }},
        {"JenZadni", [this] { JenZadniClick(); }},
        {"Obstrany1", [this] { Obstrany1Click(); }},
    };
}

LayoutCommands* LayoutCommands::install(QObject& window, CoverSession& session) {
    return installCommands<LayoutCommands>(window, session);
}

// ---- Layout files

void LayoutCommands::MSavePosClick() {
    // Saving takes no Edit, because it changes no document data.
    const NotedDirectory directory;
    const QString chosen = m_session.dialogs().saveFile(
        positionsRequest(QStringLiteral("Uložit pozice oken"), dialogFolder(), m_saveDialogFile));
    // A cancelled dialog changes nothing, not even the remembered names.
    if (chosen.isEmpty())
        return;
    // The folder is remembered before the overwrite question, so declining to overwrite still
    // moves where the next dialog opens.
    DialogFolders::remember(DialogFolders::Kind::Layout, chosen);
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // Only the answer 1 to the question goes on to overwrite an existing file.
    if (QFileInfo::exists(path) &&
        m_session.dialogs().ShowDotaz(QStringLiteral("Soubor existuje!"),
                                      QStringLiteral("Soubor již existuje! Přepsat ?"), 1) != 1)
        return;
    Q_EMIT m_session.positionButtonsReleased();
    // Both names are updated before the write, so they point at the chosen file even when saving
    // fails.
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
    // The NotedDirectory is created after FNoSave, so only the dialog and loading are covered by
    // it.
    const NotedDirectory directory;
    const QString chosen = m_session.dialogs().openFile(
        positionsRequest(QStringLiteral("Otevřít pozici oken"), dialogFolder(), m_openDialogFile));
    if (!chosen.isEmpty()) {
        DialogFolders::remember(DialogFolders::Kind::Layout, chosen);
        const QString path = QFileInfo(chosen).absoluteFilePath();
        // The Edit lives only inside this block, so a cancelled dialog makes no undo step.
        const CoverSession::Edit edit(m_session);
        Q_EMIT m_session.positionButtonsReleased();
        m_openDialogFile = path;
        m_layoutFile = path;
        LayoutFile::load(path, m_session.document());
        // A layout the user opens gets the spine rule with false; shipped layouts get true.
        m_session.applySpineRule(false);
        keepBackPageHidden();
    }
    // This is restored explicitly before ChBL(), because the NotedDirectory destructor would only
    // run after it.
    QDir::setCurrent(directory.path());
    m_session.ChBL();
}

QString LayoutCommands::dialogFolder() const {
    return DialogFolders::folderFor(DialogFolders::Kind::Layout, m_session.currentProjectFile());
}

void LayoutCommands::applyShippedLayout(const QString& fileName) {
    // The Edit is declared before the NotedDirectory, so it is destroyed after it, once the
    // directory has already been restored.
    const CoverSession::Edit edit(m_session);
    const NotedDirectory directory;
    Q_EMIT m_session.positionButtonsReleased();
    // The program's own folder, not the current directory: the folder list of the contents
    // window may have moved that elsewhere, and the layouts would then not be found.
    m_layoutFile = findFileIgnoringCase(m_session.startDirectory(), fileName);
    LayoutFile::load(m_layoutFile, m_session.document());
    // keepBackPageHidden() must follow the spine rule, because the rule may have shown the strips
    // again.
    m_session.applySpineRule(true);
    keepBackPageHidden();
    // As in the open command, the directory comes back before ChBL() rather than at the
    // destructor.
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
    // backFramesVisible, whether set by the loaded layout or by the views, counts as "back page
    // shown".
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

// Unlike showBackPage(), this hides the spine strips and logo items directly instead of asking the
// spine rule.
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

// The spine strips and logo items are not set here; applySpineRule(true) decides them now that the
// back frames are on.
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
    // The back page is hidden first and the front shown after. The two calls touch separate flags,
    // so their order does not change the result.
    hideBackPage();
    setFrontShown(true);
    Q_EMIT m_session.positionButtonsReleased();
    m_session.notifyDocumentChanged();
}

void LayoutCommands::JenZadniClick() {
    // The front is hidden before showBackPage() runs the spine rule.
    setFrontShown(false);
    showBackPage();
    Q_EMIT m_session.positionButtonsReleased();
    m_session.notifyDocumentChanged();
}

// Unlike the two single-page views, this one emits no positionButtonsReleased.
void LayoutCommands::Obstrany1Click() {
    setFrontShown(true);
    showBackPage();
    m_session.notifyDocumentChanged();
}
