#include "blur/JpegCodec.h"

#include <csetjmp>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace zastrel {

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

// libjpeg reports a fatal error through error_exit, which must not return: it jumps back to the
// setjmp of the function that called libjpeg, keeping the message for the user.
struct ErrorHandler {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    auto* handler = reinterpret_cast<ErrorHandler*>(info->err);
    info->err->format_message(info, handler->message);
    std::longjmp(handler->jump, 1);
}

void stayQuiet(j_common_ptr) {}

// Missing picture data is only a warning to libjpeg, which fills the rest with grey (so a few
// bytes declaring 65000 x 65000 pixels would decode into gigabytes of grey): here it is an error.
void refuseMissingData(j_common_ptr info, int level) {
    if (level < 0 && (info->err->msg_code == JWRN_HIT_MARKER || info->err->msg_code == JWRN_JPEG_EOF))
        info->err->error_exit(info);
}

void installErrorHandler(ErrorHandler& handler) {
    jpeg_std_error(&handler.manager);
    handler.manager.error_exit = jumpBack;
    handler.manager.emit_message = refuseMissingData;
    handler.manager.output_message = stayQuiet;
    handler.message[0] = '\0';
}

struct Source {
    jpeg_source_mgr manager;
    std::FILE* file;
    JOCTET buffer[kBufferSize];
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
    auto* source = reinterpret_cast<Source*>(info->src);
    const std::size_t got = std::fread(source->buffer, 1, kBufferSize, source->file);
    // The end of the file before the end of the picture: the file is refused rather than padded
    // with grey the way libjpeg's own reader does it.
    if (got == 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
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
        source->manager.bytes_in_buffer -= std::size_t(count);
    }
}

void termSource(j_decompress_ptr) {}

struct Destination {
    jpeg_destination_mgr manager;
    std::FILE* file;
    JOCTET buffer[kBufferSize];
};

void initDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = kBufferSize;
}

boolean emptyOutput(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    if (std::fwrite(destination->buffer, 1, kBufferSize, destination->file) != kBufferSize)
        ERREXIT(info, JERR_FILE_WRITE);
    initDestination(info);
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    const std::size_t pending = kBufferSize - destination->manager.free_in_buffer;
    if (std::fwrite(destination->buffer, 1, pending, destination->file) != pending)
        ERREXIT(info, JERR_FILE_WRITE);
}

enum class Decoding { Done, Failed, UnsupportedColours, TooLarge };

// Between setjmp and a possible longjmp only plain data and objects owned by the caller are
// touched, so the jump skips no destructor.
Decoding decode(std::FILE* file, Bitmap& bitmap, ErrorHandler& handler, Source& source) {
    jpeg_decompress_struct info;
    info.err = &handler.manager;
    if (setjmp(handler.jump)) {
        jpeg_destroy_decompress(&info);
        bitmap = Bitmap();
        return Decoding::Failed;
    }
    jpeg_create_decompress(&info);
    source.file = file;
    source.manager.init_source = initSource;
    source.manager.fill_input_buffer = fillInput;
    source.manager.skip_input_data = skipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = termSource;
    source.manager.bytes_in_buffer = 0;
    source.manager.next_input_byte = nullptr;
    info.src = &source.manager;

    jpeg_read_header(&info, TRUE);
    int bitsPerPixel = 24;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        info.out_color_space = JCS_GRAYSCALE;
        bitsPerPixel = 8;
        break;
    case JCS_YCbCr:
    case JCS_RGB:
        info.out_color_space = JCS_EXT_BGR;
        break;
    default:
        jpeg_destroy_decompress(&info);
        return Decoding::UnsupportedColours;
    }
    jpeg_start_decompress(&info);
    if (!bitmap.allocate(info.output_width, info.output_height, bitsPerPixel)) {
        std::snprintf(handler.message, sizeof handler.message, "%u × %u", info.output_width,
                      info.output_height);
        jpeg_destroy_decompress(&info);
        return Decoding::TooLarge;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = bitmap.row(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // What follows the last row (normally just the end marker) is not needed.
    jpeg_destroy_decompress(&info);
    return Decoding::Done;
}

bool encode(const BitmapView& picture, std::FILE* file, int quality, ErrorHandler& handler,
            Destination& destination) {
    jpeg_compress_struct info;
    info.err = &handler.manager;
    if (setjmp(handler.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.file = file;
    destination.manager.init_destination = initDestination;
    destination.manager.empty_output_buffer = emptyOutput;
    destination.manager.term_destination = termDestination;
    info.dest = &destination.manager;

    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    const bool grey = picture.bitsPerPixel == 8;
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(picture.row(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool readJpeg(std::FILE* file, Bitmap& bitmap, std::string* problem) {
    ErrorHandler handler;
    installErrorHandler(handler);
    auto source = std::make_unique<Source>();
    switch (decode(file, bitmap, handler, *source)) {
    case Decoding::Done:
        return true;
    case Decoding::UnsupportedColours:
        *problem = "JPEG v barevném prostoru CMYK nebo YCCK nelze převést na bitmapu";
        break;
    case Decoding::TooLarge:
        *problem =
            std::string("obrázek ") + handler.message + " bodů je příliš velký, nelze pro něj vyhradit paměť";
        break;
    case Decoding::Failed:
        *problem = std::string("chyba JPEG: ") + handler.message;
        break;
    }
    return false;
}

bool writeJpeg(const BitmapView& picture, std::FILE* file, int quality, std::string* problem) {
    if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) {
        *problem = "není co uložit";
        return false;
    }
    ErrorHandler handler;
    installErrorHandler(handler);
    auto destination = std::make_unique<Destination>();
    if (encode(picture, file, quality, handler, *destination))
        return true;
    *problem = handler.manager.msg_code == JERR_FILE_WRITE ? std::string("zápis selhal")
                                                           : std::string("chyba JPEG: ") + handler.message;
    return false;
}

} // namespace zastrel
