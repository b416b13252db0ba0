/*
 * Wraps a QPrinter and its single QPainter as a print job, to be driven in the order usePaper,
 * begin, end. Each failure leaves a message in m_error for errorString.
 */
#include "print/ui/PrinterJob.h"

PrinterJob::PrinterJob() = default;

PrinterJob::PrinterJob(const QString& printerName) {
    m_printer.setPrinterName(printerName);
}

// The printer's logical resolution, the units per inch its painter draws in.
int PrinterJob::resolutionX() const {
    return m_printer.logicalDpiX();
}

int PrinterJob::resolutionY() const {
    return m_printer.logicalDpiY();
}

void PrinterJob::usePaper(const QPageSize& size) {
    m_printer.setPageSize(size);
    m_printer.setPageOrientation(QPageLayout::Portrait);
    // Remembered for begin, which sets the painter's origin from it.
    m_fromPaperCorner = true;
}

QPainter* PrinterJob::begin(const QString& title) {
    m_printer.setDocName(title);
    // The painter's origin is the top-left corner of the printable area, or of the paper for
    // pages laid out on it.
    m_printer.setFullPage(m_fromPaperCorner);
    // The printer is checked before the painter opens, and either failure gives the same message.
    if (!m_printer.isValid() || !m_painter.begin(&m_printer)) {
        m_error = QStringLiteral("Tiskárnu „%1“ nelze otevřít.").arg(m_printer.printerName());
        return nullptr;
    }
    return &m_painter;
}

bool PrinterJob::end() {
    // A printer already in error has its job aborted before the painter is ended, so the job is
    // cancelled rather than finished.
    if (m_printer.printerState() == QPrinter::Error) {
        m_printer.abort();
        m_painter.end();
        m_error =
            QStringLiteral("Tiskárna „%1“ ohlásila chybu; úloha byla zrušena.").arg(m_printer.printerName());
        return false;
    }
    // Ending can still fail, or the printer can report an error once the page has been handed
    // over.
    if (!m_painter.end() || m_printer.printerState() == QPrinter::Error) {
        m_error = QStringLiteral("Úlohu nelze předat tiskárně „%1“.").arg(m_printer.printerName());
        return false;
    }
    return true;
}

QString PrinterJob::errorString() const {
    return m_error;
}
