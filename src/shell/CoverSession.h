#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <utility>

#include "cover/CoverDocument.h"
#include "persist/ProjectFile.h"
#include "shell/DocumentHistory.h"

class UserDialogs;

// The widget-free half of the main window: the cover document with the project it came from,
// the modified and named flags, the texts of the ten edit fields, and the commands that read and
// write projects. The windows show its state and forward their handlers to it; tests drive it
// directly with scripted dialog answers.
class CoverSession : public QObject {
    Q_OBJECT
public:
    static inline const QString kProgramCaption = QStringLiteral("Tamberk CD 1.6");
    static inline const QString kUnsavedCaption = QStringLiteral("Tamberk CD 1.6 - Neuložen");
    static inline const QString kProjectFilter =
        QStringLiteral("Projekt CD (*.tbp)|*.tbp|Všechny soubory (*.*)|*.*");
    static constexpr int kEditFieldCount = 10;

    // Takes the current directory as the start directory, the program's own folder.
    explicit CoverSession(UserDialogs& dialogs, QObject* parent = nullptr);

    CoverDocument& document() { return m_doc; }
    const CoverDocument& document() const { return m_doc; }
    // Tells the windows to show the document again after a change that is not an edit (the
    // views, a label followed during a drag). Edits tell them themselves.
    void notifyDocumentChanged();

    UserDialogs& dialogs() { return m_dialogs; }
    const QString& startDirectory() const { return m_startDirectory; }
    const QString& caption() const { return m_caption; }
    bool isModified() const { return m_modified; }
    bool isNamed() const { return m_named; }
    bool saveCancelled() const { return m_saveCancelled; }
    // Where Save writes while the project is named.
    const QString& savePath() const { return m_savePath; }
    // Base name of the project last read or written; names its side files.
    const QString& baseName() const { return m_baseName; }
    // The project file last read or written.
    const QString& projectFilePath() const { return m_projectFile; }

    // Sets the modified flag (both Save commands enabled) without changing the cover: for the
    // commands that count as changes (the placement mode, a cancelled font dialog). Edits set it
    // themselves.
    void FNoSave();
    void setModified(bool modified);

    // ---- Edit fields of the ten single-line texts, in the order MTht ... MTdt, BTht, BTno, BTdt.
    const QString& editField(int index) const { return m_editFields[size_t(index)]; }
    // What a change of an edit field does: sets the modified flag and copies the text into its
    // element. Setting the text it already holds changes nothing.
    void setEditFieldText(int index, const QString& text);
    void clearEditFields();
    void copyTextsToEditFields();

    // ---- Memos: each change is an edit and brings their display labels level.
    void setMemoLines(TextElement CoverDocument::*memo, const QStringList& lines);
    void emptyMemos();

    // ---- Shared operations of the main window.
    void ChBL();
    QString GetImageType(const QString& typeName) const { return m_doc.imageType(typeName); }
    void SetImageSources(const std::array<QString, 6>& sources);
    void SetDiscImageSource(const QString& source);
    void SetSpineImageSource(const QString& source);

    // ---- Project file: thin wrappers over ProjectFile that show its messages and keep the
    // session's flags. Side files are read from and written to the current directory.
    // Reads a project. A file that cannot be read is reported and leaves everything as it was:
    // false.
    bool ReadProject(const QString& path);
    // Writes the project and its side files. False, with the user told why, when they could not
    // be written; the previous files are then whole and the session still names the project it
    // named before.
    bool WriteProject(const QString& path);
    // Reads one slot's side file (1, 2, 4, 5 or 6) of the last project read or written.
    void LoadSlotPicture(int slot);
    // The project last read or written, with the current directory as its side folder.
    ProjectFile::Location projectLocation() const;
    // The file of the current project for the file dialogs; empty while it has none of its own.
    QString currentProjectFile() const { return m_named ? m_savePath : QString(); }

    // ---- Commands.
    // The start-up of the main window: settings reset, then the project named on the command line
    // (already joined from the arguments) or, when there is none or it cannot be read, the
    // default project.
    void startUp(const QString& commandLinePath);
    void newProject();
    void openProject();
    // Save (`FsaveClick`); false when nothing was written.
    bool save();
    void saveAs();
    // Asked before the main window closes; false keeps the program running.
    bool closeQuery();
    // The main window is being destroyed.
    void shutdown();

    // ---- Editing. Every change of the document is one edit:
    //
    //     CoverSession::Edit edit(session);          // records the undo step
    //     edit.document().MTht.text = text;          // changes the document
    //                                                // end: modified flag set, windows told
    //
    // or session.edit([&](CoverDocument& d) { ... }). Consecutive edits with the same non-empty
    // merge key (typing in one field, one drag) make one undo step until endMergedStep() or
    // another step. Edits inside an edit belong to it: a command made of several operations is
    // one step. While the session loads or writes a project, edits record no step.
    class Edit {
    public:
        explicit Edit(CoverSession& session, const QString& mergeKey = QString());
        ~Edit();
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;

        CoverDocument& document() { return m_session.m_doc; }
        // The edit changed nothing after all: its undo step is forgotten, and the modified flag
        // and the windows are left alone.
        void discard() { m_discarded = true; }

    private:
        CoverSession& m_session;
        bool m_recorded = false;
        bool m_discarded = false;
    };
    // Several operations that make one undo step.
    using CompoundStep = Edit;
    template <class Change> void edit(Change&& change, const QString& mergeKey = QString()) {
        Edit scope(*this, mergeKey);
        std::forward<Change>(change)(m_doc);
    }
    void endMergedStep() { m_history.endMerge(); }

    const DocumentHistory& history() const { return m_history; }
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // Going back or forth is an edit like any other: it sets the modified flag.
    void undo();
    void redo();
    void clearUndoHistory();

    // ---- Picture options the picture menus run; each is an edit.
    void toggleOwnSize(int side); // 1 front, 2 back
    void toggleTransparency(int side);
    // `converted`: the background converted already (made off the window's thread).
    void toggleBlackAndWhite(int side, const Picture* converted = nullptr);

    // ---- Spine operations. They change the document without being edits of their own: a
    // command that uses them (the spine designer's) runs them inside an Edit.
    // Applies the spine rule: strips hidden when the back picture starts where the left strip
    // starts. The full form also shows or hides the logo items.
    void applySpineRule(bool fullForm);
    // The spine strips show the gradient (false) or the spine picture (true).
    void setSpinePictureShown(bool shown);
    // Shows or hides the spine logo and lays the strips out anew.
    void setSpineLogoShown(bool shown);
    void layOutSpineLogo();

Q_SIGNALS:
    void documentChanged();
    void modifiedChanged(bool modified);
    void captionChanged(const QString& caption);
    void editFieldChanged(int index, const QString& text);
    // New and the layout commands leave the placement mode and release the selection handle.
    void placementModeOff();
    void positionButtonsReleased();
    // A moving picture was opened: its position button (I1 for side 1, I2 for side 2) is to be
    // shown, unless it is.
    void movingPictureButtonWanted(int side);
    void undoStateChanged();

private:
    void setCaption(const QString& caption);
    void toggleOption(bool PictureOptions::*option);
    bool askToSaveFirst(); // false: the command stops
    // The save dialog of Save and Save As; empty when cancelled.
    QString askSavePath();
    // The question before writing over an existing file.
    bool mayOverwrite();
    bool writeWithBlackAndWhiteHandling(const QString& path);
    bool saveBeforeLeaving();
    // Shows the messages of a project operation; true when it did its work.
    bool show(const ProjectFile::Outcome& outcome);
    // Why a project file cannot be read (an interrupted save of it finished first); empty if it can.
    QString unreadable(const QString& path);
    void restoreSnapshot(CoverDocument snapshot);

    UserDialogs& m_dialogs;
    CoverDocument m_doc;
    QString m_startDirectory;
    QString m_caption = kProgramCaption;
    bool m_modified = false;
    bool m_named = false;
    bool m_saveCancelled = false;
    bool m_lastWriteFailed = false;
    QString m_openPath;
    QString m_savePath;
    QString m_baseName;
    QString m_projectFile;
    std::array<QString, kEditFieldCount> m_editFields;

    DocumentHistory m_history;
    int m_editDepth = 0;
    // Loading and writing change the document through the same paths as editing; they are not
    // steps of their own.
    int m_quietDepth = 0;
    friend class QuietEdits;
};
