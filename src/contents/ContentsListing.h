#pragma once

#include <QDir>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "contents/FileSearch.h"

class UserDialogs;

// The line a found file gives in the contents list: its file name, without the extension when
// the mask is exactly "*.MP3" or "*.WAV".
QString listingLine(const QString& path, const QString& mask);

// The two commands that fill the contents list from the file system. The main window holds one
// for the run: it remembers the folder last chosen and refuses to start a command while one is
// still running (the search lets events through, so the menu could be used meanwhile).
class ContentsListing : public QObject {
    Q_OBJECT
public:
    // Appends one line after the last line of the contents list, through its ordinary change path.
    using AppendLine = std::function<void(const QString& line)>;
    // Shows the insert-folders window; the lines to append, or nothing when cancelled.
    using ChooseFolderLines = std::function<std::optional<QStringList>()>;
    // Appends all lines at once, as one step of the document.
    using AppendLines = std::function<void(const QStringList& lines)>;
    // Shows the track-list window for a folder; the lines to append, or nothing when cancelled.
    using ChooseTrackLines = std::function<std::optional<QStringList>(const QString& folder)>;

    enum class Outcome { Inserted, NothingFound, Cancelled, Busy };

    static inline const QString kCancelMask = QStringLiteral("storno");
    static inline const QString kFolderTitle =
        QStringLiteral("Vyberte adresář ze kterého se mají vložit soubory do pole obsahu");

    explicit ContentsListing(QObject* parent = nullptr);

    // "Vložit obsah adresáře": asks for a mask and a folder, then appends one line per file of
    // the folder tree. `visit` sees every folder of the search (progress and cancel).
    Outcome insertFolderContents(UserDialogs& dialogs, const AppendLine& appendLine,
                                 const FolderVisit& visit = {});
    // "Vložit adresáře": appends the lines the insert-folders window returns.
    Outcome insertFolders(const ChooseFolderLines& chooseLines, const AppendLine& appendLine);
    // "Vložit skladby ze značek": asks for a folder, then appends the lines the track-list window
    // returns for it.
    Outcome insertTrackList(UserDialogs& dialogs, const ChooseTrackLines& chooseLines,
                            const AppendLines& appendLines);

    // The folder-browse dialog, starting at the folder last chosen; the choice is remembered.
    // Empty when cancelled.
    QString chooseFolder(UserDialogs& dialogs);

    bool isRunning() const { return m_running; }
    QString rememberedFolder() const { return m_rememberedFolder; }

signals:
    // For enabling and disabling the two menu commands.
    void runningChanged(bool running);

private:
    class RunGuard;

    bool m_running = false;
    // Stands for the first folder offered; the browser starts there until the user picks one.
    QString m_rememberedFolder = QDir::homePath();
};
