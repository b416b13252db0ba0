#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

// Called once for every folder the search is about to read, with the folder's path; the window
// lets pending events through here. Returning false stops the search.
using FolderVisit = std::function<bool(const QString& folder)>;

struct FileSearchResult {
    // Full paths of the matching files: a folder's own files first, then the files of its
    // subfolders, each list in name order.
    QStringList paths;
    // Some folder of the tree held a matching file.
    bool success = false;
    // The visitor stopped the search; `paths` is then empty.
    bool cancelled = false;
};

// The order of names in listings: the collation of `locale`, without regard to case. The bare
// "C" locale (no language chosen) compares code points and would put "Čechy" after "Zlín", so it
// falls back to the common Unicode collation.
QCollator nameCollator(const QLocale& locale);

// Lists the files below `startFolder` whose names match `mask` (see FileMask), hidden files
// included. Names are ordered without regard to case by the collation of `locale`. Folders that
// cannot be read are skipped, and a folder reached again through a symbolic link while it is
// still being listed is not entered a second time, so links that loop end. An empty start
// folder means the current directory.
FileSearchResult searchFiles(const QString& startFolder, const QString& mask, const FolderVisit& visit = {},
                             const QLocale& locale = QLocale());
