/*
 * Converts between stored 0x00BBGGRR colour values and QColor; negative values are system colours,
 * resolved by their low byte alone.
 */
#include "cover/Colors.h"

QColor toQColor(qint32 value) {
    if (value < 0) {
        switch (quint32(value) & 0xFFu) {
        case 4:  // menu
        case 15: // button face
            return QColor(240, 240, 240);
        case 5: // window
            return Qt::white;
        default: // window text and every other text-like colour
            return Qt::black;
        }
    }
    const quint32 v = quint32(value);
    // Example: 255 unpacks to red 255, green 0, blue 0.
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint32 fromQColor(const QColor& color) {
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}
