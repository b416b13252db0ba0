/*
 * Runs the three insert commands of the contents list, each behind a guard that refuses a second
 * start while one is running and tells the window when a run begins and ends. Each command asks
 * through the dialogs or the callbacks it is given, then appends lines through its append
 * callback. chooseFolder keeps the last folder picked, so the next browse starts there. The
 * outcome tells the caller whether lines were added, nothing was found, the user cancelled, or a
 * command was already running.
 */
#include "contents/ContentsListing.h"

#include <QFileInfo>

#include "base/UserDialogs.h"

QString listingLine(const QString& path, const QString& mask) {
    // When the path has no slash, lastIndexOf gives -1 and mid(0) keeps the whole path;
    // "/music/Song.mp3" gives "Song.mp3".
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Only these two exact spellings drop the last four characters, so "Song.mp3" under "*.MP3"
    // gives "Song", while under "*.mp3" it stays "Song.mp3".
    if (mask == QLatin1String("*.MP3") || mask == QLatin1String("*.WAV"))
        name.chop(4);
    return name;
}

// Marks a command as running for its lifetime and tells the window both ways.
class ContentsListing::RunGuard {
public:
    explicit RunGuard(ContentsListing& owner) : m_owner(owner) {
        m_owner.m_running = true;
        emit m_owner.runningChanged(true);
    }
    ~RunGuard() {
        m_owner.m_running = false;
        emit m_owner.runningChanged(false);
    }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    ContentsListing& m_owner;
};

ContentsListing::ContentsListing(QObject* parent) : QObject(parent) {}

ContentsListing::Outcome ContentsListing::insertFolderContents(UserDialogs& dialogs,
                                                               const AppendLine& appendLine,
                                                               const FolderVisit& visit) {
    if (m_running)
        return Outcome::Busy;
    // The guard is made after the Busy check, so a refused call leaves the flag and the signal
    // alone; every later return, Cancelled included, passes through its destructor and reports
    // false.
    RunGuard guard(*this);

    const QString mask = dialogs.askFileMask();
    if (mask == kCancelMask)
        return Outcome::Cancelled;

    const QString folder = chooseFolder(dialogs);
    if (folder.isEmpty())
        return Outcome::Cancelled;

    // cancelled means the visitor stopped the search; success is false when no file matched or the
    // start folder could not be opened.
    const FileSearchResult found = searchFiles(folder, mask, visit);
    if (found.cancelled)
        return Outcome::Cancelled;
    if (!found.success)
        return Outcome::NothingFound;
    for (const QString& path : found.paths)
        appendLine(listingLine(path, mask));
    return Outcome::Inserted;
}

ContentsListing::Outcome ContentsListing::insertFolders(const ChooseFolderLines& chooseLines,
                                                        const AppendLine& appendLine) {
    if (m_running)
        return Outcome::Busy;
    RunGuard guard(*this);

    const std::optional<QStringList> lines = chooseLines();
    if (!lines)
        return Outcome::Cancelled;
    for (const QString& line : *lines)
        appendLine(line);
    // An empty list from the window is not a cancel: nothing is appended and NothingFound is
    // reported.
    return lines->isEmpty() ? Outcome::NothingFound : Outcome::Inserted;
}

ContentsListing::Outcome ContentsListing::insertTrackList(UserDialogs& dialogs,
                                                          const ChooseTrackLines& chooseLines,
                                                          const AppendLines& appendLines) {
    if (m_running)
        return Outcome::Busy;
    RunGuard guard(*this);

    const QString folder = chooseFolder(dialogs);
    if (folder.isEmpty())
        return Outcome::Cancelled;
    const std::optional<QStringList> lines = chooseLines(folder);
    if (!lines)
        return Outcome::Cancelled;
    if (lines->isEmpty())
        return Outcome::NothingFound;
    // All lines go to the callback in one call, where the other two commands append them one by
    // one.
    appendLines(*lines);
    return Outcome::Inserted;
}

QString ContentsListing::chooseFolder(UserDialogs& dialogs) {
    // A remembered folder that no longer exists is not offered, and the dialog gets an empty
    // start; a cancelled choice leaves the remembered folder as it was.
    const QString initial = QFileInfo(m_rememberedFolder).isDir() ? m_rememberedFolder : QString();
    const QString folder = dialogs.chooseFolder(kFolderTitle, initial);
    if (!folder.isEmpty())
        m_rememberedFolder = folder;
    return folder;
}
