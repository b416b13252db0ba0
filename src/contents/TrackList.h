#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

#include "contents/AudioTags.h"

// One audio file of the folder with what its tags say.
struct TrackFile {
    QString path;         // full path
    QString relativePath; // below the chosen folder, folders separated by "/"
    AudioTags tags;

    // The tag's title, or the file name without its extension when the tags name none.
    QString title() const;
};

struct TrackScanResult {
    std::vector<TrackFile> tracks; // a folder's files, then its subfolders', unordered otherwise
    QStringList unreadable;        // relative paths of audio files whose tags could not be read
    bool cancelled = false;
};

// How far a scan has come. The scan writes it from its own thread; the window reads it and may
// ask the scan to stop.
struct TrackScanProgress {
    std::atomic<int> filesFound{0};
    std::atomic<int> filesRead{0};
    std::atomic<bool> listed{false}; // every audio file is found; filesFound is final
    std::atomic<bool> stopRequested{false};
};

// Finds the audio files (see audioFormatOf) in `folder`, and in the folders below it when
// `includeSubfolders`, and reads their tags. Hidden files and folders (a leading dot) are left
// out, and linked folders are not entered, so links that loop end. Files that cannot be read are
// counted, never fatal. Runs on any thread; with `progress`, stops soon after a stop is requested.
TrackScanResult scanTracks(const QString& folder, bool includeSubfolders,
                           TrackScanProgress* progress = nullptr);

enum class TrackOrder {
    // Folder by folder in name order (an album's discs often lie in folders of their own), then
    // disc, then track number; files without a track number after the numbered ones, by name.
    ByTrackNumber,
    // Folders first in name order, then file names; numbers in names by value ("2" before "10").
    ByFileName,
};

inline const QString kDefaultTrackFormat = QStringLiteral("%n. %t (%d)");

// Line formats offered beside the one the user types.
QStringList trackFormatPresets();

struct TrackListOptions {
    // %n track number (the position in the list for files without one), %t title, %a artist,
    // %b album, %d duration, %% a percent sign.
    QString format = kDefaultTrackFormat;
    TrackOrder order = TrackOrder::ByTrackNumber;
    bool totalLine = false; // a last line "Celkem m:ss"
};

// Orders the tracks; names compare without regard to case by the collation of `locale`.
void sortTracks(std::vector<TrackFile>& tracks, TrackOrder order, const QLocale& locale = QLocale());

// A duration to the nearest second as m:ss, or h:mm:ss from an hour on.
QString formatDuration(qint64 milliseconds);

// One track's line; `position` counts from 1 in the finished list.
QString trackLine(const TrackFile& track, const QString& format, int position);

// The lines for the contents list: the tracks in the chosen order and format, then the total
// line when asked for. The total adds up the durations as the lines show them.
QStringList trackListLines(std::vector<TrackFile> tracks, const TrackListOptions& options,
                           const QLocale& locale = QLocale());

// The sum of the durations as the lines show them, each to the nearest second.
qint64 totalDuration(const std::vector<TrackFile>& tracks);

// "Celkem 47:12"
QString totalTimeLine(qint64 milliseconds);

// Czech counts: "1 soubor nešlo přečíst", "3 soubory nešlo přečíst", "5 souborů nešlo přečíst".
QString unreadableFilesText(int count);
// "1 skladba", "3 skladby", "12 skladeb".
QString trackCountText(int count);
