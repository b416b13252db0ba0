#include "metafile/MetafileConversion.h"

#include "base/TextCodec.h"

#include <QString>
#include <QtEndian>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <emf2svg.h>
extern "C" {
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

// libemf2svg calls FcFini() after looking up a font for text stored as glyph indices (as
// Windows programs commonly write it). FcFini tears down fontconfig's global state, which anyone
// else in the process (Qt, a second conversion) may be using: fontconfig then aborts or fonts
// break. This definition takes the place of fontconfig's for the whole program (the executable's
// symbols come first) and leaves fontconfig's state alone; fontconfig only ever needed it to free
// memory at exit.
extern "C" void FcFini(void) {}

using MetafileResult::Failure;
using MetafileResult::Result;

namespace {

// A metafile's own size lays out the moving pictures ("window size by picture"); beyond this
// many pixels (some 17 metres at 96 pixels per inch) the size is nonsense.
constexpr int kMaxSide = 65535;

qint32 int32(QByteArrayView bytes, int offset) {
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

Result failed(Failure failure, QSize size = {}) {
    Result result;
    result.failure = failure;
    result.size = size;
    return result;
}

QSize pixelsAt96Dpi(double widthHundredthsMm, double heightHundredthsMm) {
    return {int(std::lround(widthHundredthsMm * 96.0 / 2540.0)),
            int(std::lround(heightHundredthsMm * 96.0 / 2540.0))};
}

Result enhancedToSvg(QByteArrayView bytes) {
    const qint64 boundsLeft = int32(bytes, 8), boundsTop = int32(bytes, 12);
    const qint64 boundsRight = int32(bytes, 16), boundsBottom = int32(bytes, 20);
    const qint64 frameLeft = int32(bytes, 24), frameTop = int32(bytes, 28);
    const qint64 frameRight = int32(bytes, 32), frameBottom = int32(bytes, 36);
    const qint32 deviceWidth = int32(bytes, 72), deviceHeight = int32(bytes, 76);
    const qint32 millimetresWidth = int32(bytes, 80), millimetresHeight = int32(bytes, 84);

    Result result;
    // The frame (hundredths of a millimetre) is what the metafile is played into; the converter
    // draws in reference-device pixels shifted so that the bounds start at the origin. Bounds
    // are inclusive.
    const bool frameValid = frameRight > frameLeft && frameBottom > frameTop;
    const bool deviceValid =
        deviceWidth > 0 && deviceHeight > 0 && millimetresWidth > 0 && millimetresHeight > 0;
    const qint64 boundsWidth = boundsRight - boundsLeft + 1, boundsHeight = boundsBottom - boundsTop + 1;
    if (frameValid && deviceValid) {
        const double sx = double(deviceWidth) / (millimetresWidth * 100.0);
        const double sy = double(deviceHeight) / (millimetresHeight * 100.0);
        result.viewBox = QRectF(frameLeft * sx - boundsLeft, frameTop * sy - boundsTop,
                                (frameRight - frameLeft) * sx, (frameBottom - frameTop) * sy);
        const double width = double(frameRight - frameLeft), height = double(frameBottom - frameTop);
        if (width * 96.0 / 2540.0 > kMaxSide || height * 96.0 / 2540.0 > kMaxSide)
            return failed(Failure::TooLarge, QSize(int(qMin(width * 96.0 / 2540.0, 1e9)),
                                                   int(qMin(height * 96.0 / 2540.0, 1e9))));
        result.size = pixelsAt96Dpi(width, height);
    } else if (boundsWidth > 0 && boundsHeight > 0) {
        if (boundsWidth > kMaxSide || boundsHeight > kMaxSide)
            return failed(Failure::TooLarge, QSize(int(qMin<qint64>(boundsWidth, 1'000'000'000)),
                                                   int(qMin<qint64>(boundsHeight, 1'000'000'000))));
        result.viewBox = QRectF(0, 0, double(boundsWidth), double(boundsHeight));
        result.size = QSize(int(boundsWidth), int(boundsHeight));
    }
    if (!result.viewBox.isValid() || result.size.isEmpty() || !std::isfinite(result.viewBox.width()) ||
        !std::isfinite(result.viewBox.height()))
        return failed(Failure::NoSize);

    generatorOptions options{};
    char emptyNamespace[] = "";
    options.nameSpace = emptyNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    char* out = nullptr;
    size_t outLength = 0;
    // The converter only reads the input; its old interface lacks the const.
    const int ok =
        emf2svg(const_cast<char*>(bytes.data()), size_t(bytes.size()), &out, &outLength, &options);
    std::unique_ptr<char, decltype(&std::free)> owned(out, &std::free);
    if (!ok || !out || outLength == 0)
        return failed(Failure::Damaged);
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

Result windowsToSvg(QByteArrayView bytes) {
    WmfSession session;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&session.api, flags, &options) != wmf_E_None || !session.api)
        return failed(Failure::Unavailable);
    // libwmf only reads the input; its old interface lacks the const.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    wmfD_Rect bbox{};
    if (wmf_mem_open(session.api, data, long(bytes.size())) != wmf_E_None ||
        wmf_scan(session.api, 0, &bbox) != wmf_E_None)
        return failed(Failure::Damaged);
    unsigned int width = 0, height = 0;
    if (wmf_display_size(session.api, &width, &height, 96.0, 96.0) != wmf_E_None || width == 0 ||
        height == 0)
        return failed(Failure::NoSize);
    if (width > unsigned(kMaxSide) || height > unsigned(kMaxSide))
        return failed(Failure::TooLarge, QSize(int(qMin(width, 1u << 30)), int(qMin(height, 1u << 30))));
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
    if (played != wmf_E_None || !out || outLength == 0)
        return failed(Failure::Damaged);
    Result result;
    result.svg = fixWmfTexts(QByteArray(out, qsizetype(outLength)));
    result.viewBox = QRectF(0, 0, width, height);
    result.size = QSize(int(width), int(height));
    return result;
}

} // namespace

Result MetafileConversion::convert(QByteArrayView bytes, MetafileRecords::Kind kind) {
    switch (kind) {
    case MetafileRecords::Kind::Enhanced:
        return enhancedToSvg(bytes);
    case MetafileRecords::Kind::Windows:
        return windowsToSvg(bytes);
    case MetafileRecords::Kind::None:
        break;
    }
    return failed(Failure::Damaged);
}
