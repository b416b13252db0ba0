/*
 * Scans a folder for audio files, reads their tags and turns them into the lines of a track list.
 * scanTracks first lists the files depth first on the calling thread. It then shares the tag
 * reading among up to kMaxReaders threads, updating the TrackScanProgress counters and checking
 * its stop flag throughout. sortTracks computes collation keys once per track and orders by
 * folder, then either by disc and track number or by file name. trackListLines sorts, formats each
 * track with trackLine, and may append a total that rounds each track as the lines show it.
 */
#include "contents/TrackList.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QThread>
#include <algorithm>
#include <numeric>
#include <thread>

#include "contents/FileSearch.h"

QString TrackFile::title() const {
    if (!tags.title.isEmpty())
        return tags.title;
    // With no slash, lastIndexOf gives -1 and the whole path is the name. A dot at position 0 is
    // not an extension: ".intro" stays as it is, while "a.b.mp3" gives "a.b".
    const QString name = relativePath.mid(relativePath.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

namespace {

// More readers than this gain nothing on one disk.
constexpr size_t kMaxReaders = 4;

struct FoundFile {
    QString relativePath;
    AudioFormat format;
};

bool stopRequested(const TrackScanProgress* progress) {
    // A null progress means the scan cannot be stopped.
    return progress && progress->stopRequested.load(std::memory_order_relaxed);
}

// The audio files of the tree, a folder's own files before those of its subfolders. False when
// stopped.
bool listAudioFiles(const QString& folder, bool includeSubfolders, TrackScanProgress* progress,
                    std::vector<FoundFile>& found) {
    const QDir root(folder);
    std::vector<QString> pending{QString()}; // relative paths of folders still to read, "" the root
    while (!pending.empty()) {
        if (stopRequested(progress))
            return false;
        // The most recently pushed folder is read next, so each subtree is finished before its
        // next sibling starts.
        const QString relative = std::move(pending.back());
        pending.pop_back();
        const QString prefix = relative.isEmpty() ? QString() : relative + QLatin1Char('/');
        // Without QDir::Hidden, names with a leading dot stay out (also the "._" shadow files
        // other systems leave beside audio files); without following links, loops end.
        QDirIterator entries(relative.isEmpty() ? root.path() : root.filePath(relative),
                             QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        std::vector<QString> subfolders;
        while (entries.hasNext()) {
            entries.next();
            const QFileInfo entry = entries.fileInfo();
            if (entry.isDir()) {
                // With includeSubfolders false, only the start folder is read.
                if (includeSubfolders && !entry.isSymLink())
                    subfolders.push_back(prefix + entry.fileName());
            } else if (const std::optional<AudioFormat> format = audioFormatOf(entry.fileName())) {
                found.push_back({prefix + entry.fileName(), *format});
                if (progress)
                    progress->filesFound.fetch_add(1, std::memory_order_relaxed);
            }
        }
        // Last pushed, first read: reversed, the subfolders are read in the order listed.
        std::move(subfolders.rbegin(), subfolders.rend(), std::back_inserter(pending));
    }
    return true;
}

// What a track is ordered by, prepared once per track.
struct SortEntry {
    std::vector<QCollatorSortKey> folders;
    std::vector<QCollatorSortKey> file; // one key; a vector because a key has no empty state
    int disc = 0;
    int track = 0;
    // The track's position in the input. It is the last tie-break, so the order is deterministic,
    // and it tells the sort where to move each track from.
    size_t index = 0;
};

int compareKeys(const std::vector<QCollatorSortKey>& a, const std::vector<QCollatorSortKey>& b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (const int order = a[i].compare(b[i]))
            return order;
    }
    // When keys match as far as both lists go, the shorter list sorts first. Example: "A/x.mp3"
    // has folder keys [A] and "A/B/y.mp3" has [A, B], so the files directly in A come before those
    // of A/B.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

qint64 roundedSeconds(qint64 milliseconds) {
    // Negative durations count as zero, and halves round up: 1499 ms gives 1 s and 1500 ms gives 2
    // s.
    return (std::max<qint64>(0, milliseconds) + 500) / 1000;
}

QString czechCount(int count, const char* one, const char* few, const char* many) {
    // A count of 1 takes the first form, 2 to 4 the second, and 0 or 5 and above the third: 3
    // gives "3 soubory" and 5 gives "5 souborů".
    const char* word = count == 1 ? one : (count >= 2 && count <= 4 ? few : many);
    return QString::number(count) + QLatin1Char(' ') + QString::fromUtf8(word);
}

} // namespace

TrackScanResult scanTracks(const QString& folder, bool includeSubfolders, TrackScanProgress* progress) {
    TrackScanResult result;
    std::vector<FoundFile> found;
    const bool listed = listAudioFiles(folder, includeSubfolders, progress, found);
    // This is set even when the listing was stopped, so a waiting window sees the listing phase
    // end.
    if (progress)
        progress->listed.store(true);
    if (!listed) {
        result.cancelled = true;
        return result;
    }
    // Reading a file waits on the disk more than it computes: a few readers share the files.
    const QDir root(folder);
    // Each slot is written only by the reader that claimed its index, so the readers share the
    // vector without a lock.
    std::vector<std::optional<AudioTags>> read(found.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto readFiles = [&] {
        // next++ hands out each index to exactly one reader, and a reader leaves once the index
        // passes the end.
        for (size_t i = next++; i < found.size(); i = next++) {
            if (stopRequested(progress)) {
                // One reader seeing the stop flag marks the whole scan stopped; the others stop at
                // their next index.
                stopped = true;
                return;
            }
            read[i] = readAudioFile(root.filePath(found[i].relativePath), found[i].format);
            if (progress)
                progress->filesRead.fetch_add(1, std::memory_order_relaxed);
        }
    };
    const size_t readers = std::clamp<size_t>(size_t(QThread::idealThreadCount()), 1, kMaxReaders);
    {
        std::vector<std::jthread> helpers;
        // The calling thread is itself a reader, so at most readers-1 helpers start, and none at
        // all for zero or one file.
        for (size_t i = 1; i < std::min(readers, found.size()); ++i)
            helpers.emplace_back(readFiles);
        // Leaving this block joins every jthread, so all reads have finished before read is
        // examined below.
        readFiles();
    }
    // A stop during reading throws away the tags read so far.
    if (stopped) {
        result.cancelled = true;
        return result;
    }
    result.tracks.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i) {
        // Tracks keep the listing order, and a file whose tags failed is reported by its relative
        // path.
        if (read[i])
            result.tracks.push_back({root.filePath(found[i].relativePath), std::move(found[i].relativePath),
                                     std::move(*read[i])});
        else
            result.unreadable.append(found[i].relativePath);
    }
    return result;
}

QStringList trackFormatPresets() {
    return {kDefaultTrackFormat, QStringLiteral("%n. %t"), QStringLiteral("%n. %a - %t (%d)"),
            QStringLiteral("%t (%d)"), QStringLiteral("%n. %t %d")};
}

void sortTracks(std::vector<TrackFile>& tracks, TrackOrder order, const QLocale& locale) {
    QCollator collator = nameCollator(locale);
    collator.setNumericMode(true); // "2" before "10"
    std::vector<SortEntry> entries(tracks.size());
    for (size_t i = 0; i < tracks.size(); ++i) {
        SortEntry& entry = entries[i];
        QStringList parts = tracks[i].relativePath.split(QLatin1Char('/'));
        // takeLast leaves only the folder names in parts. Keys are built once here instead of in
        // every comparison.
        entry.file.push_back(collator.sortKey(parts.takeLast()));
        for (const QString& part : std::as_const(parts))
            entry.folders.push_back(collator.sortKey(part));
        entry.disc = tracks[i].tags.discNumber;
        entry.track = tracks[i].tags.trackNumber;
        entry.index = i;
    }
    const auto byName = [](const SortEntry& a, const SortEntry& b) {
        if (const int order = compareKeys(a.folders, b.folders))
            return order < 0;
        if (const int order = compareKeys(a.file, b.file))
            return order < 0;
        return a.index < b.index;
    };
    // Example: within one folder and disc, tracks numbered 2, 0 and 1 come out as 1, 2, then the
    // unnumbered one; remaining ties go to byName.
    const auto byNumber = [&byName](const SortEntry& a, const SortEntry& b) {
        if (const int order = compareKeys(a.folders, b.folders))
            return order < 0;
        if (a.disc != b.disc)
            return a.disc < b.disc;
        // Numbered tracks first; 0 stands for none.
        if ((a.track == 0) != (b.track == 0))
            return a.track != 0;
        if (a.track != b.track)
            return a.track < b.track;
        return byName(a, b);
    };
    if (order == TrackOrder::ByTrackNumber)
        std::sort(entries.begin(), entries.end(), byNumber);
    else
        std::sort(entries.begin(), entries.end(), byName);

    std::vector<TrackFile> sorted;
    sorted.reserve(tracks.size());
    for (const SortEntry& entry : entries)
        sorted.push_back(std::move(tracks[entry.index]));
    tracks = std::move(sorted);
}

QString formatDuration(qint64 milliseconds) {
    const qint64 seconds = roundedSeconds(milliseconds);
    const auto twoDigits = [](qint64 value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    // Example: 59500 ms rounds to 60 s and gives "1:00", 3599 s gives "59:59", and 3600 s gives
    // "1:00:00". Minutes are padded only in the hour form.
    if (seconds < 3600)
        return QString::number(seconds / 60) + QLatin1Char(':') + twoDigits(seconds % 60);
    return QString::number(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) +
           QLatin1Char(':') + twoDigits(seconds % 60);
}

QString trackLine(const TrackFile& track, const QString& format, int position) {
    QString line;
    line.reserve(format.size() + 64);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A "%" as the last character has no field letter and is copied as is.
        if (c != QLatin1Char('%') || i + 1 == format.size()) {
            line += c;
            continue;
        }
        switch (format[i + 1].unicode()) {
        case 'n':
            // This is the tag's number when positive, otherwise the 1-based position in the list.
            line += QString::number(track.tags.trackNumber > 0 ? track.tags.trackNumber : position);
            break;
        case 't':
            line += track.title();
            break;
        case 'a':
            line += track.tags.artist;
            break;
        case 'b':
            line += track.tags.album;
            break;
        case 'd':
            line += formatDuration(track.tags.durationMs);
            break;
        case '%':
            line += QLatin1Char('%');
            break;
        default: // not a field: kept as typed
            line += c;
            continue;
        }
        // A known field also uses up its letter. The default branch continues before this point,
        // so an unknown "%x" copies "%" now and "x" on the next pass.
        ++i;
    }
    return line;
}

QStringList trackListLines(std::vector<TrackFile> tracks, const TrackListOptions& options,
                           const QLocale& locale) {
    // %n positions are counted after sorting, so they follow the chosen order.
    sortTracks(tracks, options.order, locale);
    QStringList lines;
    lines.reserve(qsizetype(tracks.size()) + 1);
    int position = 0;
    for (const TrackFile& track : tracks)
        lines.append(trackLine(track, options.format, ++position));
    if (options.totalLine)
        lines.append(totalTimeLine(totalDuration(tracks)));
    return lines;
}

qint64 totalDuration(const std::vector<TrackFile>& tracks) {
    qint64 seconds = 0;
    for (const TrackFile& track : tracks)
        seconds += roundedSeconds(track.tags.durationMs);
    return seconds * 1000;
}

QString totalTimeLine(qint64 milliseconds) {
    return QStringLiteral("Celkem ") + formatDuration(milliseconds);
}

QString unreadableFilesText(int count) {
    return czechCount(count, "soubor", "soubory", "souborů") + QStringLiteral(" nešlo přečíst");
}

QString trackCountText(int count) {
    return czechCount(count, "skladba", "skladby", "skladeb");
}
