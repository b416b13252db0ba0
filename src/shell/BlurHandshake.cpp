/*
 * Blurs the back picture by exchanging it with an external program. Rozmazatobrzek1Click saves the
 * picture under a free file name, sets the shared setting to 1 and starts the program on that
 * file. From then on, the timer polls the setting and the process's finished signal is watched as
 * well. Whichever sees the end first calls pickUp, which reloads the picture as one session edit,
 * or abandon, which resets the setting and reports. A non-empty m_exchangeFile marks a blur in
 * progress; both paths clear it first, so the other one then returns at once.
 */
#include "shell/BlurHandshake.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <utility>

#include "base/UserDialogs.h"
#include "cover/Picture.h"
#include "persist/FileNames.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"
#include "shell/LongWork.h"

namespace {
// Free names tried for the exchange file before giving up.
constexpr int kMostExchangeNames = 1000;
// How long the click waits for the tool to start. In the destructor, kEndTimeoutMs is waited
// twice: once after terminating and once after killing.
constexpr int kStartTimeoutMs = 10000;
constexpr int kEndTimeoutMs = 3000;

QString toolEndedWithoutPicture() {
    return QStringLiteral("Program pro rozmazávání obrázku skončil, aniž obrázek vrátil. "
                          "Obrázek zadní strany zůstává, jak byl.");
}
} // namespace

BlurHandshake::BlurHandshake(CoverSession& session, QObject* parent) : QObject(parent), m_session(session) {
    // The timer is set up but not started; only a successful start of the tool runs it.
    m_timer.setInterval(kPollIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BlurHandshake::Timer1Timer);
}

BlurHandshake::~BlurHandshake() {
    // The session may be gone already: only the tool, the file and the setting are touched here.
    m_timer.stop();
    // The tool's signals are cut first, so its finished signal cannot reach toolEnded, which uses
    // the session, during destruction. A tool that ignores terminate is killed after the wait.
    if (m_tool) {
        disconnect(m_tool.get(), nullptr, this, nullptr);
        if (m_tool->state() != QProcess::NotRunning) {
            m_tool->terminate();
            if (!m_tool->waitForFinished(kEndTimeoutMs)) {
                m_tool->kill();
                m_tool->waitForFinished(kEndTimeoutMs);
            }
        }
    }
    // A pending exchange file means a blur was still open. The file is removed and the setting
    // reset, so the next click is not refused because of it.
    if (!m_exchangeFile.isEmpty()) {
        QFile::remove(m_exchangeFile);
        UserSettings::writeInteger(kHandshakeSetting, 0);
    }
}

void BlurHandshake::setWorkRunner(WorkRunner runner) {
    m_runWork = std::move(runner);
}

QString BlurHandshake::findTool() {
    // The folder of the running program is searched before PATH, and a file found there counts
    // only if it is executable.
    const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(kToolName));
    if (beside.isFile() && beside.isExecutable())
        return beside.absoluteFilePath();
    return QStandardPaths::findExecutable(kToolName);
}

QString BlurHandshake::exchangeFilePath(const QString& folder, const QString& baseName, const QString& type) {
    const QDir dir(folder);
    // Names are compared ignoring case, so an existing CESTA.JPG also blocks Cesta.jpg. With base
    // Cesta and type .jpg, the numbered names run from Cesta~1.jpg to Cesta~999.jpg; when all of
    // them are taken, the result is empty.
    if (!existsIgnoringCase(folder, baseName + type))
        return dir.filePath(baseName + type);
    for (int number = 1; number < kMostExchangeNames; ++number) {
        const QString name = QStringLiteral("%1~%2%3").arg(baseName).arg(number).arg(type);
        if (!existsIgnoringCase(folder, name))
            return dir.filePath(name);
    }
    return QString();
}

QString BlurHandshake::exchangeType(const Picture& picture, const QString& type) {
    // The comparison ignores case, and when the given type is kept it is returned in its own case.
    const QString lower = type.toLower();
    switch (picture.kind()) {
    // JPEG data keep a jpeg-like type and are otherwise named .jpg. Bitmap data likewise keep .bmp
    // or are given .bmp. Every other kind keeps the type it was given.
    case PictureKind::Jpeg:
        return lower == QLatin1String(".jpg") || lower == QLatin1String("jpeg") ? type
                                                                                : QStringLiteral(".jpg");
    case PictureKind::Bitmap:
        return lower == QLatin1String(".bmp") ? type : QStringLiteral(".bmp");
    default:
        return type;
    }
}

qint64 BlurHandshake::toolProcessId() const {
    // A tool that is still starting, or has already ended, gives 0.
    return m_tool && m_tool->state() == QProcess::Running ? m_tool->processId() : 0;
}

void BlurHandshake::Rozmazatobrzek1Click() {
    UserDialogs& dialogs = m_session.dialogs();
    // Any of three signs refuses a second blur: an exchange file still pending, a tool process not
    // yet ended, or the setting already at 1.
    const bool toolOpen = m_tool && m_tool->state() != QProcess::NotRunning;
    if (!m_exchangeFile.isEmpty() || toolOpen || UserSettings::readInteger(kHandshakeSetting) == 1) {
        dialogs.information(kAlreadyRunning);
        return;
    }
    const Picture picture = m_session.document().BckImg.picture;
    if (picture.isNull()) {
        dialogs.error(QStringLiteral("Zadní strana nemá obrázek, který by šlo rozmazat."));
        return;
    }
    // A program set with setToolProgram takes the place of the search.
    const QString program = m_program.isEmpty() ? findTool() : m_program;
    if (program.isEmpty()) {
        dialogs.error(QStringLiteral("Program pro rozmazávání obrázku „%1“ nebyl nalezen ani vedle tohoto "
                                     "programu, ani v cestě PATH.")
                          .arg(kToolName));
        return;
    }
    const QString folder = QDir::currentPath();
    // The exchange file lies in the current directory and is named after the session's base name.
    const QString exchange =
        exchangeFilePath(folder, m_session.baseName(),
                         exchangeType(picture, m_session.GetImageType(QStringLiteral("BckImg"))));
    if (exchange.isEmpty()) {
        dialogs.error(QStringLiteral("Ve složce %1 nelze najít volné jméno pro výměnný soubor obrázku.")
                          .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    // The setting is raised before the file is written. Every later failure before the tool runs
    // puts it back to 0.
    if (!UserSettings::writeInteger(kHandshakeSetting, 1)) {
        dialogs.error(
            QStringLiteral("Nastavení „%1“ nelze zapsat; rozmazání nelze spustit.").arg(kHandshakeSetting));
        return;
    }
    QString error;
    if (!picture.save(exchange, &error)) {
        UserSettings::writeInteger(kHandshakeSetting, 0);
        dialogs.error(error);
        return;
    }
    // From here on, abandon removes this file if anything fails.
    m_exchangeFile = exchange;

    // An argument list, never a shell: the name reaches the tool as it is, blanks and all.
    m_tool = std::make_unique<QProcess>();
    m_tool->setProgram(program);
    m_tool->setArguments({exchange});
    m_tool->setWorkingDirectory(folder);
    // The tool's output goes to the designer's own standard streams, and its standard input is the
    // null device.
    m_tool->setProcessChannelMode(QProcess::ForwardedChannels);
    m_tool->setStandardInputFile(QProcess::nullDevice());
    // Connected before start, so a tool that ends early still reaches toolEnded.
    connect(m_tool.get(), &QProcess::finished, this, &BlurHandshake::toolEnded);
    m_tool->start();
    // forgetTool lets the process go only once it is no longer running. abandon then resets the
    // setting, removes the file and reports the reason.
    if (!m_tool->waitForStarted(kStartTimeoutMs)) {
        const QString reason = m_tool->errorString();
        forgetTool();
        abandon(QStringLiteral("Program pro rozmazávání obrázku %1 nelze spustit: %2")
                    .arg(QDir::toNativeSeparators(program), reason));
        return;
    }
    // The project counts as changed as soon as the tool runs, whatever the blur's outcome.
    m_session.FNoSave();
    m_timer.start();
}

void BlurHandshake::Timer1Timer() {
    // A tick with no blur in progress stops the timer.
    if (m_exchangeFile.isEmpty()) {
        m_timer.stop();
        return;
    }
    // The setting is read on each tick; a value still at 1 just waits for the next tick, 500 ms
    // later.
    if (UserSettings::readInteger(kHandshakeSetting) == 0)
        pickUp();
}

void BlurHandshake::toolEnded() {
    // The finished process is scheduled for deletion before the result is judged.
    forgetTool();
    if (m_exchangeFile.isEmpty())
        return; // picked up while the tool was closing
    // The tool writes 0 as its window closes, after the picture: it ended as it should. Ended
    // with 1 still there, it was killed or crashed.
    if (UserSettings::readInteger(kHandshakeSetting) == 0)
        pickUp();
    else
        abandon(toolEndedWithoutPicture());
}

void BlurHandshake::pickUp() {
    // The timer stops first, so no tick arrives while the picture loads.
    m_timer.stop();
    // Cleared first: the tool may end while the picture is read.
    const QString file = std::exchange(m_exchangeFile, QString());
    QString error;
    // Loading goes through the work runner. On failure, the error is shown and the file is still
    // removed.
    const Picture picture = loadPictureFile(m_runWork, file, &error);
    if (picture.isNull()) {
        m_session.dialogs().error(error);
    } else {
        // The Edit records the document before the change. Discarding it for an unchanged picture
        // drops that record and skips the modified mark and the change signal; the assignment
        // still runs.
        CoverSession::Edit edit(m_session);
        PictureElement& back = edit.document().BckImg;
        // A tool closed without blurring hands the picture back as it was: no step to undo.
        if (back.picture == picture)
            edit.discard();
        back.picture = picture;
        // A converted picture, blurred, is the picture saving keeps.
        if (edit.document().options.GrCl2)
            back.unconverted = picture;
    }
    // The file is removed in both cases. The setting is already 0, since that is what led here.
    QFile::remove(file);
    Q_EMIT ended();
}

void BlurHandshake::abandon(const QString& message) {
    m_timer.stop();
    // The setting is reset whatever state the tool left it in.
    UserSettings::writeInteger(kHandshakeSetting, 0);
    if (!m_exchangeFile.isEmpty())
        QFile::remove(std::exchange(m_exchangeFile, QString()));
    m_session.dialogs().error(message);
    Q_EMIT ended();
}

void BlurHandshake::forgetTool() {
    // A process that is still running is kept; only a finished one is disconnected and deleted.
    if (!m_tool || m_tool->state() != QProcess::NotRunning)
        return;
    disconnect(m_tool.get(), nullptr, this, nullptr);
    // It may be the sender of the signal being handled.
    m_tool.release()->deleteLater();
}
