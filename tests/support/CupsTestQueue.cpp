/*
 * Runs a private CUPS scheduler for tests. start() checks for the tools, the cups-pdf backend and
 * root rights, builds a temporary folder tree with its own configuration, and launches cupsd in a
 * private mount namespace where that configuration is bound over /etc/cups. It then points this
 * process's CUPS variables at the scheduler's socket and polls lpstat until the scheduler answers.
 * After a successful start, addPdfQueue adds cups-pdf queues whose PDFs go to per-queue folders,
 * and the first queue becomes the default. waitUntilIdle and waitForPdfs poll lpstat and those
 * folders. Failing calls return false and leave a message in m_failure, and the destructor stops
 * the scheduler and restores the saved variables.
 */
#include "support/CupsTestQueue.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

#include <csignal>
#include <cups/cups.h>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Searched when PATH itself lacks a tool, since cupsd and lpadmin often live in sbin folders that
// are not on a user's PATH.
const QStringList kToolFolders{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                               QStringLiteral("/sbin"), QStringLiteral("/bin")};
// Tried in order; addPdfQueue uses the first one that exists.
const QStringList kCupsPdfPpds{QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"),
                               QStringLiteral("/usr/share/cups/model/CUPS-PDF_opt.ppd"),
                               QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"),
                               QStringLiteral("/usr/share/cups/model/CUPS-PDF.ppd")};

// Returns false when the file cannot be opened or the write fails; an existing file is truncated.
bool writeFile(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// The print filters run as the user "lp": every folder above the scheduler's must let others in.
bool othersCanEnter(const QString& path) {
    // Checks the folder itself, then each parent up to the root, where cdUp fails and the walk
    // succeeds; for "/tmp/x" it checks "/tmp/x", "/tmp" and "/".
    for (QDir dir(path);;) {
        if (!(QFileInfo(dir.path()).permissions() & QFileDevice::ExeOther))
            return false;
        if (!dir.cdUp())
            return true;
    }
}

} // namespace

CupsTestQueue::CupsTestQueue() = default;

// The scheduler is stopped before the variables pointing at its socket are put back.
CupsTestQueue::~CupsTestQueue() {
    stop();
    restoreEnvironment();
}

// Looks on PATH first, then in kToolFolders; returns an empty string when neither has the tool.
QString CupsTestQueue::executable(const QString& name) const {
    const QString inPath = QStandardPaths::findExecutable(name);
    return inPath.isEmpty() ? QStandardPaths::findExecutable(name, kToolFolders) : inPath;
}

// Empty until start() has created the temporary folder.
QString CupsTestQueue::folder() const {
    return m_dir ? m_dir->path() : QString();
}

QString CupsTestQueue::socketPath() const {
    return folder() + QStringLiteral("/cups.sock");
}

QString CupsTestQueue::errorLogPath() const {
    return folder() + QStringLiteral("/log/error_log");
}

bool CupsTestQueue::isRunning() const {
    return m_scheduler.state() == QProcess::Running;
}

bool CupsTestQueue::start() {
    // A scheduler that is already running is reused without repeating any of the checks below.
    if (isRunning())
        return true;
    const QString cupsd = executable(QStringLiteral("cupsd"));
    const QString unshare = executable(QStringLiteral("unshare"));
    const QString mount = executable(QStringLiteral("mount"));
    // All five tools are checked before anything is created; the first one missing is named in the
    // failure.
    for (const auto& [tool, path] : {std::pair{QStringLiteral("cupsd"), cupsd},
                                     {QStringLiteral("unshare"), unshare},
                                     {QStringLiteral("mount"), mount},
                                     {QStringLiteral("lpadmin"), executable(QStringLiteral("lpadmin"))},
                                     {QStringLiteral("lpstat"), executable(QStringLiteral("lpstat"))}}) {
        if (path.isEmpty()) {
            m_failure = tool + QStringLiteral(" is not installed (packages cups, util-linux)");
            return false;
        }
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf"))) {
        m_failure = QStringLiteral("the cups-pdf backend is not installed (package printer-driver-cups-pdf)");
        return false;
    }
    if (geteuid() != 0) {
        m_failure =
            QStringLiteral("a private CUPS scheduler with cups-pdf needs root: cups-pdf runs as root and "
                           "its configuration is mounted over /etc/cups in a namespace of its own");
        return false;
    }

    // Falls back to /tmp when some folder above the usual temporary path shuts out other users,
    // because the filters running as lp must reach the tree.
    const QString base = othersCanEnter(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
    // QTemporaryDir fills in the XXXXXX and removes the folder when m_dir is destroyed.
    m_dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/ravelund-cups-XXXXXX"));
    if (!m_dir->isValid()) {
        m_failure = QStringLiteral("no temporary folder for the scheduler: ") + m_dir->errorString();
        return false;
    }
    const QString root = m_dir->path();
    QDir rootDir(root);
    for (const char* sub : {"etc/ppd", "spool", "tmp", "cache", "state", "log", "output", "cups-pdf-spool"})
        rootDir.mkpath(QString::fromLatin1(sub));
    // The root gets mode 0755 so the scheduler's helpers running as other users can enter it.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // The filters, running as "lp", write their temporary files here.
    const QByteArray temporary = QFile::encodeName(root + QStringLiteral("/tmp"));
    const group* lp = getgrnam("lp");
    // Mode 01770 with group lp lets owner and group write, shuts out others, and the sticky bit
    // keeps users from deleting each other's files.
    if (!lp || chown(temporary.constData(), 0, lp->gr_gid) != 0 || chmod(temporary.constData(), 01770) != 0) {
        m_failure = QStringLiteral("cannot open the scheduler's temporary folder to the user lp");
        return false;
    }

    // Both files substitute the folder for %1; cups-files.conf puts every path under it, and
    // cupsd.conf listens on the Unix socket only, not on a network port.
    const bool written =
        writeFile(
            root + QStringLiteral("/etc/cups-files.conf"),
            QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                           "StateDir %1/state\nAccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                           "PageLog %1/log/page_log\nFileDevice No\n")
                .arg(root)) &&
        writeFile(
            root + QStringLiteral("/etc/cupsd.conf"),
            QStringLiteral("Listen %1\nBrowsing Off\nLogLevel info\nWebInterface No\nDefaultAuthType None\n"
                           "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(socketPath()));
    if (!written) {
        m_failure = QStringLiteral("cannot write the scheduler's configuration in ") + root;
        return false;
    }

    // The mount is seen only by cupsd and what it starts; the machine's /etc/cups is left alone.
    m_scheduler.setProgram(unshare);
    // In the shell script $1 is the folder's etc, $2 cupsd and $3 mount. It binds that folder over
    // /etc/cups and then execs cupsd in the foreground with the two files, so the process QProcess
    // watches becomes cupsd itself.
    m_scheduler.setArguments(
        {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
         QStringLiteral("--"), QStringLiteral("/bin/sh"), QStringLiteral("-c"),
         QStringLiteral("\"$3\" --bind \"$1\" /etc/cups && exec \"$2\" -f -c \"$1/cupsd.conf\" "
                        "-s \"$1/cups-files.conf\""),
         QStringLiteral("sh"), root + QStringLiteral("/etc"), cupsd, mount});
    // A test that crashes or is killed takes its scheduler with it.
    m_scheduler.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // Everything cupsd prints goes to log/cupsd-output, which is read if it exits during start-up.
    m_scheduler.setProcessChannelMode(QProcess::MergedChannels);
    m_scheduler.setStandardOutputFile(root + QStringLiteral("/log/cupsd-output"));
    m_scheduler.start();
    if (!m_scheduler.waitForStarted(10000)) {
        m_failure = QStringLiteral("cupsd could not be started: ") + m_scheduler.errorString();
        return false;
    }

    // Each variable is saved with whether it was set, so restoreEnvironment can tell an unset
    // variable from an empty one.
    m_savedEnvironment.clear();
    for (const char* name : {"CUPS_SERVER", "CUPS_SERVERROOT", "LPDEST", "PRINTER"})
        m_savedEnvironment.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    // LPDEST and PRINTER are unset so the default queue comes from this scheduler, not from the
    // user's settings.
    qputenv("CUPS_SERVER", QFile::encodeName(socketPath()));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(root + QStringLiteral("/etc")));
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    // libcups keeps the server it first used; make it read the environment again.
    cupsSetServer(nullptr);

    // Probes for up to 20 seconds, each lpstat waiting up to 5 seconds; the 100 ms wait on the
    // scheduler doubles as the pause between probes and as the check for an early exit.
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        QProcess probe;
        probe.start(executable(QStringLiteral("lpstat")), {QStringLiteral("-r")});
        if (probe.waitForFinished(5000) && probe.exitCode() == 0 &&
            probe.readAllStandardOutput().contains("scheduler is running"))
            return true;
        if (m_scheduler.waitForFinished(100)) {
            QFile output(root + QStringLiteral("/log/cupsd-output"));
            output.open(QIODevice::ReadOnly);
            m_failure = QStringLiteral("cupsd stopped at once (no mount namespace of its own here?): ") +
                        QString::fromLocal8Bit(output.readAll()).trimmed();
            return false;
        }
    }
    // On a timeout the scheduler is stopped, so a failed start leaves no cupsd behind.
    m_failure = QStringLiteral("cupsd did not answer on ") + socketPath();
    stop();
    return false;
}

// Each tool gets 60 seconds; on failure the message holds the command line, its merged output and
// QProcess's error, e.g. "lpadmin -d q failed: …", and the process is killed and reaped.
bool CupsTestQueue::run(const QString& tool, const QStringList& arguments) {
    const QString program = executable(tool);
    if (program.isEmpty()) {
        m_failure = tool + QStringLiteral(" is not installed");
        return false;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_failure = QStringLiteral("%1 %2 failed: %3")
                        .arg(tool, arguments.join(QLatin1Char(' ')),
                             QString::fromLocal8Bit(process.readAll()).trimmed() + process.errorString());
        process.kill();
        process.waitForFinished();
        return false;
    }
    return true;
}

bool CupsTestQueue::addPdfQueue(const QString& queue, const QString& outputFolder) {
    // Allows 1 to 127 letters, digits, underscores and hyphens, since the name goes into a file
    // name and a device URI.
    static const QRegularExpression kQueueName(QStringLiteral("^[A-Za-z0-9_-]{1,127}$"));
    if (!isRunning()) {
        m_failure = QStringLiteral("the scheduler is not running");
        return false;
    }
    if (!kQueueName.match(queue).hasMatch()) {
        m_failure = QStringLiteral("not a queue name: ") + queue;
        return false;
    }
    const auto ppd = std::find_if(kCupsPdfPpds.begin(), kCupsPdfPpds.end(),
                                  [](const QString& path) { return QFileInfo::exists(path); });
    if (ppd == kCupsPdfPpds.end()) {
        m_failure = QStringLiteral("no PPD of cups-pdf found (package printer-driver-cups-pdf)");
        return false;
    }
    // With no folder given, PDFs go to <folder>/output/<queue>; a given folder is made absolute.
    const QString output = outputFolder.isEmpty() ? folder() + QStringLiteral("/output/") + queue
                                                  : QDir(outputFolder).absolutePath();
    QDir().mkpath(output);
    // cups-pdf looks for "cups-pdf-<queue>.conf" beside cupsd.conf, which is /etc/cups to it.
    const QString configuration =
        QStringLiteral("Out %1\nAnonDirName %1\nSpool %2/cups-pdf-spool\nLog %2/log\n"
                       "UserUMask 0022\n")
            .arg(output, folder());
    if (!writeFile(folder() + QStringLiteral("/etc/cups-pdf-") + queue + QStringLiteral(".conf"),
                   configuration)) {
        m_failure = QStringLiteral("cannot write the cups-pdf configuration of ") + queue;
        return false;
    }
    // Creates the queue enabled (-E) on the cups-pdf device for this queue, with the PPD found
    // above, not shared.
    if (!run(QStringLiteral("lpadmin"),
             {QStringLiteral("-p"), queue, QStringLiteral("-E"), QStringLiteral("-v"),
              QStringLiteral("cups-pdf:/") + queue, QStringLiteral("-P"), *ppd, QStringLiteral("-o"),
              QStringLiteral("printer-is-shared=false")}))
        return false;
    // Only the first queue becomes the default, because the short-circuit skips setDefaultQueue
    // once one is set; if that fails, false is returned although the queue exists.
    m_outputFolders.insert(queue, output);
    return !m_defaultQueue.isEmpty() || setDefaultQueue(queue);
}

bool CupsTestQueue::setDefaultQueue(const QString& queue) {
    // m_defaultQueue changes only after lpadmin succeeds.
    if (!run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}))
        return false;
    m_defaultQueue = queue;
    return true;
}

// Idle means lpstat -o succeeds with no output, i.e. no pending jobs; it is polled every 100 ms
// until the deadline.
bool CupsTestQueue::waitUntilIdle(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QProcess jobs;
        jobs.start(executable(QStringLiteral("lpstat")), {QStringLiteral("-o")});
        if (jobs.waitForFinished(10000) && jobs.exitCode() == 0 &&
            jobs.readAllStandardOutput().trimmed().isEmpty())
            return true;
        QThread::msleep(100);
    }
    m_failure = QStringLiteral("jobs still pending after %1 ms; see %2").arg(timeoutMs).arg(errorLogPath());
    return false;
}

// The do-while makes at least one round even with a zero timeout, and each idle wait gets only the
// remaining time, clamped at zero.
QStringList CupsTestQueue::waitForPdfs(const QString& queue, int count, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    const QDir output(outputFolder(queue));
    QStringList files;
    do {
        if (waitUntilIdle(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
            files.clear();
            // Files are listed oldest first; the list is rebuilt each round so a file is counted
            // once.
            for (const QFileInfo& file :
                 output.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed))
                files << file.absoluteFilePath();
            if (files.size() >= count)
                return files;
        }
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    // The partial list is still returned, e.g. with count 2 and one file the message reads "1 of 2
    // PDF files in …", replacing any message from waitUntilIdle.
    m_failure = QStringLiteral("%1 of %2 PDF files in %3; see %4")
                    .arg(files.size())
                    .arg(count)
                    .arg(output.path(), errorLogPath());
    return files;
}

// Sends SIGTERM and waits up to 15 seconds, then kills and waits up to 5 more.
void CupsTestQueue::stop() {
    if (m_scheduler.state() == QProcess::NotRunning)
        return;
    m_scheduler.terminate();
    if (!m_scheduler.waitForFinished(15000)) {
        m_scheduler.kill();
        m_scheduler.waitForFinished(5000);
    }
}

// Puts back each saved value or unsets it, then makes libcups read the environment again; clearing
// the list makes a second call, such as the destructor's, do nothing.
void CupsTestQueue::restoreEnvironment() {
    for (const SavedVariable& variable : m_savedEnvironment) {
        if (variable.wasSet)
            qputenv(variable.name.constData(), variable.value);
        else
            qunsetenv(variable.name.constData());
    }
    if (!m_savedEnvironment.isEmpty())
        cupsSetServer(nullptr);
    m_savedEnvironment.clear();
}
