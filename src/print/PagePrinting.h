#pragma once

#include "print/Page.h"

class UserDialogs;

enum class PrintOutcome { Cancelled, Printed, Failed };

// Prints a page as the built-in driver does: the print dialog first (cancelled, nothing is
// printed), then one document of one page under the page's title on the chosen printer, its
// steps mapped by the driver's PrintScale for that printer with the correction read now. A
// printer that cannot be opened or that fails while the page is drawn is told to the user, and
// the job is dropped rather than left half-printed in the queue.
PrintOutcome printWithBuiltInDriver(UserDialogs& dialogs, const Page& page, double designResolution);

// The logical pixels per inch of the display the design surface is shown on; 96 where the
// platform tells none.
double displayDesignResolution();
