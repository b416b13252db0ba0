#pragma once

#include "print/Page.h"

// The disc label as one page under the built-in print driver, in label-panel pixels mapped as
// the cover is: the disc picture, the four blanks round the label's square (top, bottom, left,
// right), the ring mask and the centre hole, each stretched into its rectangle widened by four
// pixels to the right (the bottom edge stays), then the four texts, each one line at the place
// its measured width and alignment give it, transparent and never clipped. Every item prints
// whatever its visibility, without a frame. On paper the texts lie above the centre hole.
Page composeDiscLabelPage(const DiscLabel& label);

// The job title of the disc label's print job.
inline const QString kDiscLabelJobTitle = QStringLiteral("Tisk nálepky CD");
