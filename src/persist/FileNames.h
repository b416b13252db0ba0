#pragma once

#include <QString>

// The designer's files were always looked up without regard to letter case ("default.tbd" has
// its disc picture in "Default.im6"). These helpers keep that on case-sensitive file systems.

// The path of the entry `name` in `folder`: the exact name when it exists, otherwise the first
// entry whose name differs only in letter case, otherwise `folder`/`name` (which does not exist).
QString findFileIgnoringCase(const QString& folder, const QString& name);
bool existsIgnoringCase(const QString& folder, const QString& name);
// Removes the file `name` from `folder` in any letter case; true when something was removed.
bool removeIgnoringCase(const QString& folder, const QString& name);

// The file-name part of a path (after the last "/" or "\").
QString fileNamePart(const QString& path);
// The project's base name: its file name without the last four characters (".tbp").
QString projectBaseName(const QString& path);
