/*
 * Holds the cover document together with its edit fields, undo history, modified flag, caption and
 * project file state. Changes go through Edit scopes: the outermost one records a snapshot before
 * the change and, when it ends, marks the project modified and emits documentChanged. QuietEdits
 * stops the recording but not the marking. The save, open and new commands move the current
 * directory to the project's folder so its side files resolve there, and restore it afterwards.
 * Writes undo the black-and-white conversion around the file write and then redo it.
 */
#include "shell/CoverSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/UserDialogs.h"
#include "cover/SpineStrip.h"
#include "persist/FileNames.h"
#include "persist/UserSettings.h"
#include "shell/DialogFolders.h"

namespace {
// Written to both ImgLR settings at shutdown.
const QString kNone = QStringLiteral("[none]");

// Keeps the current directory of a command: restored whatever way the command ends.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : m_saved(QDir::currentPath()) {}
    // Runs on every way out of the scope, early returns included.
    ~CurrentDirectoryGuard() { QDir::setCurrent(m_saved); }
    const QString& path() const { return m_saved; }

private:
    QString m_saved;
};

QString folderOf(const QString& path) {
    // A relative path is taken against the current directory before its folder is returned.
    return QFileInfo(path).absolutePath();
}
} // namespace

// Marks changes that are not user edits (loading, the black-and-white handling around a write).
class QuietEdits {
public:
    // A counter rather than a flag, so nested quiet scopes work. Edit checks it only to skip
    // recording; the modified mark still happens, and callers such as startUp clear it afterwards.
    explicit QuietEdits(CoverSession& session) : m_session(session) { ++m_session.m_quietDepth; }
    ~QuietEdits() { --m_session.m_quietDepth; }

private:
    CoverSession& m_session;
};

CoverSession::CoverSession(UserDialogs& dialogs, QObject* parent)
    : QObject(parent), m_dialogs(dialogs), m_startDirectory(QDir::currentPath()) {
    // Every image source starts as Default.bmp in the start directory. The default picture file is
    // looked up ignoring case and decoded as bmp; if it cannot be opened, the four pictures stay
    // as they are.
    for (QString& source : m_doc.imageSources)
        source = m_startDirectory + QStringLiteral("/Default.bmp");
    // Until a project brings its own, every picture of the cover shows the default picture.
    QFile defaultPicture(findFileIgnoringCase(m_startDirectory, QStringLiteral("default.imd")));
    if (defaultPicture.open(QIODevice::ReadOnly)) {
        const Picture picture = Picture::decode(defaultPicture.readAll(), QStringLiteral("bmp"));
        for (PictureElement* element : {&m_doc.MainImg, &m_doc.BckImg, &m_doc.IM1, &m_doc.IM2})
            element->picture = picture;
    }
}

void CoverSession::notifyDocumentChanged() {
    Q_EMIT documentChanged();
}

void CoverSession::FNoSave() {
    setModified(true);
}

void CoverSession::setModified(bool modified) {
    // Emits only on an actual change, and the same holds for setCaption.
    if (m_modified == modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

void CoverSession::setCaption(const QString& caption) {
    if (m_caption == caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged(caption);
}

// ---- Edits and the history

CoverSession::Edit::Edit(CoverSession& session, const QString& mergeKey) : m_session(session) {
    // The depth is raised even for inner or quiet edits, so the destructor's decrement always
    // balances it. Only the outermost edit outside a quiet scope offers a snapshot to the history.
    // When record returns false, no undo signal is sent and a later discard has nothing to drop.
    if (session.m_editDepth++ > 0 || session.m_quietDepth > 0)
        return;
    m_recorded = session.m_history.record(session.m_doc, mergeKey);
    if (m_recorded)
        Q_EMIT session.undoStateChanged();
}

CoverSession::Edit::~Edit() {
    // The edit that brings the depth back to nothing ends the whole edit, whichever began it.
    const bool last = --m_session.m_editDepth == 0;
    // A discarded edit drops its own snapshot, if it recorded one, and sends neither the modified
    // mark nor documentChanged. A discarded inner edit only lowers the depth.
    if (m_discarded) {
        if (m_recorded) {
            m_session.m_history.discardLatest();
            Q_EMIT m_session.undoStateChanged();
        }
        return;
    }
    // Inner edits leave the notification to the outermost one.
    if (!last)
        return;
    m_session.FNoSave();
    Q_EMIT m_session.documentChanged();
}

void CoverSession::restoreSnapshot(CoverDocument snapshot) {
    // Going back changes the cover, not the page the user is looking at.
    snapshot.takePageVisibilityFrom(m_doc);
    // Read before the snapshot replaces the document, so the current spine visibility can be put
    // back.
    const bool stripsShown = m_doc.spine.visible;
    m_doc = std::move(snapshot);
    // With back frames visible, the full spine rule is applied again. Otherwise, the spine keeps
    // its visibility from before the undo and the logo items are hidden.
    if (m_doc.backFramesVisible) {
        m_doc.applySpineRule(true);
    } else {
        m_doc.spine.visible = stripsShown;
        m_doc.logo.itemsVisible = false;
    }
    // The edit fields show the texts they belong to again.
    const auto texts = m_doc.singleLineTexts();
    // Only fields whose text differs are changed and signalled.
    for (int i = 0; i < kEditFieldCount; ++i) {
        QString& field = m_editFields[size_t(i)];
        if (field != texts[size_t(i)]->text) {
            field = texts[size_t(i)]->text;
            Q_EMIT editFieldChanged(i, field);
        }
    }
    // An undone or redone cover differs from the saved one, so it counts as modified.
    FNoSave();
    Q_EMIT documentChanged();
    Q_EMIT undoStateChanged();
}

void CoverSession::undo() {
    // Nothing happens when the history has no step to return.
    if (std::optional<CoverDocument> back = m_history.undo(m_doc))
        restoreSnapshot(std::move(*back));
}

void CoverSession::redo() {
    if (std::optional<CoverDocument> forth = m_history.redo(m_doc))
        restoreSnapshot(std::move(*forth));
}

void CoverSession::clearUndoHistory() {
    m_history.clear();
    Q_EMIT undoStateChanged();
}

// ---- Edit fields and memos

void CoverSession::setEditFieldText(int index, const QString& text) {
    // The index must lie between 0 and kEditFieldCount − 1; it is not checked. An unchanged text
    // returns before any Edit, so it leaves no history step. The merge key names the field, so
    // changes to one field pass the history the same key each time.
    QString& field = m_editFields[size_t(index)];
    if (field == text)
        return;
    Edit edit(*this, QStringLiteral("field %1").arg(index));
    field = text;
    m_doc.singleLineTexts()[size_t(index)]->text = text;
    Q_EMIT editFieldChanged(index, text);
}

void CoverSession::clearEditFields() {
    // Each field goes through setEditFieldText, so only fields that were not already empty become
    // edits and emit a signal.
    for (int i = 0; i < kEditFieldCount; ++i)
        setEditFieldText(i, QString());
}

void CoverSession::copyTextsToEditFields() {
    const auto texts = m_doc.singleLineTexts();
    for (int i = 0; i < kEditFieldCount; ++i)
        setEditFieldText(i, texts[size_t(i)]->text);
}

void CoverSession::setMemoLines(TextElement CoverDocument::*memo, const QStringList& lines) {
    // memo selects the document member, for example &CoverDocument::BTo. The memo labels are
    // levelled after the lines change.
    const Edit edit(*this);
    (m_doc.*memo).lines = lines;
    m_doc.bringMemoLabelsLevel();
}

void CoverSession::emptyMemos() {
    const Edit edit(*this);
    m_doc.BTo.lines.clear();
    m_doc.BTit.lines.clear();
    m_doc.bringMemoLabelsLevel();
}

// ---- Shared operations

void CoverSession::ChBL() {
    // Levels the memo labels outside any Edit, so nothing is recorded and the modified flag is
    // left untouched.
    m_doc.bringMemoLabelsLevel();
    Q_EMIT documentChanged();
}

void CoverSession::SetImageSources(const std::array<QString, 6>& sources) {
    // Plain assignments, with no Edit and no signal; the disc source sits at index 5 and the spine
    // source at index 2.
    m_doc.imageSources = sources;
}

void CoverSession::SetDiscImageSource(const QString& source) {
    m_doc.imageSources[5] = source;
}

void CoverSession::SetSpineImageSource(const QString& source) {
    m_doc.imageSources[2] = source;
}

// ---- Spine

void CoverSession::setSpinePictureShown(bool shown) {
    // The outcome's messages are shown; its success value is not used here.
    show(ProjectFile::showSpinePicture(m_doc, projectLocation(), shown));
    Q_EMIT documentChanged();
}

void CoverSession::layOutSpineLogo() {
    applyLogoLayout(m_doc.spine, m_doc.logo);
}

void CoverSession::setSpineLogoShown(bool shown) {
    m_doc.logo.shown = shown;
    layOutSpineLogo();
    Q_EMIT documentChanged();
}

void CoverSession::applySpineRule(bool fullForm) {
    m_doc.applySpineRule(fullForm);
    Q_EMIT documentChanged();
}

// ---- Picture options

void CoverSession::toggleOption(bool PictureOptions::*option) {
    // Each toggle is one Edit of its own.
    const Edit edit(*this);
    m_doc.options.*option = !(m_doc.options.*option);
}

void CoverSession::toggleOwnSize(int side) {
    // Side 1 selects the first option; any other value selects the second. The same holds for
    // toggleTransparency.
    toggleOption(side == 1 ? &PictureOptions::OrIm1 : &PictureOptions::OrIm2);
}

void CoverSession::toggleTransparency(int side) {
    toggleOption(side == 1 ? &PictureOptions::TrCl1 : &PictureOptions::TrCl2);
}

void CoverSession::toggleBlackAndWhite(int side, const Picture* converted) {
    Edit edit(*this);
    // show returns false when the conversion failed, and the discard then leaves neither a history
    // step nor a modified mark.
    if (!show(ProjectFile::switchBlackAndWhite(m_doc, side, projectLocation(), converted)))
        edit.discard(); // the picture did not convert: nothing changed
}

// ---- Project file

ProjectFile::Location CoverSession::projectLocation() const {
    // Uses the current directory, so the result depends on where the calling command has moved it.
    return ProjectFile::Location(m_projectFile, QDir::currentPath(), m_baseName);
}

bool CoverSession::show(const ProjectFile::Outcome& outcome) {
    // Information messages are shown as information, and every other kind as an error. The result
    // is the outcome's ok flag.
    for (const ProjectFile::Message& message : outcome.messages) {
        if (message.kind == ProjectFile::Message::Kind::Information)
            m_dialogs.information(message.text);
        else
            m_dialogs.error(message.text);
    }
    return outcome.ok;
}

QString CoverSession::unreadable(const QString& path) {
    QString reason;
    // An interrupted save is completed first, with an error shown if that fails. The returned
    // reason is empty when the file can be read.
    if (!ProjectFile::completeInterruptedSave(path, &reason))
        m_dialogs.error(QStringLiteral("Přerušené uložení projektu %1 nelze dokončit: %2")
                            .arg(QDir::toNativeSeparators(path), reason));
    return ProjectFile::unreadableReason(path);
}

bool CoverSession::ReadProject(const QString& path) {
    const ProjectFile::Location where(path, QDir::currentPath());
    const bool read = show(ProjectFile::read(where, m_doc));
    // Caption, base name and project file change only after a successful read; the labels are
    // levelled in either case.
    if (read) {
        setCaption(kProgramCaption + QStringLiteral(" - ") + fileNamePart(path));
        m_baseName = where.baseName;
        m_projectFile = path;
    }
    ChBL();
    return read;
}

bool CoverSession::WriteProject(const QString& path) {
    // Set before anything else, so every early return leaves the failure recorded for
    // saveBeforeLeaving.
    m_lastWriteFailed = true;
    const ProjectFile::Location where(path, QDir::currentPath());
    if (!show(ProjectFile::write(where, m_doc)))
        return false;
    // Only a project that was written is the one the window names.
    setCaption(kProgramCaption + QStringLiteral(" - ") + fileNamePart(path));
    m_baseName = where.baseName;
    m_projectFile = path;
    m_lastWriteFailed = false;
    return true;
}

void CoverSession::LoadSlotPicture(int slot) {
    show(ProjectFile::loadSlotPicture(projectLocation(), slot, m_doc));
}

bool CoverSession::writeWithBlackAndWhiteHandling(const QString& path) {
    // The toggles here are not recorded in the history. Before writing, each converted side is
    // switched back and its flag forced to true, so the file records the conversion. After
    // writing, the flag is cleared and the switch is applied again.
    const QuietEdits quiet(*this);
    // Side files keep the unconverted picture; the flag tells the reader to convert it again.
    if (m_doc.options.GrCl1) {
        toggleBlackAndWhite(1);
        m_doc.options.GrCl1 = true;
    }
    if (m_doc.options.GrCl2) {
        toggleBlackAndWhite(2);
        m_doc.options.GrCl2 = true;
    }
    const bool written = WriteProject(path);
    if (m_doc.options.GrCl1) {
        m_doc.options.GrCl1 = false;
        toggleBlackAndWhite(1);
    }
    if (m_doc.options.GrCl2) {
        m_doc.options.GrCl2 = false;
        toggleBlackAndWhite(2);
    }
    return written;
}

// ---- Commands

QString CoverSession::askSavePath() {
    // The dialog starts at the remembered project folder, with the current save path preselected.
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Uložit projekt...");
    request.filter = kProjectFilter;
    request.directory = DialogFolders::folderFor(DialogFolders::Kind::Project, currentProjectFile());
    request.defaultSuffix = QStringLiteral("tbp");
    request.selectedFile = m_savePath;
    const QString chosen = m_dialogs.saveFile(request);
    // An empty choice means the dialog was cancelled; a chosen path is returned absolute.
    if (chosen.isEmpty())
        return chosen;
    DialogFolders::remember(DialogFolders::Kind::Project, chosen);
    return QFileInfo(chosen).absoluteFilePath();
}

bool CoverSession::mayOverwrite() {
    // True only when the answer is 1; 1 is also passed to the dialog as its default.
    return m_dialogs.ShowDotaz(QStringLiteral("Soubor existuje!"),
                               QStringLiteral("Soubor již existuje! Přepsat ?"), 1) == 1;
}

bool CoverSession::save() {
    const CurrentDirectoryGuard directory;
    // Clears a failure left from an earlier command, so the flag describes this save only.
    m_lastWriteFailed = false;
    // The side files are written beside the project, so the current directory moves to its folder.
    if (!m_savePath.isEmpty())
        QDir::setCurrent(folderOf(m_savePath));

    // A named project is written without any dialog.
    if (m_named) {
        const bool written = writeWithBlackAndWhiteHandling(m_savePath);
        m_saveCancelled = false;
        if (written)
            setModified(false);
        ChBL();
        return written;
    }

    const QString path = askSavePath();
    bool written = false;
    if (path.isEmpty()) {
        // A cancelled dialog is remembered, and saveBeforeLeaving reads it.
        m_saveCancelled = true;
    } else {
        m_saveCancelled = false;
        if (!QFileInfo::exists(path) || mayOverwrite()) {
            QDir::setCurrent(folderOf(path));
            written = writeWithBlackAndWhiteHandling(path);
        }
        // The name is the project's once it has been written under it.
        if (written) {
            m_savePath = path;
            m_named = true;
            setModified(false);
        }
    }
    // Restored before the labels are levelled; the guard restores it once more when the function
    // returns.
    QDir::setCurrent(directory.path());
    ChBL();
    return written;
}

void CoverSession::saveAs() {
    const CurrentDirectoryGuard directory;
    m_lastWriteFailed = false;
    // Always asks for a path, even when the project already has a name.
    const QString path = askSavePath();
    if (!path.isEmpty() && (!QFileInfo::exists(path) || mayOverwrite())) {
        QDir::setCurrent(folderOf(path));
        if (writeWithBlackAndWhiteHandling(path)) {
            m_savePath = path;
            m_named = true;
            setModified(false);
        }
    }
    QDir::setCurrent(directory.path());
    ChBL();
}

bool CoverSession::saveBeforeLeaving() {
    save();
    // A cancelled file dialog keeps the program where it is; so does a failed write, which
    // would otherwise lose the changes.
    return !m_saveCancelled && !m_lastWriteFailed;
}

bool CoverSession::askToSaveFirst() {
    // An unmodified project needs no question.
    if (!m_modified)
        return true;
    const auto answer = m_dialogs.ShowDotaz2(
        QStringLiteral("Neuloženo !"), QStringLiteral("Soubor není uložen ! Přejete si ho uložit ?"), 1);
    // Answer 1 saves first and goes on only if the save succeeded. Any other answer goes on
    // without saving unless the dialog was cancelled.
    if (answer.answer == 1)
        return saveBeforeLeaving();
    return !answer.cancelled;
}

bool CoverSession::closeQuery() {
    return askToSaveFirst();
}

void CoverSession::shutdown() {
    UserSettings::writeString(QStringLiteral("ImgLR"), kNone);
    UserSettings::writeString(QStringLiteral("ImgLRName"), kNone);
}

void CoverSession::newProject() {
    // The default pictures in the start directory are removed before the question is asked.
    removeIgnoringCase(m_startDirectory, QStringLiteral("default.bmp"));
    removeIgnoringCase(m_startDirectory, QStringLiteral("default.jpg"));
    if (!askToSaveFirst())
        return;
    const QuietEdits quiet(*this);
    // Placement mode is switched off before the cover is emptied.
    Q_EMIT placementModeOff();
    emptyMemos();
    clearEditFields();
    // The black-and-white flags are cleared directly, while own size is switched back through its
    // toggle.
    m_doc.options.GrCl1 = false;
    m_doc.options.GrCl2 = false;
    if (m_doc.options.OrIm1)
        toggleOwnSize(1);
    if (m_doc.options.OrIm2)
        toggleOwnSize(2);

    {
        // The default project and its pictures are the program's own, in the start directory,
        // wherever the folder list of the contents window has moved the current directory.
        const CurrentDirectoryGuard directory;
        QDir::setCurrent(m_startDirectory);
        m_openPath = QDir(m_startDirectory).filePath(QStringLiteral("default.tbd"));
        ReadProject(m_openPath);
    }
    // Overrides what ReadProject set: the default project is unmodified, unnamed and shown with
    // the unsaved caption.
    setModified(false);
    setCaption(kUnsavedCaption);
    m_named = false;
    m_openPath.clear();
    applySpineRule(false);
    ChBL();
    // Clearing the history keeps undo from returning to the previous project.
    clearUndoHistory();
}

void CoverSession::openProject() {
    const CurrentDirectoryGuard directory;
    m_lastWriteFailed = false;
    // Declining to save and cancelling both leave here, and the guard restores the directory.
    if (!askToSaveFirst())
        return;
    UserDialogs::FileRequest request;
    request.title = QStringLiteral("Otevřít projekt...");
    request.filter = kProjectFilter;
    request.directory = DialogFolders::folderFor(DialogFolders::Kind::Project, currentProjectFile());
    request.defaultSuffix = QStringLiteral("tbp");
    const QString chosen = m_dialogs.openFile(request);
    if (!chosen.isEmpty()) {
        DialogFolders::remember(DialogFolders::Kind::Project, chosen);
        const QString path = QFileInfo(chosen).absoluteFilePath();
        // A project that cannot be read leaves the current one exactly as it was.
        const QString why = unreadable(path);
        if (!why.isEmpty()) {
            m_dialogs.error(why);
        } else {
            const QuietEdits quiet(*this);
            // The options are cleared for the new project only once one is chosen, so a cancelled
            // Open leaves the current cover exactly as it was.
            m_doc.options.GrCl1 = m_doc.options.GrCl2 = false;
            m_doc.options.OrIm1 = m_doc.options.OrIm2 = false;
            clearEditFields();
            emptyMemos();
            // The side files are read from the project's folder; the directory is restored after
            // the block.
            QDir::setCurrent(folderOf(path));
            m_openPath = path;
            ReadProject(path);
            // Later saves write back to the opened file.
            m_savePath = m_openPath;
            // The edit fields are filled from the texts just read.
            copyTextsToEditFields();
            m_named = true;
            setModified(false);
            clearUndoHistory();
        }
    }
    QDir::setCurrent(directory.path());
    // Applied whether or not a project was opened.
    applySpineRule(false);
    ChBL();
}

void CoverSession::startUp(const QString& commandLinePath) {
    const QuietEdits quiet(*this);
    // The same setting the blur exchange uses, so a value left at 1 does not refuse the first
    // blur.
    UserSettings::writeInteger(QStringLiteral("Num"), 0);
    if (UserSettings::readInteger(QStringLiteral("Drv")) < 0)
        UserSettings::writeInteger(QStringLiteral("Drv"), 2);
    emptyMemos();

    if (!commandLinePath.isEmpty()) {
        // A relative path is resolved against the current directory at start-up.
        const QString path = QFileInfo(commandLinePath).absoluteFilePath();
        // A project that cannot be read is reported; the program goes on with the default one.
        const QString why = unreadable(path);
        if (why.isEmpty()) {
            m_openPath = path;
            clearEditFields();
            emptyMemos();
            {
                // The side files lie beside the project, as when it is opened from the menu.
                const CurrentDirectoryGuard directory;
                QDir::setCurrent(folderOf(path));
                ReadProject(path);
            }
            m_savePath = m_openPath;
            copyTextsToEditFields();
            m_named = true;
            setModified(false);
            // Ends here, so the default project is not read over the one given.
            applySpineRule(false);
            clearUndoHistory();
            return;
        }
        // The error is shown, and the default project is read below instead.
        m_dialogs.error(why);
    }

    removeIgnoringCase(m_startDirectory, QStringLiteral("default.bmp"));
    removeIgnoringCase(m_startDirectory, QStringLiteral("default.jpg"));
    // The default project is read from the start directory; its caption is then replaced by the
    // unsaved caption.
    ReadProject(QDir(m_startDirectory).filePath(QStringLiteral("default.tbd")));
    setModified(false);
    setCaption(kUnsavedCaption);
    m_named = false;
    m_savePath.clear();
    m_openPath.clear();
    clearEditFields();
    clearUndoHistory();
}
