/*
 * Builds the lines and drive choices of the insert-folders window from the file system. The folder
 * list holds the drive root, then the path below it split into folder names, then the subfolders
 * in collated order, and the preview drops the root line. Drives come from the mounted volumes
 * plus the home folder. driveRootFor decides which of the two a folder belongs to, and holds tests
 * path containment on whole folder names.
 */
#include "contents/FolderPreview.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>

#include "contents/FileSearch.h"

QStringList folderListLines(const QString& volumeRoot, const QString& folder, QStringList subfolders,
                            const QLocale& locale) {
    QStringList lines{volumeRoot};
    // Both paths are cleaned so that trailing slashes do not defeat the prefix test. Example: root
    // "/" and folder "/usr/share" give the prefix "/", so below is "usr/share" and the lines are
    // "/", "usr", "share". A folder outside the root is split whole.
    const QString root = QDir::cleanPath(volumeRoot);
    const QString path = QDir::cleanPath(folder);
    QString below;
    if (path != root) {
        const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
        below = path.startsWith(prefix) ? path.mid(prefix.size()) : path;
    }
    lines += below.split(QLatin1Char('/'), Qt::SkipEmptyParts);

    const QCollator collator = nameCollator(locale);
    std::sort(subfolders.begin(), subfolders.end(), [&collator](const QString& a, const QString& b) {
        const int order = collator.compare(a, b);
        // Names the collator calls equal, such as ones differing only in case, fall back to
        // code-point order, so the result does not depend on std::sort, which is not stable.
        return order != 0 ? order < 0 : a < b;
    });
    lines += subfolders;
    return lines;
}

QStringList folderPreviewLines(const QString& volumeRoot, const QString& folder,
                               const QStringList& subfolders, const QLocale& locale) {
    return folderListLines(volumeRoot, folder, subfolders, locale).mid(1);
}

QStringList visibleSubfolders(const QString& folder) {
    // QDir::Hidden left out: on this system "hidden" means a leading dot.
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

QStringList memoLines(const QString& text) {
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    // Example: "a\nb\n" gives "a" and "b", while a lone "\n" gives one empty line.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QList<Drive> mountedDrives() {
    QList<Drive> drives;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        // Files mounted over single files are no place to browse.
        if (!QFileInfo(root).isDir())
            continue;
        // When a root turns up twice, its first entry is kept.
        if (std::any_of(drives.begin(), drives.end(), [&root](const Drive& d) { return d.rootPath == root; }))
            continue;
        const QString name = volume.name();
        drives.push_back({root, name.isEmpty() || name == root
                                    ? root
                                    : root + QStringLiteral(" [") + name + QLatin1Char(']')});
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive& a, const Drive& b) { return a.rootPath < b.rootPath; });
    return drives;
}

QString volumeRootOf(const QString& folder) {
    const QStorageInfo volume(folder);
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

QString homeFolder() {
    const QString home = QDir::homePath();
    const QString resolved = QFileInfo(home).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(home) : resolved;
}

QList<Drive> browsableDrives() {
    const QString home = homeFolder();
    QList<Drive> drives;
    // A home folder at "/" would repeat the root volume, so no home drive is added; the loop below
    // skips a volume at the home path for the same reason.
    if (home != QLatin1String("/"))
        drives.push_back({home, QDir(home).dirName()});
    for (const Drive& volume : mountedDrives()) {
        if (volume.rootPath != home)
            drives.push_back(volume);
    }
    return drives;
}

namespace {
bool holds(const QString& root, const QString& path) {
    if (root.isEmpty())
        return false;
    if (root == QLatin1String("/") || path == root)
        return true;
    // The separator makes "/home/user" hold "/home/user/x" but not "/home/username".
    return path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}
} // namespace

// Example: folder "/home/user/Music" on volume "/" with home "/home/user" returns the home folder,
// the longer root. A volume mounted at "/home/user/ext" is longer than home and wins for the
// folders inside it. "/usr" lies outside home and gets "/".
QString driveRootFor(const QString& folder, const QString& volumeRoot, const QString& home) {
    const QString path = QDir::cleanPath(folder);
    const QString volume = QDir::cleanPath(volumeRoot);
    const QString homePath = home.isEmpty() ? QString() : QDir::cleanPath(home);
    // A volume mounted inside the home folder is a drive of its own, as is the home folder on the
    // volume that holds it.
    if (homePath != QLatin1String("/") && holds(homePath, path) && homePath.size() > volume.size())
        return homePath;
    return volume;
}

QString driveRootOf(const QString& folder) {
    return driveRootFor(folder, volumeRootOf(folder), homeFolder());
}
