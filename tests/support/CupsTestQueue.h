#pragma once

// A private CUPS scheduler with cups-pdf print queues, for tests that print for real without
// touching the machine's printers, settings or spool.
//
// start() makes a folder under the temporary folder that holds everything of the scheduler: its
// configuration ("etc": cupsd.conf, cups-files.conf, printers, PPDs), spool, cache, logs ("log")
// and its only socket "cups.sock". cupsd runs in a private mount namespace in which /etc/cups is
// that "etc" folder, because cups-pdf reads its per-queue configuration "cups-pdf-<queue>.conf"
// from /etc/cups and nowhere else; outside the namespace /etc/cups stays as it is. While the
// object lives, this process and the programs it starts talk only to the private scheduler:
// CUPS_SERVER is its socket, CUPS_SERVERROOT its "etc" folder (no client.conf or lpoptions of the
// machine), LPDEST and PRINTER are unset. So libcups, Qt's print support (QPrinter, QPrinterInfo)
// and lp, lpstat or lpoptions all see the private queues only. The destructor stops the
// scheduler with its jobs, puts the environment back and deletes the folder.
//
// Each queue prints through cups-pdf into an output folder of its own (by default
// "<folder>/output/<queue>"), one PDF file per job, named by cups-pdf after the job's title.
//
// Needs cupsd, lpadmin and lpstat (cups), cups-pdf (printer-driver-cups-pdf) with its PPD, and
// root: cups-pdf runs as root and the mount namespace needs the right to mount. Where the
// scheduler cannot run, start() is false and failure() says why, fit for QSKIP:
//
//     CupsTestQueue cups;
//     if (!cups.start())
//         QSKIP(qPrintable(cups.failure()));
//     QVERIFY2(cups.addPdfQueue(u"Ravelund_PDF"_s), qPrintable(cups.failure()));
//     ... print to "Ravelund_PDF" (the first queue added is also the default printer) ...
//     const QStringList pdfs = cups.waitForPdfs(u"Ravelund_PDF"_s, 1);
//     QCOMPARE(pdfs.size(), 1);
//
// Use one object per test program (the environment is the process's) and create it after the
// TestEnvironment, whose temporary folder it does not use when the print filters, which run as
// the user "lp", could not reach into it.

#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class CupsTestQueue {
public:
    CupsTestQueue();
    ~CupsTestQueue();
    CupsTestQueue(const CupsTestQueue&) = delete;
    CupsTestQueue& operator=(const CupsTestQueue&) = delete;

    // Starts the scheduler and waits until it answers; false, with failure(), when it cannot.
    bool start();
    bool isRunning() const;
    // Why the last step failed, with what the tools said.
    QString failure() const { return m_failure; }

    // The folder of everything, the scheduler's socket, its error log.
    QString folder() const;
    QString socketPath() const;
    QString errorLogPath() const;

    // Adds an enabled queue printing through cups-pdf into `outputFolder` (created when missing;
    // empty for "<folder>/output/<queue>"). Queue names are letters, digits, "-" and "_". The first
    // queue added becomes the default printer.
    bool addPdfQueue(const QString& queue, const QString& outputFolder = {});
    QString outputFolder(const QString& queue) const { return m_outputFolders.value(queue); }
    bool setDefaultQueue(const QString& queue);

    // Runs a CUPS tool ("lpadmin", "cupsdisable", "lpoptions", "lp", ...) against the private
    // scheduler; false, with failure(), when it fails or does not end within a minute.
    bool run(const QString& tool, const QStringList& arguments);

    // Waits until no job of the scheduler is pending or printing.
    bool waitUntilIdle(int timeoutMs = 60000);
    // Waits until the scheduler is idle and `queue`'s output folder holds at least `count` PDF
    // files; returns the files there, oldest first (fewer when the time ran out).
    QStringList waitForPdfs(const QString& queue, int count, int timeoutMs = 60000);

private:
    QString executable(const QString& name) const;
    void stop();
    void restoreEnvironment();

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_scheduler;
    QString m_failure;
    QHash<QString, QString> m_outputFolders;
    QString m_defaultQueue;
    // The variables as they were before start(): name, value, whether set.
    struct SavedVariable {
        QByteArray name;
        QByteArray value;
        bool wasSet = false;
    };
    QList<SavedVariable> m_savedEnvironment;
};
