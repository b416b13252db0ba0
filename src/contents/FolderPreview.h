#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The lines of the insert-folders window's folder list for `folder` on the volume mounted at
// `volumeRoot`: the root itself, each folder of the path below the root from the top down to
// `folder`, then `subfolders` ordered without regard to case.
QStringList folderListLines(const QString& volumeRoot, const QString& folder, QStringList subfolders,
                            const QLocale& locale = QLocale());

// What the window offers to insert: the folder list without its first line, the root.
QStringList folderPreviewLines(const QString& volumeRoot, const QString& folder,
                               const QStringList& subfolders, const QLocale& locale = QLocale());

// Names of the subfolders of `folder` that the folder list shows: hidden ones (a leading dot)
// are left out. Unordered; empty when the folder cannot be read.
QStringList visibleSubfolders(const QString& folder);

// The lines of a multi-line edit's text as the contents list takes them: an empty text has no
// lines, and a final line break does not start another, empty line.
QStringList memoLines(const QString& text);

// A mounted volume the drive selector offers.
struct Drive {
    QString rootPath;
    QString label; // what the selector shows
    bool operator==(const Drive&) const = default;
};

// The mounted volumes that can be read, ordered by root path.
QList<Drive> mountedDrives();
// The mount point of the volume that holds `folder` ("/" when unknown).
QString volumeRootOf(const QString& folder);

// The drives of the insert-folders window: the user's home folder is a drive of its own, listed
// first and named after the folder, then every mounted volume. On a deep system path this keeps
// the preview to the folders the user knows, as a drive letter did.
QList<Drive> browsableDrives();
// The user's home folder as the system resolves it.
QString homeFolder();
// The drive `folder` lies on: the deepest of its volume's root and the home folder that holds it.
QString driveRootFor(const QString& folder, const QString& volumeRoot, const QString& home);
QString driveRootOf(const QString& folder);
