/*
 * Looks up entries in a folder by name regardless of letter case, and cuts file names out of
 * paths; the existence and removal helpers both resolve the name through findFileIgnoringCase
 * first.
 */
#include "persist/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString findFileIgnoringCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    const QString exact = dir.filePath(name);
    // An empty name skips the folder scan.
    if (QFileInfo::exists(exact) || name.isEmpty())
        return exact;
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return exact;
}

bool existsIgnoringCase(const QString& folder, const QString& name) {
    const QFileInfo info(findFileIgnoringCase(folder, name));
    return info.exists() && info.isFile();
}

bool removeIgnoringCase(const QString& folder, const QString& name) {
    const QString path = findFileIgnoringCase(folder, name);
    return QFileInfo(path).isFile() && QFile::remove(path);
}

QString fileNamePart(const QString& path) {
    // Either separator counts; with neither, both searches give -1 and the whole path is returned.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString projectBaseName(const QString& path) {
    const QString name = fileNamePart(path);
    // Names shorter than four characters give an empty base name, not a negative count.
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}
