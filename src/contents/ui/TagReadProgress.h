#pragma once

#include <QPointer>
#include <functional>
#include <optional>

#include "contents/TrackList.h"

class QWidget;

// Reads audio tags on a thread of their own while the windows stay responsive: a busy pointer at
// once and, when the reading takes more than a moment, a progress window counting the files, with
// "&Storno" to stop. Lives for one reading.
class TagReadProgress {
public:
    // The work to run on the reading thread; it reports to and stops on the progress it is given.
    using Scan = std::function<TrackScanResult(TrackScanProgress& progress)>;

    static constexpr int kDialogDelayMs = 700;

    explicit TagReadProgress(QWidget* parent, int dialogDelayMs = kDialogDelayMs);

    // Runs `scan` and waits for it, letting events through. Nothing when the user stopped it.
    std::optional<TrackScanResult> run(const Scan& scan);

    // Reads the tracks of `folder` (and its subfolders) with the progress of a new reading.
    static std::optional<TrackScanResult> readFolder(QWidget* parent, const QString& folder,
                                                     bool includeSubfolders);

private:
    QPointer<QWidget> m_parent;
    int m_dialogDelayMs;
};
