// Opens a picture as the back picture of the main window, as the user does with "Obrázek zadní
// strany", and measures:
//   - the time from the file being chosen in the dialog to the window having painted the cover
//     with the new picture,
//   - the longest time the window's event loop could not run in between (what the user sees as a
//     frozen window; painting and timers go on while the picture is decoded),
//   - the process's peak resident memory before and after,
//   - for comparison, the time decoding the picture alone takes.
// Usage: open_back_picture START_DIRECTORY PICTURE
// START_DIRECTORY holds the shipped files (default.imd, default.tbd, ...); it becomes current.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <sys/resource.h>

#include "cover/Picture.h"
#include "shell/ui/FrmMain.h"
#include "shell/ui/WidgetDialogs.h"

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The dialogs of a user who chooses the picture at once and is told nothing.
class ChoosingDialogs : public WidgetDialogs {
public:
    QString picture;
    QElapsedTimer chosen;
    QString openFile(const FileRequest&) override {
        chosen.start();
        return picture;
    }
    void error(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        std::exit(1);
    }
    void information(const QString& text) override { error(text); }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: open_back_picture START_DIRECTORY PICTURE\n");
        return 2;
    }
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    ChoosingDialogs dialogs;
    dialogs.picture = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    TFrmMain window(dialogs);
    dialogs.setWindow(&window);
    window.resize(TFrmMain::kRestoredSize);
    window.show();
    window.Params(QString());
    for (int i = 0; i < 10; ++i)
        app.processEvents();
    window.grab(); // the cover with the default pictures drawn once
    const long before = peakResidentKiB();

    // A timer that should tick every 10 ms: the longest gap between ticks is the longest the
    // window could not react.
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTick.restart()); });

    auto* button = window.findChild<QToolButton*>(QStringLiteral("ImgBack"));
    if (!button) {
        std::fprintf(stderr, "no ImgBack button\n");
        return 1;
    }
    sinceTick.start();
    ticker.start();
    QTimer::singleShot(0, button, &QToolButton::click);
    // The click's command ends within this loop; then the window paints.
    while (!dialogs.chosen.isValid())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer untilIdle;
    untilIdle.start();
    while (window.session().document().BckImg.picture.size() != QImageReader(dialogs.picture).size())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    window.repaint(); // painted on screen now, from the copy scaled to the screen
    const qint64 shownMs = dialogs.chosen.elapsed();
    ticker.stop();
    longestGap = std::max(longestGap, sinceTick.elapsed());

    const long after = peakResidentKiB();
    // The decoding alone, for comparison (after the peak is taken).
    QElapsedTimer decoding;
    decoding.start();
    const Picture again = Picture::load(dialogs.picture);
    const qint64 decodeMs = again.isNull() ? -1 : decoding.elapsed();

    std::printf(
        "shown_ms %lld\ndecode_ms %lld\nlongest_freeze_ms %lld\npeak_before_kib %ld\npeak_after_kib %ld\n",
        static_cast<long long>(shownMs), static_cast<long long>(decodeMs), static_cast<long long>(longestGap),
        before, after);
    return 0;
}
