/*
 * Prints a Page on a printer chosen in a dialog, and gives the design surface's resolution taken
 * from the primary screen.
 */
#include "print/PagePrinting.h"

#include <QGuiApplication>
#include <QScreen>

#include "base/UserDialogs.h"
#include "print/CoverPage.h"

namespace {
// The reason is appended after a space, or left out when the job gives none.
QString printFailed(const QString& reason) {
    const QString text = QStringLiteral("Tisk se nezdařil.");
    return reason.isEmpty() ? text : text + QLatin1Char(' ') + reason;
}
} // namespace

PrintOutcome printWithBuiltInDriver(UserDialogs& dialogs, const Page& page, double designResolution) {
    // The job is owned here and released on every return, including the failure paths.
    const std::unique_ptr<PrintJob> job = dialogs.choosePrinter();
    if (!job)
        return PrintOutcome::Cancelled;
    // The correction is read when converting, after the printer is known.
    const PageMapping mapping =
        builtInDriverMapping(job->resolutionX(), job->resolutionY(), designResolution);
    QPainter* painter = job->begin(page.title);
    if (!painter) {
        dialogs.error(printFailed(job->errorString()));
        return PrintOutcome::Failed;
    }
    paintPage(*painter, page, mapping);
    if (!job->end()) {
        dialogs.error(printFailed(job->errorString()));
        return PrintOutcome::Failed;
    }
    return PrintOutcome::Printed;
}

double displayDesignResolution() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The horizontal logical dpi of the primary screen stands for both axes; with no screen, or a
    // value of zero, the standard resolution is used.
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0 ? dpi : kStandardDesignResolution;
}
