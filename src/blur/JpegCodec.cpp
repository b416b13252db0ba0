/*
 * Wraps the shared jpeg::Decoder and jpeg::Encoder behind the tool's RowReader and RowWriter, and
 * turns the codec's failure codes into messages without a file name. Reading goes through
 * openJpeg, whose JpegReader::open reads the header, refuses CMYK, records the size and depth and
 * starts decoding. readJpeg then allocates a Bitmap and pulls every row in one call. Writing goes
 * through jpegWriter, then write calls for the rows and a final finish; writeJpeg does all three
 * for a whole picture. Each failing step fills *problem and returns false or null.
 */
#include "blur/JpegCodec.h"

#include "jpeg/JpegCodec.h"

namespace zastrel {

namespace {

// Only TooLarge uses the size and only Damaged and None fall through to the codec's own message.
// For example, Damaged with "premature end" gives "chyba JPEG: premature end".
std::string problemOf(jpeg::Failure failure, const std::string& message, int width, int height) {
    switch (failure) {
    case jpeg::Failure::TooLarge:
        return "obrázek " + std::to_string(width) + " × " + std::to_string(height) +
               " bodů je příliš velký, nelze pro něj vyhradit paměť";
    case jpeg::Failure::UnsupportedColours:
        return "JPEG v barevném prostoru CMYK nebo YCCK nelze převést na bitmapu";
    case jpeg::Failure::WriteFailed:
        return "zápis selhal";
    case jpeg::Failure::None:
    case jpeg::Failure::Damaged:
        break;
    }
    return "chyba JPEG: " + message;
}

class JpegReader : public RowReader {
public:
    explicit JpegReader(long long maxPixels) : m_decoder(limitsFor(maxPixels)) {}

    bool open(std::FILE* file, std::string* problem) {
        if (!m_decoder.openFile(file))
            return failed(problem);
        // A CMYK picture is refused before decoding starts. The size is not part of that message,
        // so zeros are passed.
        if (m_decoder.colours() == jpeg::Colours::Cmyk) {
            *problem = problemOf(jpeg::Failure::UnsupportedColours, {}, 0, 0);
            return false;
        }
        const bool grey = m_decoder.colours() == jpeg::Colours::Grey;
        m_width = m_decoder.width();
        m_height = m_decoder.height();
        // Grey pictures decode to one byte per pixel; every other colour space decodes to three
        // bytes in blue, green, red order.
        m_bitsPerPixel = grey ? 8 : 24;
        // A progressive file is read whole here, within libjpeg's memory limit.
        return m_decoder.start(grey ? jpeg::Layout::Grey8 : jpeg::Layout::Bgr24) || failed(problem);
    }

    // Fills `count` rows, `stride` bytes apart from `first`. The buffer must hold them all.
    bool read(std::uint8_t* first, std::size_t stride, int count, std::string* problem) override {
        return m_decoder.readRows(first, stride, count) || failed(problem);
    }

private:
    // The decoder takes its limits when it is constructed, so they are built here for the
    // initializer list. Only maxPixels differs from the defaults.
    static jpeg::Limits limitsFor(long long maxPixels) {
        jpeg::Limits limits;
        limits.maxPixels = maxPixels;
        return limits;
    }

    // Always returns false, so a step can end as `step() || failed(problem)`. The size for a
    // TooLarge message comes from the decoder's header.
    bool failed(std::string* problem) const {
        *problem = problemOf(m_decoder.failure(), m_decoder.message(), m_decoder.width(), m_decoder.height());
        return false;
    }

    jpeg::Decoder m_decoder;
};

class JpegWriter : public RowWriter {
public:
    // Keeps the size for failure messages. A depth of 8 writes grey; any other value writes BGR
    // rows.
    bool open(std::FILE* file, int width, int height, int bitsPerPixel, int quality, std::string* problem) {
        m_width = width;
        m_height = height;
        return (m_encoder.openFile(file) &&
                m_encoder.start(width, height, bitsPerPixel == 8 ? jpeg::Layout::Grey8 : jpeg::Layout::Bgr24,
                                quality)) ||
               failed(problem);
    }

    bool write(const std::uint8_t* first, std::size_t stride, int count, std::string* problem) override {
        return m_encoder.writeRows(first, stride, count) || failed(problem);
    }

    // Must follow the last row. A writer dropped without it does not complete the file.
    bool finish(std::string* problem) override { return m_encoder.finish() || failed(problem); }

private:
    bool failed(std::string* problem) const {
        *problem = problemOf(m_encoder.failure(), m_encoder.message(), m_width, m_height);
        return false;
    }

    jpeg::Encoder m_encoder;
    int m_width = 0;
    int m_height = 0;
};

} // namespace

// `reader` changes only on success; on failure the half-opened reader is destroyed here.
bool openJpeg(std::FILE* file, long long maxPixels, std::unique_ptr<RowReader>& reader,
              std::string* problem) {
    auto jpegReader = std::make_unique<JpegReader>(maxPixels);
    if (!jpegReader->open(file, problem))
        return false;
    reader = std::move(jpegReader);
    return true;
}

bool readJpeg(std::FILE* file, long long maxPixels, Bitmap& bitmap, std::string* problem) {
    std::unique_ptr<RowReader> reader;
    if (!openJpeg(file, maxPixels, reader, problem))
        return false;
    // An allocation failure is reported like the codec's own TooLarge, with the picture's size.
    if (!bitmap.allocate(reader->width(), reader->height(), reader->bitsPerPixel())) {
        *problem = problemOf(jpeg::Failure::TooLarge, {}, reader->width(), reader->height());
        return false;
    }
    if (!reader->read(bitmap.pixels(), bitmap.bytesPerLine(), reader->height(), problem)) {
        // A read failure empties the bitmap, so no half-decoded picture reaches the caller.
        bitmap = Bitmap();
        return false;
    }
    return true;
}

std::unique_ptr<RowWriter> jpegWriter(std::FILE* file, int width, int height, int bitsPerPixel, int quality,
                                      std::string* problem) {
    // A zero or negative size is refused before any encoder is made.
    if (width <= 0 || height <= 0) {
        *problem = "není co uložit";
        return nullptr;
    }
    auto writer = std::make_unique<JpegWriter>();
    if (!writer->open(file, width, height, bitsPerPixel, quality, problem))
        return nullptr;
    return writer;
}

bool writeJpeg(const BitmapView& picture, std::FILE* file, int quality, std::string* problem) {
    if (picture.pixels == nullptr) {
        *problem = "není co uložit";
        return false;
    }
    const std::unique_ptr<RowWriter> writer =
        jpegWriter(file, picture.width, picture.height, picture.bitsPerPixel, quality, problem);
    // Evaluation stops at the first failing step. The writer is destroyed on return whether or not
    // finish ran.
    return writer && writer->write(picture.pixels, picture.bytesPerLine, picture.height, problem) &&
           writer->finish(problem);
}

} // namespace zastrel
