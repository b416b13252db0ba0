#pragma once

#include <QString>
#include <QStringList>

// The designer treats the directory current at start as its own folder: the default project,
// the default pictures, the layouts and the help are looked up there, and temporary files are
// written there. On Linux the program's folder is not writable, so every user gets a start
// directory of their own under the XDG data home, seeded with the files shipped beside the
// program.
namespace StartDirectory {

// Lists the shipped files, one name a line; it lies beside them in the build tree and where
// they are installed.
inline const QString kManifestName = QStringLiteral("ravelund.files");

// $XDG_DATA_HOME/Kavrin/Velmora (normally ~/.local/share/Kavrin/Velmora).
QString userDirectory();

// Where the shipped files are for a program in `executableDirectory`: installed, in
// ../share/ravelund; in the build tree, beside the program. Empty when neither holds the list.
QString shippedDirectory(const QString& executableDirectory);

// The names listed in the shipped folder's list.
QStringList shippedFileNames(const QString& shippedDirectory);

struct SeedResult {
    QStringList copied;
    QStringList failed; // messages, one per file that could not be copied
};

// Copies every shipped file that `startDirectory` lacks (in any letter case); files already
// there, perhaps changed by the user, are left alone.
SeedResult seed(const QString& startDirectory, const QString& shippedDirectory);

struct Prepared {
    QString directory; // the start directory, now current
    QString error;     // what went wrong, for the user; empty when all went well
};

// Creates the user's start directory when missing, seeds it and makes it current. When it
// cannot be created, the shipped folder itself becomes current so the defaults can still be read.
Prepared prepare(const QString& userDirectory, const QString& shippedDirectory);

} // namespace StartDirectory
