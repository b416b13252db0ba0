/*
 * Walks a folder tree depth first from a start folder and collects, as full paths, the files whose
 * names match a mask. Each folder is held open by descriptor, and its subfolders are opened
 * relative to it with openat. A stack of device and inode pairs skips any folder that is already
 * an ancestor, which stops link loops. In each folder the matching files come first, then the
 * subfolders, both sorted by the locale's collation without regard to case. The visitor sees each
 * folder before it is read and can stop the whole search.
 */
#include "contents/FileSearch.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "contents/FileMask.h"

namespace {

// A name as read from the folder, with its text for ordering.
struct Entry {
    QByteArray bytes;
    QString text;
};

class Searcher {
public:
    Searcher(const QString& mask, const FolderVisit& visit, const QLocale& locale)
        : m_mask(mask), m_visit(visit), m_collator(nameCollator(locale)) {}

    // Reads the folder open as `fd` (whose path, ending in "/", is `path`), then its subfolders.
    // Takes over `fd`. False when the visitor stopped the search.
    bool visitFolder(int fd, const QByteArray& path) {
        struct stat self {};
        // A folder already on the ancestor stack is reached again through a link pointing up the
        // tree. It is skipped silently, like one fstat cannot read, and the search goes on.
        if (::fstat(fd, &self) != 0 || isAncestor(self)) {
            ::close(fd);
            return true;
        }
        const QString folderText = QFile::decodeName(path);
        // A false from the visitor travels up through every caller, and each caller closes its own
        // descriptor on the way.
        if (m_visit && !m_visit(folderText)) {
            ::close(fd);
            return false;
        }

        std::vector<Entry> files;
        std::vector<Entry> folders;
        readFolder(fd, files, folders);
        sortByName(files);
        sortByName(folders);
        // The folder path already ends in "/", so "/home/u/music/" and "a.mp3" give
        // "/home/u/music/a.mp3".
        for (const Entry& file : files)
            paths.append(folderText + file.text);
        if (!files.empty())
            success = true;
        // Releases the file list before descending, so only the subfolder names of each level stay
        // held during the recursion.
        files = {};

        // Pushed after this folder's own check, so the folder counts as an ancestor only within
        // its subtree; it is popped before returning.
        m_ancestors.emplace_back(self.st_dev, self.st_ino);
        bool goOn = true;
        for (const Entry& folder : folders) {
            // With O_DIRECTORY the open fails when the entry has been replaced by something that
            // is not a folder, and such an entry is skipped.
            const int child = ::openat(fd, folder.bytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (child < 0)
                continue; // unreadable, or removed meanwhile
            if (!visitFolder(child, path + folder.bytes + '/')) {
                goOn = false;
                break;
            }
        }
        m_ancestors.pop_back();
        ::close(fd);
        return goOn;
    }

    QStringList paths;
    bool success = false;

private:
    bool isAncestor(const struct stat& folder) const {
        return std::find(m_ancestors.begin(), m_ancestors.end(), std::pair(folder.st_dev, folder.st_ino)) !=
               m_ancestors.end();
    }

    // Collects the matching files and all subfolders of the folder open as `fd`.
    void readFolder(int fd, std::vector<Entry>& files, std::vector<Entry>& folders) const {
        // fdopendir takes over the descriptor it is given and closedir closes it, so it gets a
        // duplicate and fd stays open for the openat calls in visitFolder.
        const int listing = ::dup(fd);
        if (listing < 0)
            return;
        DIR* dir = ::fdopendir(listing);
        if (!dir) {
            ::close(listing);
            return;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const char* name = entry->d_name;
            // Skips only "." and ".."; other names that begin with a dot are read.
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            // DT_UNKNOWN comes from file systems that do not report a type. fstatat with flags 0
            // follows links, so a link to a folder is descended into, with isAncestor guarding
            // against loops.
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                // A link counts as what it points to; a dangling one as a file.
                struct stat target {};
                isFolder = ::fstatat(fd, name, &target, 0) == 0 && S_ISDIR(target.st_mode);
            }
            // Subfolders are kept whatever the mask; only files are filtered.
            if (isFolder) {
                folders.push_back({QByteArray(name), {}});
            } else if (m_mask.matches(std::string_view(name))) {
                files.push_back({QByteArray(name), {}});
            }
        }
        ::closedir(dir);
    }

    void sortByName(std::vector<Entry>& entries) const {
        for (Entry& e : entries)
            e.text = QFile::decodeName(e.bytes);
        if (entries.size() < 2)
            return;
        // The tie on raw bytes makes the order total, so equal-looking names come out the same way
        // on every run.
        std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
            const int order = m_collator.compare(a.text, b.text);
            // Names equal but for case are both real files here; keep them in a fixed order.
            return order != 0 ? order < 0 : a.bytes < b.bytes;
        });
    }

    FileMask m_mask;
    const FolderVisit& m_visit;
    QCollator m_collator;
    std::vector<std::pair<dev_t, ino_t>> m_ancestors;
};

QByteArray normalisedStart(const QString& startFolder) {
    // An empty start means the current folder, and a relative one is resolved against it.
    // cleanPath drops "." and ".." parts and any trailing slash, so the slash is added back and
    // names can be appended directly.
    QString folder = startFolder.isEmpty() ? QDir::currentPath() : startFolder;
    folder = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QFile::encodeName(folder);
}

} // namespace

QCollator nameCollator(const QLocale& locale) {
    // A C locale has no collation rules of its own, so US English is used in its place.
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                       : locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

FileSearchResult searchFiles(const QString& startFolder, const QString& mask, const FolderVisit& visit,
                             const QLocale& locale) {
    FileSearchResult result;
    const QByteArray start = normalisedStart(startFolder);
    const int fd = ::open(start.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A start folder that cannot be opened gives a result that is neither cancelled nor
    // successful, with no paths.
    if (fd < 0)
        return result;
    Searcher searcher(mask, visit, locale);
    // A cancelled search returns no paths, not even those found before the stop.
    if (!searcher.visitFolder(fd, start)) {
        result.cancelled = true;
        return result;
    }
    result.paths = std::move(searcher.paths);
    result.success = searcher.success;
    return result;
}
