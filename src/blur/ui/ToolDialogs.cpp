/*
 * Puts the real Qt dialogs behind the ToolDialogs interface, each one modal to the stored parent
 * widget. File requests turn their filter into Qt's form with qtFileFilter. Opening a file uses a
 * preview dialog and saving uses a plain QFileDialog; both give an empty string on cancel.
 */
#include "blur/ui/ToolDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "blur/ui/FileFilter.h"
#include "widgets/PicturePreviewDialog.h"

namespace zastrel {

namespace {
// In open mode only an existing file can be chosen, in save mode any name. The default suffix is
// added when the typed name has none.
QString askForFile(QWidget* parent, const ToolDialogs::FileRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, request.title, QString(), qtFileFilter(request.filter));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString WidgetToolDialogs::openFile(const FileRequest& request) {
    // Pictures are opened with a preview of the highlighted file.
    PicturePreviewDialog dialog(m_parent, request.title, QString(),
                                qtFileFilter(request.filter).split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString WidgetToolDialogs::saveFile(const FileRequest& request) {
    return askForFile(m_parent, request, QFileDialog::AcceptSave);
}

void WidgetToolDialogs::information(const QString& text) {
    // The application name set at start-up titles every message box, and the same holds for
    // error().
    QMessageBox::information(m_parent, QApplication::applicationName(), text);
}

void WidgetToolDialogs::error(const QString& text) {
    QMessageBox::critical(m_parent, QApplication::applicationName(), text);
}

} // namespace zastrel
