// Stands in for the blur tool's window in the hand-shake tests: started like the tool, with the
// exchange file as its one argument, it blurs that file with the real tool's batch mode and
// writes "Num" := 0 as the window does when it closes. What it does is chosen by the test
// through the environment:
//
//   BLUR_STAND_IN_MODE   "blur" (default; like the window it writes back only into a ".bmp",
//                        ".jpg" or "jpeg" file, and only what it could blur), "lose" (deletes the file,
//                        then "Num" := 0),
//                        "crash" (ends at once, "Num" left as it is), "wait" (waits to be killed)
//   BLUR_STAND_IN_LINGER milliseconds to stay alive after "Num" := 0, as a window closing slowly
//   BLUR_STAND_IN_LOG    a file each start appends its argument to
//   ZASTREL_PROGRAM      the blur tool, run as `zastrel --blur 6 <in> <out>`

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <cstdio>
#include <cstdlib>

namespace {
QString setting(const char* name) {
    return QString::fromLocal8Bit(qgetenv(name));
}

void signalClosed() {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                    QStringLiteral("Velmora"));
    store.setValue(QStringLiteral("Set/Num"), 0);
    store.sync();
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "blur_stand_in: one argument expected, %d given\n", int(arguments.size()) - 1);
        return 2;
    }
    const QString exchange = arguments.at(1);
    if (const QString log = setting("BLUR_STAND_IN_LOG"); !log.isEmpty()) {
        QFile file(log);
        if (file.open(QIODevice::Append))
            file.write(exchange.toUtf8() + '\n');
    }
    const QString mode = setting("BLUR_STAND_IN_MODE");
    if (mode == QLatin1String("crash"))
        std::abort();
    if (mode == QLatin1String("wait")) {
        QThread::sleep(600);
        return 0;
    }
    if (mode == QLatin1String("lose")) {
        QFile::remove(exchange);
    } else if (const bool bitmap = exchange.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
               bitmap || exchange.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
               exchange.endsWith(QLatin1String("jpeg"), Qt::CaseInsensitive)) {
        // As the window saves: only into an exchange file ending in ".bmp", ".jpg" or "jpeg", and
        // only a picture the tool could blur (24 bits per pixel); otherwise the file stays as the
        // designer wrote it.
        const QString output = exchange + (bitmap ? QStringLiteral(".out.bmp") : QStringLiteral(".out.jpg"));
        const int status = QProcess::execute(
            setting("ZASTREL_PROGRAM"), {QStringLiteral("--blur"), QStringLiteral("6"), exchange, output});
        if (status == 0 && (!QFile::remove(exchange) || !QFile::rename(output, exchange))) {
            std::fprintf(stderr, "blur_stand_in: the blurred picture cannot replace the exchange file\n");
            return 1;
        }
    }
    signalClosed();
    QThread::msleep(setting("BLUR_STAND_IN_LINGER").toULong());
    return 0;
}
