/*
 * Runs the project_save_loop helper, kills it with SIGKILL at a random moment, then lets
 * ProjectFile::completeInterruptedSave finish or undo the save it cut short. The project text and
 * the parity marks of the side files must then name one generation, either the last save that
 * finished or the one being written. Twenty kills run in a row on one folder, each check starting
 * from the generation the previous one found. The seed and tallies of kills during writes and
 * journal completions are printed at the end.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <csignal>

#include "SaveLoopProject.h"
#include "persist/FileReplacement.h"
#include "persist/IniFile.h"
#include "persist/ProjectFile.h"
#include "support/TestEnvironment.h"

namespace {
// A missing file gives an empty array, so markOf returns -1 and the mark check fails instead of
// reading out of bounds.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The generation the last "saved" line of the helper names; -1 for none.
qint64 lastSaved(const QByteArray& output) {
    qint64 last = -1;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("saved "))
            last = line.mid(6).toLongLong();
    }
    return last;
}
} // namespace

// A process killed at any moment of a save leaves the project it had or the one it was saving,
// never a mix of the two.
class TestInterruptedSave : public QObject {
    Q_OBJECT

private slots:
    void killedSavesLeaveAWholeProject();
};

void TestInterruptedSave::killedSavesLeaveAWholeProject() {
    const QString helper =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("project_save_loop"));
    QVERIFY(QFile::exists(helper));
    const QString folder = QDir::temp().filePath(QStringLiteral("killed"));
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    const QString project = QDir(folder).filePath(QStringLiteral("obal.tbp"));
    const ProjectFile::Location where(project, folder);
    const SaveLoop::Pictures pictures;
    // Generation 0 is saved first, so a kill before the helper's first save still leaves a known
    // project.
    QVERIFY(ProjectFile::write(where, SaveLoop::document(pictures, 0)).ok);

    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    qint64 current = 0;
    int oldSets = 0, newSets = 0, duringWrites = 0, fromJournal = 0, saves = 0;
    constexpr int kKills = 20;
    for (int kill = 0; kill < kKills; ++kill) {
        // Each run starts at its own million, kill 2 at 3000000, so a generation shows which run
        // wrote it.
        const qint64 first = qint64(kill + 1) * 1000000;
        QProcess saver;
        saver.start(helper, {project, QString::number(first)});
        QVERIFY(saver.waitForStarted());
        // Killed at any moment after it has made its pictures, most often in the middle of a save.
        QByteArray output;
        // Waits for "ready" first, since making the large picture takes time and a kill before it
        // would test no save.
        while (!output.contains("ready\n") && saver.waitForReadyRead(30000))
            output += saver.readAllStandardOutput();
        QVERIFY(output.contains("ready\n"));
        QThread::msleep(random.bounded(0, 1000));
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished());
        // CrashExit confirms the process died from the signal rather than returning early.
        QCOMPARE(saver.exitStatus(), QProcess::CrashExit);
        const qint64 saved = lastSaved(output + saver.readAllStandardOutput());
        QVERIFY2(saver.readAllStandardError().isEmpty(), "the helper could not save");

        // The set before the interrupted save, and the set it was writing.
        const qint64 before = saved >= 0 ? saved : current;
        const qint64 writing = saved >= 0 ? saved + 1 : first;
        saves += saved >= 0 ? int(saved - first + 1) : 0;
        // Leftover .new~ files or a journal show where in the save the kill landed; they feed only
        // the printed tallies.
        const QStringList leftovers =
            QDir(folder).entryList({QStringLiteral(".*.new~")}, QDir::Files | QDir::Hidden);
        if (!leftovers.isEmpty())
            ++duringWrites;
        if (QFile::exists(FileReplacement::journalPath(project)))
            ++fromJournal;
        QVERIFY(ProjectFile::completeInterruptedSave(project));

        const QString text = IniFile(project).readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx"));
        QVERIFY2(text.startsWith(QStringLiteral("generace ")), qPrintable(text));
        // Nine characters of "generace " come before the number.
        const qint64 generation = text.mid(9).toLongLong();
        // Each side file must carry the parity of the generation the text names, so pictures of
        // one save never sit beside the text of another.
        for (const QString& extension : SaveLoop::kSideFiles)
            QVERIFY2(SaveLoop::markOf(readFile(QDir(folder).filePath(QStringLiteral("obal") + extension))) ==
                         generation % 2,
                     qPrintable(QStringLiteral("kill %1: %2 not of the generation of %3")
                                    .arg(kill)
                                    .arg(extension)
                                    .arg(generation)));
        QVERIFY2(generation == before || generation == writing,
                 qPrintable(QStringLiteral("kill %1: generation %2, expected %3 or %4")
                                .arg(kill)
                                .arg(generation)
                                .arg(before)
                                .arg(writing)));
        (generation == before ? oldSets : newSets) += 1;
        // The next kill starts from the generation found here.
        current = generation;
    }
    qInfo("%d kills (seed %u): %d left the previous project, %d the project being saved (%d finished from "
          "the journal); %d killed while new files were being written; %d saves completed in all",
          kKills, seed, oldSets, newSets, fromJournal, duringWrites, saves);
}

RAVELUND_TEST_MAIN(TestInterruptedSave)
#include "tst_interruptedsave.moc"
