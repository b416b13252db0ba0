/*
 * Paints and prints report pages at true size, scaling template pixels at 96 per inch to the
 * device's resolution. printReportPage takes a print job from the dialogs through paper, begin,
 * painting and end, reporting progress and failures on the way. printDiscLabelTemplate fills a
 * fresh template and hands the page it composes to printReportPage.
 */
#include "print/TemplatePrinting.h"

#include <QPainter>

#include "base/UserDialogs.h"
#include "print/FirstEngineTemplates.h"

namespace {
constexpr double kTemplateResolution = 96.0;
constexpr double kMillimetresPerInch = 25.4;

QString printFailed(const QString& reason) {
    const QString text = QStringLiteral("Tisk se nezdařil.");
    return reason.isEmpty() ? text : text + QLatin1Char(' ') + reason;
}
} // namespace

void paintReportPage(QPainter& painter, const Page& page, double dpiX, double dpiY) {
    const QMarginsF margins = page.paperMargins.value_or(QMarginsF());
    painter.save();
    // Margins are in millimetres: a 10 mm left margin at 600 dpi moves the origin 10 × 600 / 25.4
    // ≈ 236 device units.
    painter.translate(margins.left() * dpiX / kMillimetresPerInch,
                      margins.top() * dpiY / kMillimetresPerInch);
    // Horizontally a single ratio of device units to template pixels is passed, 6.25 at 600 dpi;
    // vertically the device and template resolutions are passed separately.
    paintPage(painter, page, PageMapping(dpiX / kTemplateResolution, dpiY, kTemplateResolution));
    painter.restore();
}

PrintOutcome printReportPage(UserDialogs& dialogs, const Page& page) {
    // No job means the dialog was cancelled, and nothing is printed or reported.
    const std::unique_ptr<PrintJob> job = dialogs.chooseReportPrinter(1);
    if (!job)
        return PrintOutcome::Cancelled;
    job->usePaper(page.size);
    // Progress goes from 0 of 1 at the start to 1 on success or -1 on failure.
    dialogs.printProgress(page.title, 0, 1);
    QPainter* painter = job->begin(page.title);
    if (!painter) {
        dialogs.printProgress(page.title, -1, 1);
        dialogs.error(printFailed(job->errorString()));
        return PrintOutcome::Failed;
    }
    paintReportPage(*painter, page, job->resolutionX(), job->resolutionY());
    // The job's end decides the outcome, because a printer can fail after all painting has been
    // done.
    const bool handedOver = job->end();
    dialogs.printProgress(page.title, handedOver ? 1 : -1, 1);
    if (!handedOver) {
        dialogs.error(printFailed(job->errorString()));
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

PrintOutcome printDiscLabelTemplate(UserDialogs& dialogs, const DiscLabel& label) {
    ReportPage labelTemplate = discLabelTemplate();
    fillDiscLabelTemplate(labelTemplate, label);
    return printReportPage(dialogs, composeReportPage(labelTemplate));
}
