#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Replaces several files together, so that an interrupted or failed save leaves either all of
// the old files or all of the new ones:
// 1. stage(): every new content is written and flushed to a hidden file beside its target; a
//    failure here changes none of the targets;
// 2. commit(): a journal naming the staged files is written, then each staged file is renamed
//    over its target in the order staged, the anchor (the project file) last, the old one kept
//    aside meanwhile; then the journal is removed.
//    If a rename fails, the files already replaced get their old contents back.
// A process killed during the renames leaves the journal behind; completeInterrupted() (the
// project reader calls it) finishes those renames, so the new set is whole again.
class FileReplacement {
public:
    // The journal of a set lies beside `anchor`, the file replaced last (the project file).
    explicit FileReplacement(const QString& anchor);
    // Staged files not prepared are removed; prepared ones are left to their journal.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Writes `bytes` beside `target`. False, with the reason, when it could not be written whole.
    bool stage(const QString& target, const QByteArray& bytes, QString* error = nullptr);
    // prepare() and then replace(). False, with the failing target and the reason, when a target
    // could not be replaced; every target then holds what it held before.
    bool commit(QString* failedTarget = nullptr, QString* error = nullptr);
    // Writes the journal: from here on the new set is decided, and if the process ends before
    // replace() is done, the next completeInterrupted() finishes it.
    bool prepare(QString* error = nullptr);
    // Renames the staged files over their targets, the anchor last, and removes the journal.
    bool replace(QString* failedTarget = nullptr, QString* error = nullptr);

    // Finishes a commit that was interrupted after its journal was written. False, with the
    // reason, when a file could not be moved into place (the journal then stays for a later try).
    static bool completeInterrupted(const QString& anchor, QString* error = nullptr);
    static QString journalPath(const QString& anchor);
    static QString stagedPath(const QString& target);
    static QString keptPath(const QString& target);

private:
    struct Entry {
        QString target;
        QString staged;
        QString kept; // the old target, kept until the commit ends; empty when there was none
        bool replaced = false;
    };
    void rollBack();
    void removeStaged();

    QString m_anchor;
    std::vector<Entry> m_entries;
    bool m_prepared = false;
    bool m_committed = false;
};
