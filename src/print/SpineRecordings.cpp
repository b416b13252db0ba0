/*
 * Writes each spine strip of a cover as an enhanced metafile, byte by byte, and keeps the written
 * files only while a SpineRecordings object lives. recordSpineStrip renders the strip's background
 * (gradient, colour or picture) into a bitmap, then adds the title as filled letter outlines
 * turned along the strip, all through MetafileRecorder. The recorder appends little-endian records
 * to a body and counts records and brush handles. finish must come last, since it appends the end
 * record and builds the header from those counts and the body's length. SpineRecordings::write
 * creates the left and right files new in a folder.
 */
#include "print/SpineRecordings.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

#include "cover/CoverPainter.h"
#include "cover/TextLayout.h"

namespace {
// Record types of the enhanced metafile format.
enum : quint32 {
    EMR_HEADER = 1,
    EMR_EOF = 14,
    EMR_INTERSECTCLIPRECT = 30,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_DELETEOBJECT = 40,
    EMR_STRETCHDIBITS = 81,
    EMR_MOVETOEX = 27,
    EMR_SETPOLYFILLMODE = 19,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_LINETO = 54,
    EMR_POLYBEZIERTO = 5,
    EMR_BEGINPATH = 59,
    EMR_ENDPATH = 60,
    EMR_CLOSEFIGURE = 61,
    EMR_FILLPATH = 62,
};
constexpr quint32 kSourceCopy = 0x00CC0020;
constexpr quint32 kWinding = 2;
constexpr quint32 kWhiteBrush = 0x80000000;
// The reference device has 16 units to a design pixel (1536 per inch), so that outlines keep
// their curves' detail in whole-number coordinates.
constexpr int kUnitsPerPixel = 16;
// 15360 device units over 254 mm make 1536 units to the inch, which is 16 to each of the 96 pixels
// per inch.
constexpr qint32 kDeviceUnits = 96 * kUnitsPerPixel * 10;
constexpr qint32 kDeviceMillimetres = 254;
// Pictures are kept at four times the strip's size: sharp on paper, small in the file.
constexpr int kPictureScale = 4;

// Red goes in the low byte, then green, then blue; the alpha channel is dropped.
quint32 colorRef(const QColor& c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

class MetafileRecorder {
public:
    explicit MetafileRecorder(QSize size) : m_size(size) {}

    void clipTo(const QRect& pixels) {
        const QRect r = inUnits(pixels);
        record(EMR_INTERSECTCLIPRECT, [&](QDataStream& s) {
            // QRect's right and bottom are inclusive, so one is added to give the exclusive edges
            // the clip record takes: a 25-pixel strip is 400 units wide, with right() at 399,
            // written as 400.
            s << qint32(r.left()) << qint32(r.top()) << qint32(r.right() + 1) << qint32(r.bottom() + 1);
        });
    }

    // A bitmap stretched into the rectangle.
    void image(const QRect& pixels, const QImage& picture) {
        const QRect target = inUnits(pixels);
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        const qint32 w = rgb.width(), h = rgb.height();
        // Rows are padded to a multiple of four bytes: width 5 has 15 bytes of colour and a stride
        // of (15 + 3) / 4 * 4 = 16.
        const qint32 stride = ((w * 3 + 3) / 4) * 4;
        QByteArray bits(qsizetype(stride) * h, '\0');
        for (int y = 0; y < h; ++y) {
            // Bottom-up rows of blue, green, red.
            const uchar* in = rgb.constScanLine(h - 1 - y);
            char* out = bits.data() + qsizetype(stride) * y;
            for (int x = 0; x < w; ++x) {
                out[3 * x] = char(in[3 * x + 2]);
                out[3 * x + 1] = char(in[3 * x + 1]);
                out[3 * x + 2] = char(in[3 * x]);
            }
        }
        // 80 is the record's 8-byte type-and-size head plus the 72 bytes of fields written before
        // the bitmap header, so the 40-byte header starts 80 bytes into the record and the pixels
        // start at 120.
        constexpr quint32 fixed = 80, info = 40;
        record(EMR_STRETCHDIBITS, [&](QDataStream& s) {
            // The bounds use the inclusive right and bottom. The destination is the corner plus
            // the width and height in units, and the source is the whole bitmap from its corner.
            s << qint32(target.left()) << qint32(target.top()) << qint32(target.right())
              << qint32(target.bottom());
            s << qint32(target.left()) << qint32(target.top()) << qint32(0) << qint32(0) << w << h;
            s << fixed << info << fixed + info << quint32(bits.size()) << quint32(0) << kSourceCopy;
            s << qint32(target.width()) << qint32(target.height());
            s << info << w << h << quint16(1) << quint16(24) << quint32(0) << quint32(bits.size())
              << qint32(3780) << qint32(3780) << quint32(0) << quint32(0);
            s.writeRawData(bits.constData(), int(bits.size()));
        });
    }

    // A filled outline (the title's letters), in design pixels.
    void fillPath(const QPainterPath& path, const QColor& color) {
        // Each outline gets a new brush handle that is selected, used and deleted within this
        // call; the handle count still grows, and the header reports it.
        const quint32 brush = nextHandle();
        record(EMR_CREATEBRUSHINDIRECT,
               [&](QDataStream& s) { s << brush << quint32(0) << colorRef(color) << quint32(0); });
        record(EMR_SELECTOBJECT, [&](QDataStream& s) { s << brush; });
        record(EMR_SETPOLYFILLMODE, [&](QDataStream& s) { s << kWinding; });
        record(EMR_BEGINPATH, [](QDataStream&) {});
        const auto point = [](QDataStream& s, const QPointF& p) {
            s << qint32(std::lround(p.x() * kUnitsPerPixel)) << qint32(std::lround(p.y() * kUnitsPerPixel));
        };
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                // A move starts a new figure, so it first closes the previous one; the first
                // element has no figure before it.
                if (i > 0)
                    record(EMR_CLOSEFIGURE, [](QDataStream&) {});
                record(EMR_MOVETOEX, [&](QDataStream& s) { point(s, e); });
            } else if (e.isLineTo()) {
                record(EMR_LINETO, [&](QDataStream& s) { point(s, e); });
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                // Qt stores a cubic curve as its first control point followed by two data
                // elements, which are read here and skipped by i += 2; a curve cut short at the
                // path's end is dropped.
                const QPointF c1 = e, c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
                record(EMR_POLYBEZIERTO, [&](QDataStream& s) {
                    // The record's bounds are left as an empty rectangle, and three points follow.
                    s << qint32(0) << qint32(0) << qint32(-1) << qint32(-1) << quint32(3);
                    point(s, c1);
                    point(s, c2);
                    point(s, end);
                });
                i += 2;
            }
        }
        // The last figure is closed here, because the loop closes only figures that are followed
        // by another move.
        record(EMR_CLOSEFIGURE, [](QDataStream&) {});
        record(EMR_ENDPATH, [](QDataStream&) {});
        const QRectF bounds = path.boundingRect();
        record(EMR_FILLPATH, [&](QDataStream& s) {
            point(s, bounds.topLeft());
            point(s, bounds.bottomRight());
        });
        // The stock brush is selected back before the created brush is deleted, so the brush being
        // deleted is not the selected one.
        record(EMR_SELECTOBJECT, [&](QDataStream& s) { s << kWhiteBrush; });
        record(EMR_DELETEOBJECT, [&](QDataStream& s) { s << brush; });
    }

    void save() {
        record(EMR_SAVEDC, [](QDataStream&) {});
    }
    void restore() {
        // -1 restores the state saved most recently.
        record(EMR_RESTOREDC, [](QDataStream& s) { s << qint32(-1); });
    }

    // Call this only after every drawing record: the header's size, record count and handle count
    // are taken from the body as it stands.
    QByteArray finish() {
        record(EMR_EOF, [](QDataStream& s) { s << quint32(0) << quint32(16) << quint32(20); });
        QByteArray header;
        {
            QDataStream s(&header, QIODevice::WriteOnly);
            s.setByteOrder(QDataStream::LittleEndian);
            const qint32 w = m_size.width(), h = m_size.height();
            s << EMR_HEADER << quint32(108);
            // Bounds in device units, inclusive, and then the frame: a 25 by 445 strip gives
            // bounds 0, 0, 399, 7119 and a frame width of 25 * 2540 / 96 = 661.46, rounded to 661.
            s << qint32(0) << qint32(0) << qint32(w * kUnitsPerPixel - 1)
              << qint32(h * kUnitsPerPixel - 1); // bounds
            // The frame in hundredths of a millimetre: the whole drawing.
            s << qint32(0) << qint32(0) << qint32(std::lround(w * 2540.0 / 96.0))
              << qint32(std::lround(h * 2540.0 / 96.0));
            // The record count includes the header itself; the handle count is one above the
            // highest brush handle handed out.
            s << quint32(0x464D4520) << quint32(0x10000) << quint32(108 + m_body.size())
              << quint32(m_records + 1) << quint16(m_handles + 1) << quint16(0);
            s << quint32(0) << quint32(0) << quint32(0); // no description, no palette
            s << kDeviceUnits << kDeviceUnits << kDeviceMillimetres << kDeviceMillimetres;
            s << quint32(0) << quint32(0) << quint32(0); // no pixel format, no OpenGL
            // The device's size once more, in micrometres: 254000.
            s << kDeviceMillimetres * 1000 << kDeviceMillimetres * 1000;
        }
        return header + m_body;
    }

private:
    static QRect inUnits(const QRect& pixels) {
        // Corner and size are scaled by 16, so a 1-pixel rectangle covers 16 by 16 units.
        return QRect(pixels.topLeft() * kUnitsPerPixel, pixels.size() * kUnitsPerPixel);
    }

    quint32 nextHandle() { return ++m_handles; }

    template <typename Fill> void record(quint32 type, Fill fill) {
        QByteArray payload;
        {
            QDataStream s(&payload, QIODevice::WriteOnly);
            s.setByteOrder(QDataStream::LittleEndian);
            s.setFloatingPointPrecision(QDataStream::SinglePrecision);
            fill(s);
        }
        while (payload.size() % 4 != 0)
            payload.append('\0');
        QDataStream s(&m_body, QIODevice::WriteOnly | QIODevice::Append);
        s.setByteOrder(QDataStream::LittleEndian);
        // The size counts the 8-byte head and the zero padding that brought the payload to a
        // multiple of 4.
        s << type << quint32(8 + payload.size());
        s.writeRawData(payload.constData(), int(payload.size()));
        ++m_records;
    }

    QSize m_size;
    QByteArray m_body;
    quint32 m_records = 0;
    quint32 m_handles = 0;
};

// The strip's background (gradient, plain colour or picture) as pixels, `scale` per design pixel.
QImage backgroundLayer(const SpineStripLook& look, QSize size, int scale) {
    // The image is filled white first, so any area the look leaves unpainted stays white.
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(scale, scale);
    SpineStripLook background = look;
    // The text is cleared so that only the background becomes pixels; the title is added as
    // outlines instead.
    background.text.clear();
    drawSpineStrip(painter, QRect(QPoint(0, 0), size), background);
    return image;
}
} // namespace

QByteArray recordSpineStrip(const SpineStripLook& look, QSize size) {
    MetafileRecorder recorder(size);
    const QRect frame(QPoint(0, 0), size);
    // An empty strip gives a metafile with just the header and the end record.
    if (size.isEmpty())
        return recorder.finish();
    recorder.save();
    // The clip keeps the background and title inside the strip. A picture is rendered at 4 pixels
    // per design pixel, so a 25 by 445 strip becomes a 100 by 1780 bitmap.
    recorder.clipTo(frame);
    // A gradient changes only from row to row: one column of it, stretched across, carries it.
    if (!look.picture.isNull())
        recorder.image(frame, backgroundLayer(look, size, kPictureScale));
    else
        recorder.image(frame, backgroundLayer(look, QSize(1, size.height()), 1));
    if (!look.text.isEmpty()) {
        // The same place as the surface's drawing gives the title.
        const StripTextPlacement place = spineStripTextPlacement(frame, look);
        const QFont font = look.font.toQFont();
        // The letters' outlines in the cell's own frame, turned along the strip as the surface
        // turns them.
        QPainterPath letters;
        // The baseline is put at the font's ascent so that the text's top lies on the cell's top
        // before it is turned.
        letters.addText(QPointF(0, QFontMetrics(font).ascent()), font, look.text);
        QTransform turn;
        turn.translate(place.cellOrigin.x(), place.cellOrigin.y());
        // The letters are turned by -90 degrees when reading upwards and by 90 when reading
        // downwards, then moved to the cell origin given by spineStripTextPlacement.
        turn.rotate(look.readsUpwards ? -90 : 90);
        recorder.fillPath(turn.map(letters), toQColor(look.font.color));
    }
    // This restore pairs with the save above and undoes the clip.
    recorder.restore();
    return recorder.finish();
}

SpineRecordings::SpineRecordings(const QString& folder) : m_folder(folder) {}

// Every file this object created is deleted when the object goes, even one whose writing failed,
// so the recordings last only as long as the object.
SpineRecordings::~SpineRecordings() {
    for (const QString& path : std::as_const(m_written))
        QFile::remove(path);
}

QString SpineRecordings::leftPath() const {
    return QDir(m_folder).filePath(kLeftSpineRecording);
}

QString SpineRecordings::rightPath() const {
    return QDir(m_folder).filePath(kRightSpineRecording);
}

bool SpineRecordings::write(const CoverDocument& document, QString* error) {
    // The left file is finished before the right one is tried; a failure on the right leaves the
    // left file written and still listed for removal.
    for (const auto& [item, path] :
         {std::pair{SpineItem::CDL, leftPath()}, std::pair{SpineItem::CDR, rightPath()}}) {
        const ElementRect rect = spineItemRect(document, item);
        // Width and height are raised to at least 1, so recordSpineStrip always gets a non-empty
        // size here.
        const QByteArray bytes = recordSpineStrip(spineStripLook(document, item),
                                                  QSize(std::max(rect.width, 1), std::max(rect.height, 1)));
        QFile file(path);
        // A file of that name that is already there is not ours to replace.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (error) {
                *error = file.exists()
                             ? QStringLiteral("Soubor „%1“ už ve složce „%2“ je; tisk jej nepřepíše. "
                                              "Přejmenujte jej nebo jej přesuňte.")
                                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(m_folder))
                             : QStringLiteral("Soubor „%1“ nelze vytvořit: %2")
                                   .arg(QDir::toNativeSeparators(path), file.errorString());
            }
            // An existing file is not listed in m_written, so the destructor leaves it alone; the
            // error text is set only when a pointer is given.
            return false;
        }
        // The file is listed as soon as it is created, so the destructor removes it even if the
        // write below fails.
        m_written << path;
        // A short write or a failed flush counts as failure; the file stays open until the QFile
        // object goes out of scope.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            if (error)
                *error = QStringLiteral("Soubor „%1“ nelze zapsat: %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
    }
    return true;
}
