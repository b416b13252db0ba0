/*
 * Implements the program's user dialogs with Qt widgets, each parented to window(): the main
 * window while it is set and alive, otherwise the active window. Questions go to the program's own
 * forms. File requests pass through nameFilters, and opening a picture uses a PicturePreviewDialog
 * whose decoder falls back from Qt's readers to Picture. The print dialogs return a PrinterJob
 * only when accepted, and printProgress keeps one progress dialog between calls and drops it once
 * the last page is sent.
 */
#include "shell/ui/WidgetDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>

#include "contents/ui/FrmMaska.h"
#include "cover/Picture.h"
#include "cover/TextFont.h"
#include "cover/ui/TextFontDialog.h"
#include "print/ui/PrinterJob.h"
#include "shell/ui/DotazFrm.h"
#include "shell/ui/DotazFrm2.h"
#include "widgets/PicturePreviewDialog.h"

QWidget* WidgetDialogs::window() const {
    // QPointer becomes null when the window is destroyed, so a deleted main window falls back to
    // the active window, which may itself be null.
    return m_window ? m_window.data() : QApplication::activeWindow();
}

int WidgetDialogs::ShowDotaz(const QString& caption, const QString& question, int picture) {
    return TDotazFrm::ShowDotaz(caption, question, picture);
}

UserDialogs::ThreeWayAnswer WidgetDialogs::ShowDotaz2(const QString& caption, const QString& question,
                                                      int picture) {
    return TDotazFrm2::ShowDotaz2(caption, question, picture);
}

void WidgetDialogs::information(const QString& text) {
    QMessageBox::information(window(), kMessageCaption, text);
}

void WidgetDialogs::error(const QString& text) {
    QMessageBox::critical(window(), kMessageCaption, text);
}

QStringList WidgetDialogs::nameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in description and pattern pairs, and i + 1 < size drops a trailing description
    // that has no patterns. For example, "Bitmapy (*.bmp)|*.bmp" gives "Bitmapy (*.bmp)" and
    // "Vše|*.jpg;*.*" gives "Vše (*.jpg *)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        QString description = parts[i].trimmed();
        // A description that already names its patterns in brackets keeps only its words.
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        // A bracket with no '*' after it, as in "Obrázky (staré)", stays part of the description.
        if (open >= 0 && description.endsWith(QLatin1Char(')')) &&
            description.indexOf(QLatin1Char('*'), open) >= 0)
            description = description.left(open).trimmed();
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

QImage WidgetDialogs::previewPicture(const QString& path, QSize bounds, QSize* fullSize) {
    // Qt's readers give a reduced JPEG without decoding it whole; icons and metafiles, which they
    // do not read, go through the designer's own decoder.
    QImage image = PicturePreview::decodeWithQt(path, bounds, fullSize);
    if (!image.isNull())
        return image;
    const Picture picture = Picture::load(path);
    if (picture.isNull())
        return {};
    if (fullSize)
        *fullSize = picture.size();
    // The picture is only reduced, never enlarged. A 400×100 picture in 200×200 bounds becomes
    // 200×50, while a 100×50 one stays 100×50. expandedTo keeps the image at least one pixel in
    // each direction.
    const QSize shown = picture.size().scaled(bounds, Qt::KeepAspectRatio).boundedTo(picture.size());
    QImage small(shown.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the white fill is what shows under the transparent
    // parts of icons and metafiles.
    small.fill(Qt::white);
    QPainter painter(&small);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    picture.draw(painter, QRectF(small.rect()));
    return small;
}

QString WidgetDialogs::runFileDialog(const FileRequest& request, bool save) {
    // Only opening gets the preview dialog; a save with picturePreview set still uses the plain
    // dialog.
    if (request.picturePreview && !save) {
        PicturePreviewDialog dialog(window(), request.title, request.directory, nameFilters(request.filter));
        dialog.setDecoder(&WidgetDialogs::previewPicture);
        dialog.setDefaultSuffix(request.defaultSuffix);
        if (!request.selectedFile.isEmpty())
            dialog.selectFile(request.selectedFile);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        return dialog.selectedFiles().constFirst();
    }
    QFileDialog dialog(window(), request.title, request.directory);
    // Saving accepts a name that does not exist yet, while opening requires an existing file.
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The program asks its own question before it overwrites a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList filters = nameFilters(request.filter);
    // An empty filter leaves the dialog's default of showing all files.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.selectedFile.isEmpty())
        dialog.selectFile(request.selectedFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetDialogs::openFile(const FileRequest& request) {
    return runFileDialog(request, false);
}

QString WidgetDialogs::saveFile(const FileRequest& request) {
    return runFileDialog(request, true);
}

std::optional<TextFont> WidgetDialogs::chooseFont(const TextFont& initial) {
    return TextFontDialog::chooseFont(initial, window());
}

std::optional<qint32> WidgetDialogs::chooseColor(qint32 initial) {
    const QColor color = QColorDialog::getColor(toQColor(initial), window());
    // An invalid colour means the dialog was cancelled.
    if (!color.isValid())
        return std::nullopt;
    return fromQColor(color);
}

QString WidgetDialogs::chooseFolder(const QString& title, const QString& initial) {
    return QFileDialog::getExistingDirectory(window(), title, initial);
}

QString WidgetDialogs::askFileMask() {
    return TFrmMaska::askFileMask(window());
}

std::unique_ptr<PrintJob> WidgetDialogs::chooseReportPrinter(int pages) {
    auto job = std::make_unique<PrinterJob>();
    QPrintDialog dialog(&job->printer(), window());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintPageRange);
    // The page range runs from 1 to the page count, with a floor of 1 so that a zero-page report
    // still gives a valid range.
    dialog.setMinMax(1, std::max(pages, 1));
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return job;
}

void WidgetDialogs::printProgress(const QString& jobTitle, int sent, int pages) {
    // A negative sent, or sent reaching pages, ends the job: the dialog is destroyed and the next
    // call builds a new one. With pages 3, sent values 0, 1 and 2 show pages 1 to 3, and sent 3
    // closes the dialog.
    if (sent < 0 || sent >= pages) {
        m_printProgress.reset();
        return;
    }
    if (!m_printProgress) {
        m_printProgress = std::make_unique<QProgressDialog>(window());
        m_printProgress->setWindowTitle(QStringLiteral("Tisk"));
        // Without a cancel button, printing cannot be stopped from this dialog.
        m_printProgress->setCancelButton(nullptr);
        // A zero minimum duration shows the dialog at once instead of after Qt's usual delay.
        m_printProgress->setMinimumDuration(0);
        m_printProgress->setWindowModality(Qt::WindowModal);
    }
    m_printProgress->setLabelText(
        QStringLiteral("Tiskne se „%1“: strana %2 z %3").arg(jobTitle).arg(sent + 1).arg(pages));
    m_printProgress->setRange(0, pages);
    m_printProgress->setValue(sent);
    m_printProgress->show();
    // Lets the dialog repaint while the caller keeps control; user input is excluded so that no
    // command can start in the meantime.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::unique_ptr<PrintJob> WidgetDialogs::choosePrinter() {
    auto job = std::make_unique<PrinterJob>();
    QPrintDialog dialog(&job->printer(), window());
    // The printer and the number of copies; one page, so no page range.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return job;
}
