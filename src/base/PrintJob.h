#pragma once

#include <QString>

class QPainter;
class QPageSize;

// One print job on the printer the user chose in the print dialog, with the copies chosen there.
// The windows give a real printer; tests give a page of their own.
class PrintJob {
public:
    virtual ~PrintJob() = default;

    // The printer's dots per inch across and down.
    virtual int resolutionX() const = 0;
    virtual int resolutionY() const = 0;

    // For pages laid out on paper of their own (the report templates): the job prints on paper of
    // `size`, portrait, and the painter's origin is the paper's top-left corner instead. Called
    // before begin.
    virtual void usePaper(const QPageSize& size) { (void)size; }

    // Opens the document and its one page under `title`, the name of the job in the printer's
    // queue. The painter draws in device units with its origin at the top-left corner of the
    // printable area. Null when the printer cannot be opened.
    virtual QPainter* begin(const QString& title) = 0;
    // Closes the page and hands the job to the printer's queue. When the printer reported an
    // error while the page was drawn, drops the job instead, so that nothing half-printed stays
    // in the queue, and returns false.
    virtual bool end() = 0;
    // What the printer reported.
    virtual QString errorString() const = 0;
};
