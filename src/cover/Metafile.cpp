#include "cover/Metafile.h"

#include "cover/Picture.h"
#include "base/TextCodec.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <memory>

#include <emf2svg.h>
extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

// libemf2svg calls FcFini() after looking up a font for text stored as glyph indices (as
// Windows programs commonly write it). FcFini tears down fontconfig's global state, which Qt
// is using: fontconfig then aborts the process or Qt's fonts break. This definition takes the
// place of fontconfig's for the whole program (the executable's symbols come first) and leaves
// fontconfig's state alone; fontconfig only ever needed it to free memory at exit.
extern "C" void FcFini(void) {}

namespace {

constexpr quint32 kEmfHeaderRecord = 1;
constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr int kEmfMinimalHeader = 88;
constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableHeader = 22;
constexpr int kWmfHeader = 18;
// A metafile's own size lays out the moving pictures ("window size by picture"); beyond this
// many pixels (some 17 metres at 96 pixels per inch) the size is nonsense.
constexpr int kMaxSide = 65535;

quint16 word(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}
quint32 dword(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}
qint32 int32(const QByteArray& bytes, int offset) {
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

bool isWmfHeader(const QByteArray& bytes, int offset) {
    if (bytes.size() < offset + kWmfHeader)
        return false;
    const quint16 type = word(bytes, offset);
    const quint16 headerWords = word(bytes, offset + 2);
    const quint16 version = word(bytes, offset + 4);
    return (type == 1 || type == 2) && headerWords == 9 && (version == 0x0100 || version == 0x0300);
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QSize pixelsAt96Dpi(double widthHundredthsMm, double heightHundredthsMm) {
    return {int(std::lround(widthHundredthsMm * 96.0 / 2540.0)),
            int(std::lround(heightHundredthsMm * 96.0 / 2540.0))};
}

Metafile::Vector enhancedToSvg(const QByteArray& bytes, QString* error) {
    const QRect bounds(QPoint(int32(bytes, 8), int32(bytes, 12)), QPoint(int32(bytes, 16), int32(bytes, 20)));
    const qint64 frameLeft = int32(bytes, 24), frameTop = int32(bytes, 28);
    const qint64 frameRight = int32(bytes, 32), frameBottom = int32(bytes, 36);
    const qint32 deviceWidth = int32(bytes, 72), deviceHeight = int32(bytes, 76);
    const qint32 millimetresWidth = int32(bytes, 80), millimetresHeight = int32(bytes, 84);

    Metafile::Vector result;
    // The frame (hundredths of a millimetre) is what the metafile is played into; the converter
    // draws in reference-device pixels shifted so that the bounds start at the origin.
    const bool frameValid = frameRight > frameLeft && frameBottom > frameTop;
    const bool deviceValid =
        deviceWidth > 0 && deviceHeight > 0 && millimetresWidth > 0 && millimetresHeight > 0;
    if (frameValid && deviceValid) {
        const double sx = double(deviceWidth) / (millimetresWidth * 100.0);
        const double sy = double(deviceHeight) / (millimetresHeight * 100.0);
        result.viewBox = QRectF(frameLeft * sx - bounds.left(), frameTop * sy - bounds.top(),
                                (frameRight - frameLeft) * sx, (frameBottom - frameTop) * sy);
        result.size = pixelsAt96Dpi(double(frameRight - frameLeft), double(frameBottom - frameTop));
    } else if (bounds.isValid()) {
        result.viewBox = QRectF(0, 0, bounds.width(), bounds.height());
        result.size = bounds.size();
    }
    if (!result.viewBox.isValid() || result.size.isEmpty() || !std::isfinite(result.viewBox.width()) ||
        !std::isfinite(result.viewBox.height())) {
        setError(error, PictureMessages::emptyMetafile());
        return {};
    }
    if (result.size.width() > kMaxSide || result.size.height() > kMaxSide) {
        setError(error, PictureMessages::tooLarge(result.size.width(), result.size.height()));
        return {};
    }

    generatorOptions options{};
    char emptyNamespace[] = "";
    options.nameSpace = emptyNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char* out = nullptr;
    size_t outLength = 0;
    // The converter only reads the input; its old interface lacks the const.
    const int ok =
        emf2svg(const_cast<char*>(bytes.constData()), size_t(bytes.size()), &out, &outLength, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!ok || !out || outLength == 0) {
        setError(error, PictureMessages::damaged(QStringLiteral("EMF")));
        return {};
    }
    result.svg = QByteArray(out, qsizetype(outLength));
    return result;
}

// libwmf copies the strings of text records into the SVG as they are: bytes of the Windows
// code page, with no escaping. Each text's content is turned into escaped UTF-8 here; the rest
// of libwmf's output is plain ASCII.
QByteArray fixWmfTexts(const QByteArray& svg) {
    static const QByteArray open = "<text ";
    static const QByteArray close = "</text>\n";
    QByteArray fixed;
    fixed.reserve(svg.size());
    qsizetype at = 0;
    while (true) {
        const qsizetype start = svg.indexOf(open, at);
        const qsizetype contentStart = start < 0 ? -1 : svg.indexOf('>', start) + 1;
        const qsizetype end = contentStart <= 0 ? -1 : svg.indexOf(close, contentStart);
        if (end < 0) {
            fixed += svg.mid(at);
            return fixed;
        }
        fixed += svg.mid(at, contentStart - at);
        const QString text = decodeCp1250(svg.mid(contentStart, end - contentStart));
        fixed += text.toHtmlEscaped().toUtf8();
        fixed += close;
        at = end + close.size();
    }
}

struct WmfSession {
    wmfAPI* api = nullptr;
    ~WmfSession() {
        if (api)
            wmf_api_destroy(api); // frees every buffer libwmf handed out, the SVG text too
    }
};

Metafile::Vector windowsToSvg(const QByteArray& bytes, QString* error) {
    WmfSession session;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&session.api, flags, &options) != wmf_E_None || !session.api) {
        setError(error, PictureMessages::metafileUnavailable(QStringLiteral("WMF")));
        return {};
    }
    // libwmf only reads the input; its old interface lacks the const.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.constData()));
    wmfD_Rect bbox{};
    if (wmf_mem_open(session.api, data, long(bytes.size())) != wmf_E_None ||
        wmf_scan(session.api, 0, &bbox) != wmf_E_None) {
        setError(error, PictureMessages::damaged(QStringLiteral("WMF")));
        return {};
    }
    unsigned int width = 0, height = 0;
    if (wmf_display_size(session.api, &width, &height, 96.0, 96.0) != wmf_E_None || width == 0 ||
        height == 0) {
        setError(error, PictureMessages::emptyMetafile());
        return {};
    }
    if (width > unsigned(kMaxSide) || height > unsigned(kMaxSide)) {
        setError(error, PictureMessages::tooLarge(int(qMin(width, 1u << 30)), int(qMin(height, 1u << 30))));
        return {};
    }
    wmf_svg_t* device = WMF_SVG_GetData(session.api);
    device->out = wmf_stream_create(session.api, nullptr);
    char description[] = "Ravelund";
    device->Description = description;
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    device->flags |= WMF_SVG_INLINE_IMAGES;
    const wmf_error_t played = wmf_play(session.api, 0, &bbox);
    char* out = nullptr;
    unsigned long outLength = 0;
    wmf_stream_destroy(session.api, device->out, &out, &outLength);
    if (played != wmf_E_None || !out || outLength == 0) {
        setError(error, PictureMessages::damaged(QStringLiteral("WMF")));
        return {};
    }
    Metafile::Vector result;
    result.svg = fixWmfTexts(QByteArray(out, qsizetype(outLength)));
    result.viewBox = QRectF(0, 0, width, height);
    result.size = QSize(int(width), int(height));
    return result;
}

} // namespace

Metafile::Type Metafile::detect(const QByteArray& bytes) {
    if (bytes.size() >= kEmfMinimalHeader && dword(bytes, 0) == kEmfHeaderRecord &&
        dword(bytes, 40) == kEmfSignature) {
        const quint32 headerSize = dword(bytes, 4);
        if (headerSize >= quint32(kEmfMinimalHeader) && headerSize <= quint32(bytes.size()))
            return Type::Enhanced;
        return Type::None;
    }
    if (bytes.size() >= kPlaceableHeader && dword(bytes, 0) == kPlaceableKey)
        return isWmfHeader(bytes, kPlaceableHeader) ? Type::Windows : Type::None;
    return isWmfHeader(bytes, 0) ? Type::Windows : Type::None;
}

Metafile::Vector Metafile::toSvg(const QByteArray& bytes, Type type, QString* error) {
    if (type == Type::None || detect(bytes) != type) {
        setError(error, PictureMessages::notOfKind(QStringLiteral("EMF/WMF")));
        return {};
    }
    if (type == Type::Enhanced) {
        if (dword(bytes, 48) > quint32(bytes.size())) { // size of the whole metafile
            setError(error, PictureMessages::damaged(QStringLiteral("EMF")));
            return {};
        }
        return enhancedToSvg(bytes, error);
    }
    const int header = dword(bytes, 0) == kPlaceableKey ? kPlaceableHeader : 0;
    if (quint64(dword(bytes, header + 6)) * 2 > quint64(bytes.size() - header)) { // size in words
        setError(error, PictureMessages::damaged(QStringLiteral("WMF")));
        return {};
    }
    return windowsToSvg(bytes, error);
}
