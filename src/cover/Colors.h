#pragma once

#include <QColor>
#include <QtGlobal>

// Colours are kept as the signed 32-bit values the project files store: 0x00BBGGRR for plain
// colours (red in the low byte), negative for system colours.
namespace Colors {
constexpr qint32 Black = 0;
constexpr qint32 White = 16777215;
constexpr qint32 Silver = 12632256;
constexpr qint32 Grey = 8421504;
constexpr qint32 Navy = 8388608;
constexpr qint32 Red = 255;
constexpr qint32 Green = 32768;
constexpr qint32 Maroon = 128;
// System colours: the top bit set, the colour index in the low byte.
constexpr qint32 WindowText = qint32(0x80000008u);
constexpr qint32 ButtonFace = qint32(0x8000000Fu);
constexpr qint32 Menu = qint32(0x80000004u);
constexpr qint32 Window = qint32(0x80000005u);
} // namespace Colors

// The colour a stored value shows on screen and paper. System colours have no platform meaning on
// Linux; they map to the classic desktop values so a stored -2147483640 prints as black text.
QColor toQColor(qint32 value);
// The stored value of a plain colour (alpha is dropped).
qint32 fromQColor(const QColor& color);
