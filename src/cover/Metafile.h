#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QString>

// Enhanced (EMF) and old-style Windows metafiles (WMF), turned into SVG so that Qt Svg draws them
// as vectors at any scale: EMF through libemf2svg, WMF through libwmf's SVG device layer.
namespace Metafile {

enum class Type { None, Enhanced, Windows };

// Tells the two kinds apart by their header; None for anything else.
Type detect(const QByteArray& bytes);

struct Vector {
    QByteArray svg;
    QRectF viewBox; // the part of the SVG canvas that is the picture
    QSize size;     // the picture's own size in pixels at 96 pixels per inch
};

// Converts a metafile of the given type. On failure the result's svg is empty and `error`
// holds a message for the user.
Vector toSvg(const QByteArray& bytes, Type type, QString* error = nullptr);

} // namespace Metafile
