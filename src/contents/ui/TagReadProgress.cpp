/*
 * Runs a tag scan on a separate thread while the GUI thread spins a local event loop. The two
 * sides share the TrackScanProgress counters and flags, and the result, which is read only after
 * the thread is joined. A 50 ms timer on the GUI thread creates the progress window once the delay
 * has passed and copies the counters into it; the thread ends the loop when the scan returns.
 */
#include "contents/ui/TagReadProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <thread>

TagReadProgress::TagReadProgress(QWidget* parent, int dialogDelayMs)
    : m_parent(parent), m_dialogDelayMs(dialogDelayMs) {}

std::optional<TrackScanResult> TagReadProgress::run(const Scan& scan) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TrackScanProgress progress;
    TrackScanResult result;
    QEventLoop loop;
    std::unique_ptr<QProgressDialog> dialog;
    QElapsedTimer clock;
    clock.start();

    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        // The window appears only once the delay has passed; a quicker read shows just the busy
        // pointer.
        if (!dialog && clock.elapsed() >= m_dialogDelayMs) {
            dialog = std::make_unique<QProgressDialog>(m_parent);
            dialog->setObjectName(QStringLiteral("TagReadProgress"));
            dialog->setWindowTitle(QStringLiteral("Vložit skladby ze značek"));
            dialog->setCancelButton(new QPushButton(QStringLiteral("&Storno")));
            dialog->setLabelText(QStringLiteral("Hledám zvukové soubory..."));
            dialog->setRange(0, 0); // until every file is found
            dialog->setMinimumDuration(0);
            // With auto reset and close off, reaching the maximum neither resets nor hides the
            // window; it goes only when destroyed after the loop.
            dialog->setAutoReset(false);
            dialog->setAutoClose(false);
            dialog->setWindowModality(Qt::WindowModal);
            dialog->setMinimumWidth(420);
            QObject::connect(dialog.get(), &QProgressDialog::canceled, &loop,
                             [&progress] { progress.stopRequested.store(true); });
            dialog->show();
            // The pointer may now be used on the window's button.
            QApplication::changeOverrideCursor(Qt::BusyCursor);
        }
        if (dialog && progress.listed.load()) {
            const int found = progress.filesFound.load();
            const int read = progress.filesRead.load();
            // Until the files are listed the range stays 0 to 0, a busy bar; max keeps an empty
            // folder (0 found) at 0 to 1 instead of going back to busy.
            dialog->setRange(0, std::max(found, 1));
            dialog->setValue(read);
            dialog->setLabelText(QStringLiteral("Čtu značky: %1 z %2").arg(read).arg(found));
        }
    });
    tick.start();

    {
        // Joined before anything the thread uses goes out of scope.
        std::jthread reader([&] {
            result = scan(progress);
            // Queued, so the quit is posted to the GUI thread; if the scan ends before loop.exec
            // starts, the quit waits and still ends the loop.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
    }
    tick.stop();
    dialog.reset();
    QApplication::restoreOverrideCursor();
    // A Storno pressed after the scan returned still counts as stopped.
    if (result.cancelled || progress.stopRequested.load())
        return std::nullopt;
    return result;
}

std::optional<TrackScanResult> TagReadProgress::readFolder(QWidget* parent, const QString& folder,
                                                           bool includeSubfolders) {
    // The lambda holds folder by reference, which stays valid because run waits for the scan to
    // finish.
    return TagReadProgress(parent).run(
        [&](TrackScanProgress& progress) { return scanTracks(folder, includeSubfolders, &progress); });
}
