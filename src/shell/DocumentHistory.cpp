/*
 * Keeps snapshots of the cover document for undo and redo, limited by step count and by memory.
 * record pushes the snapshot taken before an edit unless it continues a merge, clears redo and
 * trims. undo and redo move snapshots between the two stacks, swapping them with the current
 * document, and each ends any merge. MemoryTally measures memory by distinct block address, so a
 * block shared between snapshots is counted once.
 */
#include "shell/DocumentHistory.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Counts the memory of documents, each block once, by its address.
class MemoryTally {
public:
    // Bytes of `document` not counted before.
    qint64 add(const CoverDocument& document) {
        // The fixed size of each document is always charged; only its heap blocks are
        // deduplicated.
        m_added = qint64(sizeof(CoverDocument));
        addDocument(document);
        return m_added;
    }

private:
    void block(const void* address, qint64 bytes) {
        // insert(...).second is false for an address already seen, so a shared block adds nothing;
        // null or empty blocks are skipped.
        if (address && bytes > 0 && m_seen.insert(address).second)
            m_added += bytes;
    }
    void text(const QString& s) {
        // The larger of size and capacity, so reserved but unused space is counted too.
        block(s.constData(), qint64(std::max(s.size(), s.capacity())) * qint64(sizeof(QChar)));
    }
    void lines(const QStringList& list) {
        block(list.constData(), qint64(std::max(list.size(), list.capacity())) * qint64(sizeof(QString)));
        for (const QString& line : list)
            text(line);
    }
    void picture(const Picture& p) {
        p.forEachMemoryBlock([this](const void* address, qint64 bytes) { block(address, bytes); });
    }
    void element(const TextElement& t) {
        text(t.name);
        text(t.text);
        lines(t.lines);
        text(t.font.face);
    }
    void element(const PictureElement& p) {
        text(p.name);
        picture(p.picture);
        picture(p.unconverted);
    }
    void addDocument(const CoverDocument& d) {
        for (const TextElement* t : {&d.MTht, &d.MThn, &d.MTn, &d.MTdn, &d.MTit, &d.MTdit, &d.MTdt, &d.BTht,
                                     &d.BTno, &d.BTo, &d.BTit, &d.BTdt, &d.BTo2, &d.BTit2})
            element(*t);
        for (const TextElement& t : d.disc.texts)
            element(t);
        for (const PictureElement* p : {&d.MainImg, &d.BckImg, &d.IM1, &d.IM2, &d.disc.IMG1})
            element(*p);
        text(d.spine.text);
        text(d.spine.font.face);
        picture(d.spine.picture);
        text(d.logo.text);
        text(d.logo.font.face);
        text(d.CK.number);
        for (const QString& source : d.imageSources)
            text(source);
    }

    std::unordered_set<const void*> m_seen;
    qint64 m_added = 0;
};

} // namespace

DocumentHistory::DocumentHistory(std::size_t stepLimit, qint64 byteBudget)
    : m_stepLimit(std::max<std::size_t>(1, stepLimit)), m_byteBudget(byteBudget) {}

bool DocumentHistory::record(const CoverDocument& before, const QString& mergeKey) {
    // Example: keystrokes in one field under key "MTht" record only the state before the first
    // one; later ones return false, and one undo goes back past all of them. An empty key never
    // merges, and an empty undo stack always records.
    if (!mergeKey.isEmpty() && mergeKey == m_lastMergeKey && !m_undo.empty())
        return false;
    m_lastMergeKey = mergeKey;
    m_undo.push_back(before);
    // After a new edit the undone states can no longer be reached.
    m_redo.clear();
    trim();
    return true;
}

void DocumentHistory::discardLatest() {
    if (!m_undo.empty())
        m_undo.pop_back();
    // Without this, the next edit with the same key would merge into a step that is gone and
    // record nothing.
    m_lastMergeKey.clear();
}

std::optional<CoverDocument> DocumentHistory::undo(const CoverDocument& current) {
    if (m_undo.empty())
        return std::nullopt;
    // The current document is kept so redo can come back to it.
    m_redo.push_back(current);
    CoverDocument back = std::move(m_undo.back());
    m_undo.pop_back();
    m_lastMergeKey.clear();
    return back;
}

std::optional<CoverDocument> DocumentHistory::redo(const CoverDocument& current) {
    if (m_redo.empty())
        return std::nullopt;
    m_undo.push_back(current);
    CoverDocument forth = std::move(m_redo.back());
    m_redo.pop_back();
    m_lastMergeKey.clear();
    return forth;
}

void DocumentHistory::clear() {
    m_undo.clear();
    m_redo.clear();
    m_lastMergeKey.clear();
}

qint64 DocumentHistory::bytesHeld() const {
    MemoryTally tally;
    qint64 total = 0;
    // Redo steps are tallied first, then undo steps newest first, so a shared block is charged to
    // the first step that holds it.
    for (const CoverDocument& step : m_redo)
        total += tally.add(step);
    for (auto step = m_undo.rbegin(); step != m_undo.rend(); ++step)
        total += tally.add(*step);
    return total;
}

void DocumentHistory::trim() {
    // What each step holds that no newer step shares: dropping the oldest frees exactly its share.
    MemoryTally tally;
    std::vector<qint64> own(m_undo.size());
    qint64 total = 0;
    // Walks newest to oldest so that own[i] leaves out every block a newer step also holds.
    for (std::size_t i = m_undo.size(); i-- > 0;) {
        own[i] = tally.add(m_undo[i]);
        total += own[i];
    }
    std::size_t oldest = 0;
    // The latest step is never dropped. Example: limit 200, 201 steps within the budget: the loop
    // stops at oldest 1 and one step goes.
    while (m_undo.size() - oldest > 1 && (m_undo.size() - oldest > m_stepLimit || total > m_byteBudget)) {
        total -= own[oldest];
        ++oldest;
    }
    // Drops all the chosen steps in one erase at the front.
    m_undo.erase(m_undo.begin(), m_undo.begin() + std::ptrdiff_t(oldest));
}
