#include "contents/ui/SearchProgress.h"

#include <QApplication>
#include <QFontMetrics>
#include <QProgressDialog>
#include <QPushButton>

SearchProgress::SearchProgress(QWidget* parent) : m_parent(parent) {}

SearchProgress::~SearchProgress() {
    m_dialog.reset();
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

FolderVisit SearchProgress::visitor() {
    return [this](const QString& folder) { return visit(folder); };
}

bool SearchProgress::visit(const QString& folder) {
    if (!m_busy) {
        m_busy = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_clock.start();
    }
    const qint64 elapsed = m_clock.elapsed();
    if (!m_dialog && elapsed >= kDialogDelayMs) {
        m_dialog = std::make_unique<QProgressDialog>(m_parent);
        m_dialog->setWindowTitle(QStringLiteral("Vložit obsah adresáře"));
        m_dialog->setCancelButton(new QPushButton(QStringLiteral("&Storno")));
        m_dialog->setRange(0, 0); // the number of folders is not known beforehand
        m_dialog->setMinimumDuration(0);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumWidth(420);
        m_dialog->show();
        // The pointer may now be used on the window's button.
        QApplication::changeOverrideCursor(Qt::BusyCursor);
    }
    if (m_dialog && elapsed - m_lastLabelUpdate >= 100) {
        m_lastLabelUpdate = elapsed;
        const QFontMetrics metrics(m_dialog->font());
        m_dialog->setLabelText(QStringLiteral("Prohledávám adresář:\n") +
                               metrics.elidedText(folder, Qt::ElideMiddle, 400));
    }
    // Letting events through costs more than reading a small folder; a hundred times a second
    // keeps the windows just as lively.
    if (elapsed - m_lastEvents >= 10) {
        m_lastEvents = elapsed;
        QApplication::processEvents();
    }
    return !(m_dialog && m_dialog->wasCanceled());
}
