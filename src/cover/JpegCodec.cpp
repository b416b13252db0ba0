#include "cover/JpegCodec.h"

#include "cover/Picture.h"

#include <QPainter>
#include <QtEndian>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// jpeglib.h expects size_t and FILE to be declared first.
#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return. Ours jumps back to
// the setjmp of the call that is running. Between that setjmp and any jump only libjpeg's C
// frames and plain data live on the stack; everything with a destructor sits in a heap-held
// session object created before the setjmp, so nothing is skipped by the jump.

namespace {

// More scans than any sensible progressive JPEG has; crafted files with thousands of tiny
// scans would otherwise keep the decoder busy for minutes.
constexpr int kMaxScans = 1000;
// libjpeg's own working memory (coefficient buffers of progressive files).
constexpr long kMaxLibjpegMemory = 1536L * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    bool endOfDataReached = false;
    char lastMessage[JMSG_LENGTH_MAX] = {};
};

void onErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->lastMessage);
    std::longjmp(err->jump, 1);
}

// Warnings (level -1) and trace messages: nothing is printed; running out of data is noted so
// that a truncated file is refused instead of shown with a grey lower part.
void onEmitMessage(j_common_ptr cinfo, int level) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (level < 0) {
        // The file ends early, or its picture data ends before the last block (a header
        // promising a larger picture than the data holds).
        if (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)
            err->endOfDataReached = true;
        cinfo->err->num_warnings++;
    }
}

void onOutputMessage(j_common_ptr) {}

void installErrorManager(j_common_ptr cinfo, ErrorManager& err) {
    cinfo->err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onErrorExit;
    err.pub.emit_message = onEmitMessage;
    err.pub.output_message = onOutputMessage;
}

void onProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
            std::snprintf(err->lastMessage, sizeof err->lastMessage, "more than %d scans", kMaxScans);
            std::longjmp(err->jump, 1);
        }
    }
}

struct DecodeSession {
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    jpeg_progress_mgr progress{};
    bool created = false;
    QImage image;
    std::unique_ptr<JSAMPLE[]> row; // one CMYK row, converted by hand
    ~DecodeSession() {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

// Output pixels in the byte order of QImage::Format_RGB32 on this machine.
constexpr J_COLOR_SPACE kNativeRgb32 = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// Adobe writes CMYK JPEG files inverted (0 is full ink); so do nearly all CMYK files in use.
void cmykRowToRgb32(const JSAMPLE* cmyk, QRgb* out, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

struct EncodeDestination {
    jpeg_destination_mgr pub;
    unsigned char* buffer = nullptr;
    size_t capacity = 0;
    size_t size = 0;
};

void initDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<EncodeDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = dest->capacity;
}

boolean growDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<EncodeDestination*>(cinfo->dest);
    const size_t used = dest->capacity; // libjpeg calls this only when the buffer is full
    const size_t newCapacity = dest->capacity * 2;
    auto* grown = static_cast<unsigned char*>(std::realloc(dest->buffer, newCapacity));
    if (!grown)
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 10);
    dest->buffer = grown;
    dest->capacity = newCapacity;
    dest->pub.next_output_byte = grown + used;
    dest->pub.free_in_buffer = newCapacity - used;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    auto* dest = reinterpret_cast<EncodeDestination*>(cinfo->dest);
    dest->size = dest->capacity - dest->pub.free_in_buffer;
}

struct EncodeSession {
    jpeg_compress_struct cinfo{};
    ErrorManager err;
    EncodeDestination dest;
    bool created = false;
    QImage source;
    ~EncodeSession() {
        if (created)
            jpeg_destroy_compress(&cinfo);
        std::free(dest.buffer);
    }
};

} // namespace

bool JpegCodec::looksLikeJpeg(const QByteArray& bytes) {
    return bytes.size() >= 4 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8 && static_cast<unsigned char>(bytes[2]) == 0xFF;
}

QImage JpegCodec::decode(const QByteArray& bytes, Output output, qint64 maxPixels, QString* error) {
    if (!looksLikeJpeg(bytes)) {
        setError(error, PictureMessages::notOfKind(QStringLiteral("JPEG")));
        return {};
    }
    auto session = std::make_unique<DecodeSession>();
    DecodeSession* s = session.get(); // not changed after the setjmp below
    jpeg_decompress_struct* cinfo = &s->cinfo;
    installErrorManager(reinterpret_cast<j_common_ptr>(cinfo), s->err);
    if (setjmp(s->err.jump)) {
        setError(error, PictureMessages::damaged(QString::fromLatin1(s->err.lastMessage)));
        return {};
    }
    jpeg_create_decompress(cinfo);
    s->created = true;
    cinfo->mem->max_memory_to_use = kMaxLibjpegMemory;
    s->progress.progress_monitor = onProgress;
    cinfo->progress = &s->progress;
    jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(cinfo, TRUE);

    const qint64 pixels = qint64(cinfo->image_width) * cinfo->image_height;
    if (pixels > maxPixels) {
        setError(error, PictureMessages::tooLarge(int(cinfo->image_width), int(cinfo->image_height)));
        return {};
    }

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    QImage::Format format = QImage::Format_RGB32;
    if (output == Output::Grey) {
        cinfo->out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
    } else if (cinfo->jpeg_color_space == JCS_GRAYSCALE) {
        cinfo->out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
    } else if (cmyk) {
        cinfo->out_color_space = JCS_CMYK;
    } else {
        cinfo->out_color_space = kNativeRgb32;
    }
    jpeg_start_decompress(cinfo); // reads a progressive file whole
    if (s->err.endOfDataReached) {
        setError(error, PictureMessages::damaged(QStringLiteral("premature end of data")));
        return {};
    }

    const int width = int(cinfo->output_width);
    const int height = int(cinfo->output_height);
    s->image = QImage(width, height, format);
    if (s->image.isNull()) {
        setError(error, PictureMessages::tooLarge(width, height));
        return {};
    }
    if (cinfo->out_color_space == JCS_CMYK)
        s->row.reset(new JSAMPLE[size_t(width) * 4]);

    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = int(cinfo->output_scanline);
        JSAMPROW target = s->row ? s->row.get() : s->image.scanLine(y);
        // Stop at the end of the data: a small file that declares a huge picture must not make
        // libjpeg fill all of it.
        if (jpeg_read_scanlines(cinfo, &target, 1) != 1 || s->err.endOfDataReached)
            break;
        if (s->row)
            cmykRowToRgb32(s->row.get(), reinterpret_cast<QRgb*>(s->image.scanLine(y)), width,
                           cinfo->saw_Adobe_marker);
    }
    if (s->err.endOfDataReached) {
        setError(error, PictureMessages::damaged(QStringLiteral("premature end of data")));
        return {};
    }
    // Trailing garbage or a missing end marker after a complete picture is harmless.
    jpeg_finish_decompress(cinfo);
    return std::move(s->image);
}

QByteArray JpegCodec::encode(const QImage& image, int quality, QString* error) {
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        setError(error, PictureMessages::notAPicture());
        return {};
    }
    auto session = std::make_unique<EncodeSession>();
    EncodeSession* s = session.get(); // not changed after the setjmp below
    const bool grey = image.format() == QImage::Format_Grayscale8;
    if (grey) {
        s->source = image;
    } else if (image.hasAlphaChannel()) {
        s->source = QImage(image.size(), QImage::Format_RGB888);
        s->source.fill(Qt::white);
        QPainter painter(&s->source);
        painter.drawImage(0, 0, image);
    } else {
        s->source = image.convertToFormat(QImage::Format_RGB888);
    }
    if (s->source.isNull()) {
        setError(error, PictureMessages::tooLarge(image.width(), image.height()));
        return {};
    }
    s->dest.capacity = 64 * 1024;
    s->dest.buffer = static_cast<unsigned char*>(std::malloc(s->dest.capacity));
    if (!s->dest.buffer)
        return {};

    jpeg_compress_struct* cinfo = &s->cinfo;
    installErrorManager(reinterpret_cast<j_common_ptr>(cinfo), s->err);
    if (setjmp(s->err.jump)) {
        setError(error, PictureMessages::cannotEncode(QString::fromLatin1(s->err.lastMessage)));
        return {};
    }
    jpeg_create_compress(cinfo);
    s->created = true;
    s->dest.pub.init_destination = initDestination;
    s->dest.pub.empty_output_buffer = growDestination;
    s->dest.pub.term_destination = termDestination;
    cinfo->dest = &s->dest.pub;

    cinfo->image_width = JDIMENSION(s->source.width());
    cinfo->image_height = JDIMENSION(s->source.height());
    cinfo->input_components = grey ? 1 : 3;
    cinfo->in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, qBound(1, quality, 100), TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // libjpeg only reads the row; the cast drops the const its old interface lacks.
        JSAMPROW row = const_cast<JSAMPROW>(s->source.constScanLine(int(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return QByteArray(reinterpret_cast<const char*>(s->dest.buffer), qsizetype(s->dest.size));
}
