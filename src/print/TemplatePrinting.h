#pragma once

#include "cover/CoverDocument.h"
#include "print/Page.h"
#include "print/PagePrinting.h"

class UserDialogs;

// Printing and showing the report templates' pages: template pixels at 96 per inch on the
// template's paper, at true size, whatever the device.

// Paints a report page on a device whose origin is the paper's top-left corner and that has
// `dpiX` x `dpiY` units per inch: the page's margins first, then every step.
void paintReportPage(QPainter& painter, const Page& page, double dpiX, double dpiY);

// Prints a report page as the report engines do: the print dialog (cancelled, nothing prints),
// the printer set to the page's paper, the page sent under its title with a progress window
// while it goes. A printer that cannot be opened or fails is told to the user.
PrintOutcome printReportPage(UserDialogs& dialogs, const Page& page);

// The disc label through the first report engine's disc-label template: filled from the label,
// then printed as above under the job title "Potisk na CD". Each fill overwrites every component
// the template takes from the label, so a fresh template serves every print.
PrintOutcome printDiscLabelTemplate(UserDialogs& dialogs, const DiscLabel& label);
