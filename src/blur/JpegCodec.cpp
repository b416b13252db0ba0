#include "blur/JpegCodec.h"

#include <QIODevice>
#include <csetjmp>
#include <memory>

#include <cstdio> // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

namespace zastrel {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

// libjpeg reports a fatal error by calling error_exit, which must not return; it jumps back to
// the setjmp in the function that called libjpeg, with the message kept for the user.
struct ErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    JDIMENSION declaredWidth;
    JDIMENSION declaredHeight;
};

void jumpBack(j_common_ptr info) {
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    info->err->format_message(info, handler->message);
    std::longjmp(handler->jump, 1);
}

void stayQuiet(j_common_ptr) {}

void installErrorHandler(ErrorHandler& handler) {
    jpeg_std_error(&handler.manager);
    handler.manager.error_exit = jumpBack;
    handler.manager.output_message = stayQuiet;
    handler.message[0] = '\0';
}

struct Source {
    jpeg_source_mgr manager;
    QIODevice* device;
    JOCTET buffer[kBufferSize];
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
    auto* source = reinterpret_cast<Source*>(info->src);
    const qint64 got = source->device->read(reinterpret_cast<char*>(source->buffer), kBufferSize);
    // The end of the file before the end of the picture: an incomplete file is refused rather than
    // padded with grey the way libjpeg would do it.
    if (got <= 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<Source*>(info->src);
    while (count > long(source->manager.bytes_in_buffer)) {
        count -= long(source->manager.bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        source->manager.next_input_byte += count;
        source->manager.bytes_in_buffer -= size_t(count);
    }
}

void termSource(j_decompress_ptr) {}

struct Destination {
    jpeg_destination_mgr manager;
    QIODevice* device;
    JOCTET buffer[kBufferSize];
};

void initDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kBufferSize;
}

boolean emptyOutput(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    if (destination->device->write(reinterpret_cast<const char*>(destination->buffer), kBufferSize) !=
        qint64(kBufferSize))
        ERREXIT(info, JERR_FILE_WRITE);
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    const qint64 pending = qint64(kBufferSize - destination->manager.free_in_buffer);
    if (destination->device->write(reinterpret_cast<const char*>(destination->buffer), pending) != pending)
        ERREXIT(info, JERR_FILE_WRITE);
}

// Everything between setjmp and a possible longjmp works on plain data and on objects owned by
// the caller, so the jump skips no destructor.
enum class Decoding { Done, Failed, UnsupportedColours, TooLarge };

Decoding decode(QIODevice& device, QImage& picture, ErrorHandler& handler, Source& source) {
    jpeg_decompress_struct info;
    info.err = &handler.manager;
    if (setjmp(handler.jump)) {
        jpeg_destroy_decompress(&info);
        return Decoding::Failed;
    }
    jpeg_create_decompress(&info);
    source.device = &device;
    source.manager.init_source = initSource;
    source.manager.fill_input_buffer = fillInput;
    source.manager.skip_input_data = skipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = termSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info.src = &source.manager;

    jpeg_read_header(&info, TRUE);
    QImage::Format format;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        format = QImage::Format_Grayscale8;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        info.out_color_space = JCS_EXT_BGR;
        format = QImage::Format_BGR888;
        break;
    default:
        jpeg_destroy_decompress(&info);
        return Decoding::UnsupportedColours;
    }
    jpeg_start_decompress(&info);
    handler.declaredWidth = info.output_width;
    handler.declaredHeight = info.output_height;
    picture = QImage(int(info.output_width), int(info.output_height), format);
    if (picture.isNull()) {
        jpeg_destroy_decompress(&info);
        return Decoding::TooLarge;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // The rest of the file (normally just the end marker) is not needed.
    jpeg_destroy_decompress(&info);
    return Decoding::Done;
}

bool encode(const QImage& picture, QIODevice& device, int quality, ErrorHandler& handler,
            Destination& destination) {
    jpeg_compress_struct info;
    info.err = &handler.manager;
    if (setjmp(handler.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.device = &device;
    destination.manager.init_destination = initDestination;
    destination.manager.empty_output_buffer = emptyOutput;
    destination.manager.term_destination = termDestination;
    info.dest = &destination.manager;

    info.image_width = JDIMENSION(picture.width());
    info.image_height = JDIMENSION(picture.height());
    const bool grey = picture.format() == QImage::Format_Grayscale8;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

QImage readJpeg(QIODevice& device, QString* error) {
    ErrorHandler handler;
    installErrorHandler(handler);
    auto source = std::make_unique<Source>();
    QImage picture;
    switch (decode(device, picture, handler, *source)) {
    case Decoding::Done:
        return picture;
    case Decoding::UnsupportedColours:
        *error = QStringLiteral("JPEG v barevném prostoru CMYK nebo YCCK nelze převést na bitmapu");
        break;
    case Decoding::TooLarge:
        *error = QStringLiteral("obrázek %1 × %2 bodů je příliš velký, nelze pro něj vyhradit paměť")
                     .arg(handler.declaredWidth)
                     .arg(handler.declaredHeight);
        break;
    case Decoding::Failed:
        *error = QStringLiteral("chyba JPEG: %1").arg(QString::fromLocal8Bit(handler.message));
        break;
    }
    return {};
}

bool writeJpeg(const QImage& picture, QIODevice& device, int quality, QString* error) {
    if (picture.isNull()) {
        *error = QStringLiteral("není co uložit");
        return false;
    }
    const QImage* source = &picture;
    QImage converted;
    if (picture.format() != QImage::Format_BGR888 && picture.format() != QImage::Format_Grayscale8) {
        converted = picture.convertToFormat(QImage::Format_BGR888);
        if (converted.isNull()) {
            *error = QStringLiteral("nedostatek paměti");
            return false;
        }
        source = &converted;
    }
    ErrorHandler handler;
    installErrorHandler(handler);
    auto destination = std::make_unique<Destination>();
    if (encode(*source, device, quality, handler, *destination))
        return true;
    *error = handler.manager.msg_code == JERR_FILE_WRITE && !device.errorString().isEmpty()
                 ? device.errorString()
                 : QStringLiteral("chyba JPEG: %1").arg(QString::fromLocal8Bit(handler.message));
    return false;
}

} // namespace zastrel
