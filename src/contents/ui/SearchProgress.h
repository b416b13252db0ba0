#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <memory>

#include "contents/FileSearch.h"

class QProgressDialog;
class QWidget;

// What the user sees while the folder search runs: a busy pointer from the first folder on, and,
// once the search has taken more than a moment, a progress window naming the folder being read,
// with a button that stops the search. Pending events are let through between folders, so the
// windows keep painting. Lives for one command; the pointer comes back when it ends.
class SearchProgress {
public:
    explicit SearchProgress(QWidget* parent);
    ~SearchProgress();
    SearchProgress(const SearchProgress&) = delete;
    SearchProgress& operator=(const SearchProgress&) = delete;

    // The visitor to hand to the search.
    FolderVisit visitor();

    static constexpr int kDialogDelayMs = 700;

private:
    bool visit(const QString& folder);

    QPointer<QWidget> m_parent;
    QElapsedTimer m_clock;
    qint64 m_lastLabelUpdate = -1000;
    qint64 m_lastEvents = -1000;
    bool m_busy = false;
    std::unique_ptr<QProgressDialog> m_dialog;
};
