#pragma once

#include "print/Page.h"

// The built-in print driver (`KavrinTisk`): the cover as one page, every visible element of the
// design surface at its surface position, in the driver's own order (this order, not the
// surface's stacking, decides what lies on top on paper):
//   MainImg, IM1, the seven front texts, BckImg, IM2, BTht, BTno, BTo, BTit, BTdt, CDL, CDR,
//   TXTL, TXTR, IMGL, IMGR, CK.
// Backgrounds and spine items print with a frame one pixel outside and two beyond their
// rectangle; a background in its own size prints the window of the picture its rectangle shows;
// one-line texts start where their measured width puts them and are never clipped; the contents
// list and the info text print from their memos, word-wrapped at their width; the spine strips
// and logo boxes print as vector recordings of their surface drawing.
Page composeCoverPage(const CoverDocument& document);

// The job title of the cover's print job.
inline const QString kCoverJobTitle = QStringLiteral("Tisk obalu CD");

// The built-in driver's mapping for a printer of `printerDpiX` x `printerDpiY` dots per inch,
// with the correction `LogPx` read now (PrintDriverSettings::correction): F = (P + LogPx) / D.
PageMapping builtInDriverMapping(int printerDpiX, int printerDpiY, double designResolution);

// The design surface was laid out at this many pixels per inch: with it the cover prints at
// true size. Used where no display tells its own.
inline constexpr double kStandardDesignResolution = 96.0;
