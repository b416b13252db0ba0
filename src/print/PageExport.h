#pragma once

#include <QByteArray>
#include <QString>

#include "print/Page.h"

// Pages as files, for users without a printer and for scripts. Both files carry the whole page
// at its size; the page is painted through `mapping`, whose device units are 1/`dpi` inch.

// Resolutions the exports accept, in dots per inch.
inline constexpr int kLowestExportDpi = 36;
inline constexpr int kHighestExportDpi = 2400;
// A PNG larger than this many pixels is refused (A4 at 1200 dpi is about 139 million).
inline constexpr qint64 kLargestExportPixels = 150'000'000;

// A one-page PDF: its page size stated, its fonts embedded with their Unicode mapping, and a
// request to viewers not to scale it when printing. False, with `error` for the user, when the
// file could not be written; an existing file is replaced only by a complete one.
bool writePagePdf(const Page& page, const PageMapping& mapping, int dpi, const QString& path, QString* error);

// A PNG of the page on white paper, stating its resolution.
bool writePagePng(const Page& page, const PageMapping& mapping, int dpi, const QString& path, QString* error);

// Adds to a PDF the request that viewers print it at its own size (the catalogue's viewer
// preference PrintScaling /None), as an incremental update. Empty when `pdf` is not a PDF whose
// catalogue can be found.
QByteArray withoutPrintScaling(const QByteArray& pdf);
