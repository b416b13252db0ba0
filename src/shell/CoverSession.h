#pragma once

#include <QObject>
#include <QString>
#include <array>

#include "cover/CoverDocument.h"

class IniFile;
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
    // Call after changing the document directly, so the windows show it.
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

    // Sets the modified flag (both Save commands enabled).
    void FNoSave();
    void setModified(bool modified);

    // ---- Edit fields of the ten single-line texts, in the order MTht ... MTdt, BTht, BTno, BTdt.
    const QString& editField(int index) const { return m_editFields[size_t(index)]; }
    // What a change of an edit field does: sets the modified flag and copies the text into its
    // element. Setting the text it already holds changes nothing.
    void setEditFieldText(int index, const QString& text);
    void clearEditFields();
    void copyTextsToEditFields();

    // ---- Memos: every change brings their display labels level.
    void setMemoLines(TextElement CoverDocument::*memo, const QStringList& lines);
    void emptyMemos();

    // ---- Shared operations of the main window.
    void ChBL();
    QString GetImageType(const QString& typeName) const { return m_doc.imageType(typeName); }
    void SetImageSources(const std::array<QString, 6>& sources);
    void SetDiscImageSource(const QString& source);
    void SetSpineImageSource(const QString& source);

    // ---- Project file.
    // Reads a project; side files are looked for in the current directory.
    void ReadProject(const QString& path);
    // Writes the project and its side files (into the current directory). False, with the user
    // told why, when the project file or a side file could not be written.
    bool WriteProject(const QString& path);
    // Reads one slot's side file (1, 2, 4, 5 or 6) of the last project read or written.
    void LoadSlotPicture(int slot);

    // ---- Commands.
    // The start-up of the main window: settings reset, then the project named on the command line
    // (already joined from the arguments) or the default project.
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

    // ---- Undo and redo: snapshots of the document value.
    // Call before changing the document. Consecutive steps with the same non-empty merge key
    // (typing in one field, one drag) make one step until endMergedStep() or another step.
    void recordUndoStep(const QString& mergeKey = QString());
    void endMergedStep() { m_lastMergeKey.clear(); }
    // One undo step for a command that changes the document through several of the operations
    // above, each of which would otherwise record a step of its own.
    class CompoundStep {
    public:
        explicit CompoundStep(CoverSession& session) : m_session(session) {
            session.recordUndoStep();
            ++session.m_quietDepth;
        }
        ~CompoundStep() { --m_session.m_quietDepth; }
        CompoundStep(const CompoundStep&) = delete;
        CompoundStep& operator=(const CompoundStep&) = delete;

    private:
        CoverSession& m_session;
    };
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Going back or forth is an edit like any other: it sets the modified flag.
    void undo();
    void redo();
    void clearUndoHistory();

    // ---- Picture options the reader and the picture menus run.
    void toggleOwnSize(int side); // 1 front, 2 back
    void toggleTransparency(int side);
    void toggleBlackAndWhite(int side);
    // Applies the spine rule: strips hidden when the back picture starts where the left strip
    // starts. The full form also shows or hides the logo items.
    void applySpineRule(bool fullForm);
    // The spine strips show the gradient (true) or the spine picture (false).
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
    void undoStateChanged();

private:
    void setCaption(const QString& caption);
    void toggleOption(bool PictureOptions::*option);
    bool askToSaveFirst(); // false: the command stops
    // The save dialog of Save and Save As; empty when cancelled.
    QString askSavePath(const QString& directory);
    // The question before writing over an existing file.
    bool mayOverwrite();
    bool writeWithBlackAndWhiteHandling(const QString& path);
    bool saveBeforeLeaving();
    void readSpineSideFile(IniFile& ini);
    Picture decodeSideFile(const QString& path, IniFile& ini, const QString& typeKey,
                           const QStringList& probes);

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

    void restoreSnapshot(CoverDocument snapshot);
    // Moves one snapshot from one history to the document, the document to the other history.
    void stepHistory(std::vector<CoverDocument>& from, std::vector<CoverDocument>& to);
    std::vector<CoverDocument> m_undo;
    std::vector<CoverDocument> m_redo;
    QString m_lastMergeKey;
    // Loading and writing change the document through the same paths as editing; they are not
    // steps of their own.
    int m_quietDepth = 0;
    friend class QuietEdits;
};
