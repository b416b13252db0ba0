#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "base/PrintJob.h"

struct TextFont;

// Every modal question, message and common dialog the designer shows goes through this
// interface. The windows install the real dialogs; tests install scripted answers.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    struct ThreeWayAnswer {
        int answer = 0;         // 1 for "&Ano", 0 for "&Ne" and "&Storno"
        bool cancelled = false; // "&Storno"
    };

    // The yes/no question: 1 for "&Ano", 0 for "&Ne".
    virtual int ShowDotaz(const QString& caption, const QString& question, int picture) = 0;
    // The yes/no/cancel question.
    virtual ThreeWayAnswer ShowDotaz2(const QString& caption, const QString& question, int picture) = 0;

    // An information box (the program's own messages).
    virtual void information(const QString& text) = 0;
    // The standard error box (errors of files and pictures).
    virtual void error(const QString& text) = 0;

    struct FileRequest {
        QString title;
        // "Description|pattern|Description|pattern", as the program's dialogs are described.
        QString filter;
        QString directory;
        QString defaultSuffix; // without the dot
        QString selectedFile;
        // A picture-open dialog: the highlighted file's picture is shown beside the list.
        bool picturePreview = false;
    };
    // The chosen path, or empty when cancelled.
    virtual QString openFile(const FileRequest& request) = 0;
    virtual QString saveFile(const FileRequest& request) = 0;

    virtual std::optional<TextFont> chooseFont(const TextFont& initial) = 0;
    virtual std::optional<qint32> chooseColor(qint32 initial) = 0;
    // A folder, or empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& initial) = 0;
    // The mask window of the contents listing: the chosen mask, or "storno".
    virtual QString askFileMask() = 0;

    // The print dialog: the printer and the number of copies, no page range. The job on the
    // chosen printer, or null when cancelled. Dialogs without printers answer as cancelled.
    virtual std::unique_ptr<PrintJob> choosePrinter() { return nullptr; }
    // The report engines' print dialog: as choosePrinter, with a page range out of `pages`.
    virtual std::unique_ptr<PrintJob> chooseReportPrinter(int pages) {
        (void)pages;
        return choosePrinter();
    }
    // The progress window of a print job: shown when `sent` is 0, moved on as pages are sent,
    // closed when `sent` reaches `pages` or is -1 (the job stopped).
    virtual void printProgress(const QString& jobTitle, int sent, int pages) {
        (void)jobTitle;
        (void)sent;
        (void)pages;
    }
};
