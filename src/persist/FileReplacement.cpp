/*
 * Replaces a set of files together. stage writes each new content to a hidden staged file beside
 * its target and syncs it. commit then writes a journal of staged and target pairs, renames each
 * staged file over its target while the old file stays under a second name, and removes the
 * journal and kept files once all succeed. A failure midway puts the kept files back. If the
 * process dies after the journal was written, completeInterrupted finishes the renames it lists.
 */
#include "persist/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "persist/AtomicFile.h"

namespace {
const QByteArray kJournalHeader = "ravelund-replace 1";
const QByteArray kJournalEnd = "end";

// Example: target /p/a.tbd with suffix ".new~" gives /p/.a.tbd.new~, a hidden name in the target's
// own folder.
QString besideWithPrefix(const QString& path, const QString& suffix) {
    const QFileInfo info(path);
    return info.dir().filePath(QLatin1Char('.') + info.fileName() + suffix);
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool renameOver(const QString& from, const QString& to) {
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void removePath(const QString& path) {
    if (!path.isEmpty())
        ::unlink(QFile::encodeName(path).constData());
}

// lstat does not follow links, so a symbolic link in the target's place is not a regular file and
// is not kept.
bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool pathExists(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// Writes the whole of `bytes` and forces it to the disk before the file is closed.
bool writeFlushed(const QString& path, const QByteArray& bytes, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        // A write interrupted by a signal is retried; zero bytes written counts as a full disk.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            *error = n < 0 ? systemError() : QStringLiteral("Disk is full");
            ::close(fd);
            ::unlink(name.constData());
            return false;
        }
        written += n;
    }
    // The content reaches the disk before any rename makes a target name point at it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        *error = systemError();
        ::unlink(name.constData());
        return false;
    }
    return true;
}
} // namespace

QString FileReplacement::journalPath(const QString& anchor) {
    return besideWithPrefix(anchor, QStringLiteral(".replace~"));
}

QString FileReplacement::stagedPath(const QString& target) {
    return besideWithPrefix(target, QStringLiteral(".new~"));
}

QString FileReplacement::keptPath(const QString& target) {
    return besideWithPrefix(target, QStringLiteral(".old~"));
}

FileReplacement::FileReplacement(const QString& anchor) : m_anchor(anchor) {}

// Without a journal nothing would ever use the staged files.
FileReplacement::~FileReplacement() {
    if (!m_prepared && !m_committed)
        removeStaged();
}

bool FileReplacement::stage(const QString& target, const QByteArray& bytes, QString* error) {
    QString reason;
    Entry entry{target, stagedPath(target), QString(), false};
    if (!writeFlushed(entry.staged, bytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // Staging a target twice keeps only the latest content; the staged path is the same, so the
    // second write already replaced the first file.
    for (Entry& existing : m_entries) {
        if (existing.target == target) {
            existing = entry;
            return true;
        }
    }
    m_entries.push_back(entry);
    return true;
}

bool FileReplacement::commit(QString* failedTarget, QString* error) {
    if (!prepare(error)) {
        if (failedTarget)
            *failedTarget = m_anchor;
        return false;
    }
    return replace(failedTarget, error);
}

bool FileReplacement::prepare(QString* error) {
    // The project file goes last, as it always has: it names the types of the side files.
    std::stable_partition(m_entries.begin(), m_entries.end(),
                          [this](const Entry& entry) { return entry.target != m_anchor; });
    const QString journal = journalPath(m_anchor);
    const QDir journalFolder = QFileInfo(journal).dir();
    QByteArray lines = kJournalHeader + '\n';
    // Paths are stored relative to the journal's folder, one staged-tab-target pair per line;
    // completeInterrupted resolves them against that same folder.
    for (const Entry& entry : m_entries)
        lines += journalFolder.relativeFilePath(entry.staged).toUtf8() + '\t' +
                 journalFolder.relativeFilePath(entry.target).toUtf8() + '\n';
    lines += kJournalEnd + '\n';
    // Written atomically, so completeInterrupted finds either no journal or one that ends with the
    // end line.
    if (!writeFileAtomically(journal, lines, error)) {
        removeStaged();
        return false;
    }
    m_prepared = true;
    return true;
}

bool FileReplacement::replace(QString* failedTarget, QString* error) {
    const auto fail = [&](const QString& target, const QString& reason) {
        if (failedTarget)
            *failedTarget = target;
        if (error)
            *error = reason;
        return false;
    };
    const QString journal = journalPath(m_anchor);
    QString reason;
    for (Entry& entry : m_entries) {
        bool movedAside = false;
        // A target that does not exist leaves kept empty, which rollBack reads as "remove the new
        // file".
        if (isRegularFile(entry.target)) {
            // The old file stays reachable under a second name until the set is complete.
            entry.kept = keptPath(entry.target);
            // A kept file left by an earlier run would make link fail on an existing name.
            removePath(entry.kept);
            if (::link(QFile::encodeName(entry.target).constData(),
                       QFile::encodeName(entry.kept).constData()) != 0) {
                // A file system without hard links: the old file steps aside for a moment.
                if (!renameOver(entry.target, entry.kept)) {
                    reason = systemError();
                    entry.kept.clear();
                    removePath(journal);
                    rollBack();
                    removeStaged();
                    return fail(entry.target, reason);
                }
                movedAside = true;
            }
        }
        // Anything but a file in the target's place (a folder) makes the rename below fail.
        if (!renameOver(entry.staged, entry.target)) {
            reason = systemError();
            // The step aside is undone here, because rollBack only handles entries already marked
            // replaced.
            if (movedAside)
                renameOver(entry.kept, entry.target);
            removePath(entry.kept);
            entry.kept.clear();
            removePath(journal);
            rollBack();
            removeStaged();
            return fail(entry.target, reason);
        }
        entry.replaced = true;
    }

    // After this no crash can bring the old set back; at worst kept files stay behind.
    removePath(journal);
    m_committed = true;
    for (const Entry& entry : m_entries)
        removePath(entry.kept);
    return true;
}

void FileReplacement::rollBack() {
    // Reverse order: the anchor, replaced last, is restored first.
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (!entry->replaced)
            continue;
        if (entry->kept.isEmpty())
            removePath(entry->target); // it did not exist before
        else
            renameOver(entry->kept, entry->target);
        entry->replaced = false;
        entry->kept.clear();
    }
}

void FileReplacement::removeStaged() {
    for (const Entry& entry : m_entries) {
        if (!entry.replaced)
            removePath(entry.staged);
    }
}

bool FileReplacement::completeInterrupted(const QString& anchor, QString* error) {
    const QString journal = journalPath(anchor);
    QFile file(journal);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    const QDir folder = QFileInfo(journal).dir();
    // The journal is written whole or not at all; anything else is not ours to follow.
    const bool whole = lines.size() >= 3 && lines.first() == kJournalHeader &&
                       lines.at(lines.size() - 2) == kJournalEnd && lines.last().isEmpty();
    QStringList kept;
    if (whole) {
        // Only the lines between the header and the end line; a line without exactly one tab is
        // skipped.
        for (qsizetype i = 1; i < lines.size() - 2; ++i) {
            const QList<QByteArray> pair = lines.at(i).split('\t');
            if (pair.size() != 2)
                continue;
            const QString staged = folder.filePath(QString::fromUtf8(pair.at(0)));
            const QString target = folder.filePath(QString::fromUtf8(pair.at(1)));
            // A missing staged file means that pair was renamed before the interruption, so only
            // the ones still present are moved.
            if (pathExists(staged) && !renameOver(staged, target)) {
                if (error)
                    *error = systemError();
                return false;
            }
            kept << keptPath(target);
        }
    }
    // Kept files go only after every listed rename succeeded; an early return leaves them and the
    // journal for the next attempt.
    for (const QString& old : kept)
        removePath(old);
    removePath(journal);
    return true;
}
