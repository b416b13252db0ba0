#include "shell/ui/BusyWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <memory>

void runWhileBusy(const std::function<void()>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        QEventLoop loop;
        std::unique_ptr<QThread> thread(QThread::create(work));
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        thread->start();
        // Painting, timers and the window system go on; keys and clicks wait for the work.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        thread->wait();
    }
    QApplication::restoreOverrideCursor();
}
