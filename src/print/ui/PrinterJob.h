#pragma once

#include <QPainter>
#include <QPrinter>

#include "base/PrintJob.h"

// A print job on a real printer (CUPS on Linux), at the printer's full resolution.
class PrinterJob : public PrintJob {
public:
    // The default printer; the print dialog changes it.
    PrinterJob();
    // A printer by its queue name, without a dialog.
    explicit PrinterJob(const QString& printerName);

    QPrinter& printer() { return m_printer; }

    int resolutionX() const override;
    int resolutionY() const override;
    void usePaper(const QPageSize& size) override;
    QPainter* begin(const QString& title) override;
    bool end() override;
    QString errorString() const override;

private:
    QPrinter m_printer{QPrinter::HighResolution};
    QPainter m_painter;
    QString m_error;
    bool m_fromPaperCorner = false;
};
