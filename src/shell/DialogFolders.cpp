/*
 * Picks the folder a file dialog opens in and records the folder of each file chosen, under one
 * settings key per kind. folderFor tries two candidates in an order set by the kind and accepts
 * only one that exists as a folder, else falls back to the documents folder. remember writes the
 * value that lastUsed later reads back.
 */
#include "shell/DialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "persist/UserSettings.h"

namespace {
QString keyOf(DialogFolders::Kind kind) {
    switch (kind) {
    case DialogFolders::Kind::Project:
        return QStringLiteral("Slozky/Projekt");
    case DialogFolders::Kind::Layout:
        return QStringLiteral("Slozky/Pozice");
    case DialogFolders::Kind::Picture:
        return QStringLiteral("Slozky/Obrazek");
    }
    // Reached only by a value outside the three listed kinds.
    return QString();
}

QSettings store() {
    return UserSettings::store();
}

// An empty path is refused before QFileInfo, so a missing setting or a project without a file
// never counts as a folder.
bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString lastUsed(DialogFolders::Kind kind) {
    return store().value(keyOf(kind)).toString();
}

QString projectFolder(const QString& projectFile) {
    return projectFile.isEmpty() ? QString() : QFileInfo(projectFile).absolutePath();
}
} // namespace

QString DialogFolders::documentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return isFolder(documents) ? documents : QDir::homePath();
}

QString DialogFolders::folderFor(Kind kind, const QString& projectFile) {
    const QString project = projectFolder(projectFile);
    const QString last = lastUsed(kind);
    // Example: project /a/p.tbp and last folder /b: a project dialog tries /a then /b, a picture
    // dialog /b then /a.
    const QString first = kind == Kind::Project ? project : last;
    const QString second = kind == Kind::Project ? last : project;
    if (isFolder(first))
        return first;
    if (isFolder(second))
        return second;
    return documentsFolder();
}

void DialogFolders::remember(Kind kind, const QString& chosenFile) {
    // A cancelled dialog gives an empty name; the last folder stays as it was.
    if (chosenFile.isEmpty())
        return;
    store().setValue(keyOf(kind), QFileInfo(chosenFile).absolutePath());
}
