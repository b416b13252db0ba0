#pragma once

#include <QImage>
#include <QPointer>
#include <QProgressDialog>
#include <QSize>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "base/UserDialogs.h"

// The dialogs the user sees: the program's own questions and font dialog, message boxes and the
// desktop's file, colour, folder and print dialogs.
class WidgetDialogs : public UserDialogs {
public:
    // The caption of message boxes: the application title.
    static inline const QString kMessageCaption = QStringLiteral("Tamberk CD");

    // The window the common dialogs belong to; the question dialogs have no owner.
    void setWindow(QWidget* window) { m_window = window; }

    int ShowDotaz(const QString& caption, const QString& question, int picture) override;
    ThreeWayAnswer ShowDotaz2(const QString& caption, const QString& question, int picture) override;
    void information(const QString& text) override;
    void error(const QString& text) override;
    QString openFile(const FileRequest& request) override;
    QString saveFile(const FileRequest& request) override;
    std::optional<TextFont> chooseFont(const TextFont& initial) override;
    std::optional<qint32> chooseColor(qint32 initial) override;
    QString chooseFolder(const QString& title, const QString& initial) override;
    QString askFileMask() override;
    std::unique_ptr<PrintJob> choosePrinter() override;
    std::unique_ptr<PrintJob> chooseReportPrinter(int pages) override;
    void printProgress(const QString& jobTitle, int sent, int pages) override;

    // "Description|*.a;*.b|..." as the program describes its file types, turned into the name
    // filters of a file dialog: "Description (*.a *.b)". "*.*" means every file.
    static QStringList nameFilters(const QString& filter);
    // The preview of a picture-open dialog: any picture the designer reads, reduced to `bounds`.
    static QImage previewPicture(const QString& path, QSize bounds, QSize* fullSize);

private:
    QWidget* window() const;
    QString runFileDialog(const FileRequest& request, bool save);

    QPointer<QWidget> m_window;
    std::unique_ptr<QProgressDialog> m_printProgress;
};
