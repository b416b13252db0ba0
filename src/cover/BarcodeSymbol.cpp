#include "cover/BarcodeSymbol.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <zint.h>

namespace {
constexpr int kDataLength = 12;
// The digits' height, in pixels of the design surface.
constexpr double kDigitHeightPx = 12.0;
// Digits are laid out at this pixel size and scaled, so that the font's hinting at small sizes
// does not move them.
constexpr int kLayoutFontPixels = 100;

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

double totalModules(double barHeightMm) {
    return barHeightMm / kBarcodeModuleMm;
}

bool encode(zint_symbol& symbol, const QByteArray& digits, float barModules) {
    ZBarcode_Clear(&symbol);
    symbol.symbology = BARCODE_UPCA;
    // At scale 0.5 one unit of the vector output is one module.
    symbol.scale = 0.5f;
    symbol.height = barModules;
    symbol.show_hrt = 1;
    const int result = ZBarcode_Encode(&symbol, reinterpret_cast<const unsigned char*>(digits.constData()),
                                       int(digits.size()));
    if (result >= ZINT_ERROR)
        return false;
    return ZBarcode_Buffer_Vector(&symbol, 0) < ZINT_ERROR && symbol.vector;
}

// The symbol of `digits` whose whole height, digits included, is `barHeightMm`.
Symbol vectorSymbol(const QString& digits, double barHeightMm) {
    Symbol symbol(ZBarcode_Create());
    if (!symbol)
        return nullptr;
    const QByteArray data = digits.toLatin1();
    const double total = totalModules(barHeightMm);
    if (!encode(*symbol, data, float(total)))
        return nullptr;
    // The digits take room under the bars; give the bars what is left.
    const double digitsZone = double(symbol->vector->height) - total;
    if (digitsZone > 0 && digitsZone < total && !encode(*symbol, data, float(total - digitsZone)))
        return nullptr;
    return symbol;
}

QFont digitFont() {
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(kLayoutFontPixels);
    return font;
}

void drawDigits(QPainter& painter, const zint_vector_string& string, const QFont& font, double fontModules,
                double symbolWidth) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(string.text), string.length);
    const double scale = fontModules / kLayoutFontPixels;
    const double width = QFontMetricsF(font).horizontalAdvance(text) * scale;
    double left = string.x - width / 2; // centred on x
    if (string.halign == 1)
        left = string.x;
    else if (string.halign == 2)
        left = string.x - width;
    // The outer digits stand in the margins; a serif digit a little wider than zint's own font
    // stays inside the symbol.
    left = std::clamp(left, 0.0, std::max(0.0, symbolWidth - width));
    painter.save();
    painter.translate(left, string.y);
    painter.scale(scale, scale);
    painter.drawText(QPointF(0, 0), text);
    painter.restore();
}
} // namespace

int upcaCheckDigit(QStringView elevenDigits) {
    int odd = 0;
    int even = 0;
    for (qsizetype i = 0; i < elevenDigits.size() && i < 11; ++i) {
        const int digit = elevenDigits[i].digitValue();
        if (digit < 0)
            continue;
        // Positions count from 1: the first digit stands in an odd position.
        if (i % 2 == 0)
            odd += digit;
        else
            even += digit;
    }
    return (10 - (3 * odd + even) % 10) % 10;
}

QString upcaSymbolData(const QString& number) {
    QString digits;
    digits.reserve(kDataLength);
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
        if (digits.size() == kDataLength)
            break;
    }
    while (digits.size() < kDataLength)
        digits.append(QLatin1Char('0'));
    digits[kDataLength - 1] = QLatin1Char(char('0' + upcaCheckDigit(QStringView(digits).left(11))));
    return digits;
}

QSize barcodeSymbolSize(double dpi, double barHeightMm) {
    static const double widthModules = [] {
        const Symbol symbol = vectorSymbol(upcaSymbolData(QString()), kBarcodeBarHeightMm);
        return symbol ? double(symbol->vector->width) : 113.0;
    }();
    const double dotsPerMm = dpi / kBarcodeMmPerInch;
    return QSize(int(std::lround(widthModules * kBarcodeModuleMm * dotsPerMm)),
                 int(std::lround(barHeightMm * dotsPerMm)));
}

void drawBarcodeSymbol(QPainter& painter, const QRectF& target, const QString& number, double barHeightMm) {
    if (target.width() <= 0 || target.height() <= 0)
        return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, Qt::white);
    const Symbol symbol = vectorSymbol(upcaSymbolData(number), barHeightMm);
    if (!symbol) {
        painter.restore();
        return;
    }
    const zint_vector& vector = *symbol->vector;
    painter.translate(target.topLeft());
    painter.scale(target.width() / double(vector.width), target.height() / double(vector.height));
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect* bar = vector.rectangles; bar; bar = bar->next) {
        // Colour -1 is the foreground; zint marks nothing else in a UPC-A symbol.
        if (bar->colour == -1 || bar->colour == 7)
            painter.fillRect(QRectF(bar->x, bar->y, bar->width, bar->height), Qt::black);
    }
    const QFont font = digitFont();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const double fontModules = kDigitHeightPx * kBarcodeMmPerInch / kBarcodeScreenDpi / kBarcodeModuleMm;
    for (const zint_vector_string* string = vector.strings; string; string = string->next)
        drawDigits(painter, *string, font, fontModules, double(vector.width));
    painter.restore();
}
