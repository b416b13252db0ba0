#pragma once

#include <QString>
#include <QtGlobal>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "cover/CoverDocument.h"

// The undo and redo history of one cover: snapshots of the document value, taken before each
// edit. Snapshots share their pictures and texts with each other and with the document, so a
// step costs only what it does not share with the steps after it. The history is held to at most
// a number of steps and a number of bytes; the oldest steps go first, and the latest step always
// stays, however large.
class DocumentHistory {
public:
    static constexpr std::size_t kStepLimit = 200;
    static constexpr qint64 kByteBudget = qint64(256) << 20;

    explicit DocumentHistory(std::size_t stepLimit = kStepLimit, qint64 byteBudget = kByteBudget);

    // Keeps `before`, the document as it stands before an edit, as the latest undo step and drops
    // what could be redone. Consecutive steps with the same non-empty merge key (typing in one
    // field, one drag) make one step: false when nothing was recorded for that reason.
    bool record(const CoverDocument& before, const QString& mergeKey = QString());
    // The next step starts a new step whatever its merge key.
    void endMerge() { m_lastMergeKey.clear(); }
    // Forgets the latest undo step (an edit that changed nothing after all).
    void discardLatest();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    std::size_t undoCount() const { return m_undo.size(); }
    std::size_t redoCount() const { return m_redo.size(); }

    // The document to go back (forth) to; `current` becomes the step to redo (undo). Nothing when
    // there is no such step.
    std::optional<CoverDocument> undo(const CoverDocument& current);
    std::optional<CoverDocument> redo(const CoverDocument& current);
    void clear();

    // Bytes the steps hold, each block of memory counted once however many steps share it.
    qint64 bytesHeld() const;
    std::size_t stepLimit() const { return m_stepLimit; }
    qint64 byteBudget() const { return m_byteBudget; }

private:
    // Drops the oldest undo steps beyond the step limit and the byte budget.
    void trim();

    std::size_t m_stepLimit;
    qint64 m_byteBudget;
    std::deque<CoverDocument> m_undo; // oldest first
    std::vector<CoverDocument> m_redo;
    QString m_lastMergeKey;
};
