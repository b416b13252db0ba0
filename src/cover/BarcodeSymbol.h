#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringView>

class QPainter;

// The UPC-A symbol of the barcode element `CK`: which twelve digits a typed number becomes, how
// large the symbol is on a device, and its drawing with the bars as vector shapes, so that it is
// crisp at any printer resolution.

// Bar heights of the element on the cover and of the number dialog's preview.
inline constexpr double kBarcodeBarHeightMm = 18.0;
inline constexpr double kBarcodePreviewBarHeightMm = 20.0;
// The barcode's idea of a millimetre: dots per inch / 25.3 dots.
inline constexpr double kBarcodeMmPerInch = 25.3;
// The width of one module (the narrowest bar). With the nine-module margins that hold the outer
// digits the symbol is 113 modules wide: 137 pixels on a 96 dots-per-inch screen.
inline constexpr double kBarcodeModuleMm = 0.32;
// The resolution of the design surface, whose pixels the element's rectangle counts.
inline constexpr double kBarcodeScreenDpi = 96.0;

// The UPC-A check digit of the first eleven digits: (10 - (3 x odd positions + even positions)
// mod 10) mod 10.
int upcaCheckDigit(QStringView elevenDigits);

// The twelve digits encoded for a typed number: characters other than digits left out, the rest
// filled up with "0" or cut to twelve, the twelfth replaced by the check digit.
QString upcaSymbolData(const QString& number);

// The symbol's own size in pixels of a device with `dpi` dots per inch, digits included; the bar
// height in millimetres counts the digits under the bars.
QSize barcodeSymbolSize(double dpi, double barHeightMm = kBarcodeBarHeightMm);

// Draws the symbol of `number` stretched into `target`: white background, black bars, the
// digits in Times New Roman under them. Proportions are those of the symbol at `barHeightMm`.
void drawBarcodeSymbol(QPainter& painter, const QRectF& target, const QString& number,
                       double barHeightMm = kBarcodeBarHeightMm);
