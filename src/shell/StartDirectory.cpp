/*
 * Prepares the folder the program runs in. It finds the shipped folder by looking for the
 * manifest, reads the plain file names listed there and copies each missing one into the per-user
 * folder. prepare ties these steps together and must run before anything relies on the current
 * directory: it creates the user folder, makes it current and only then seeds it.
 */
#include "shell/StartDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "persist/FileNames.h"

namespace StartDirectory {

QString userDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Kavrin/Velmora");
}

QString shippedDirectory(const QString& executableDirectory) {
    const QDir program(executableDirectory);
    // The installed location is tried first; cleanPath folds the "..", so a program in /usr/bin
    // looks under /usr/share.
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral("../share/ravelund")));
    for (const QString& candidate : {installed, QDir::cleanPath(executableDirectory)}) {
        if (QFileInfo::exists(QDir(candidate).filePath(kManifestName)))
            return candidate;
    }
    return {};
}

QStringList shippedFileNames(const QString& shippedDirectory) {
    QFile manifest(QDir(shippedDirectory).filePath(kManifestName));
    // A missing or unreadable manifest gives an empty list, and seed then copies nothing.
    if (!manifest.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList names;
    while (!manifest.atEnd()) {
        // readLine keeps the line ending; trimmed drops it together with a carriage return and
        // surrounding spaces.
        const QString name = QString::fromUtf8(manifest.readLine()).trimmed();
        // Only plain names: the list must not make the program write outside its folder.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") &&
            name != QLatin1String("."))
            names << name;
    }
    return names;
}

SeedResult seed(const QString& startDirectory, const QString& shippedDirectory) {
    SeedResult result;
    const QDir source(shippedDirectory);
    const QDir target(startDirectory);
    for (const QString& name : shippedFileNames(shippedDirectory)) {
        // Listed names that are absent from the shipped folder or are not regular files are
        // skipped without a message.
        if (existsIgnoringCase(startDirectory, name) || !QFileInfo(source.filePath(name)).isFile())
            continue;
        const QString copy = target.filePath(name);
        QFile file(source.filePath(name));
        if (!file.copy(copy)) {
            result.failed << QStringLiteral("Nelze zkopírovat soubor %1 do %2: %3")
                                 .arg(name, QDir::toNativeSeparators(startDirectory), file.errorString());
            continue;
        }
        // Installed files may be read-only; the user's copies are the user's to change.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner | QFile::ReadOwner);
        result.copied << name;
    }
    return result;
}

Prepared prepare(const QString& userDirectory, const QString& shippedDirectory) {
    Prepared prepared;
    if (!QDir().mkpath(userDirectory) || !QDir::setCurrent(userDirectory)) {
        prepared.error = QStringLiteral("Nelze vytvořit pracovní adresář programu %1.")
                             .arg(QDir::toNativeSeparators(userDirectory));
        if (!shippedDirectory.isEmpty())
            QDir::setCurrent(shippedDirectory);
        // With no shipped folder, or one that cannot be entered, the directory reported is
        // whatever was current at start.
        prepared.directory = QDir::currentPath();
        return prepared;
    }
    prepared.directory = QDir::currentPath();
    if (!shippedDirectory.isEmpty()) {
        const SeedResult seeded = seed(prepared.directory, shippedDirectory);
        prepared.error = seeded.failed.join(QLatin1Char('\n'));
    }
    return prepared;
}

} // namespace StartDirectory
