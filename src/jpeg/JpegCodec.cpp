/*
 * Wraps libjpeg's decompressor and compressor in Decoder and Encoder. Each owns a heap-held
 * Session holding libjpeg's struct plus its own error, source, destination and progress managers,
 * whose C callbacks get back to their data by casting the manager pointer. Every libjpeg call runs
 * inside guarded(), so an error_exit longjmps back there and leaves a Failure and a text that
 * disable the session for good. A Decoder is used as openMemory or openFile (which reads and
 * checks the header), then start, then readRows. An Encoder is used as openFile or openMemory,
 * then start, writeRows for every row, finish, and then data and size for memory output. A call
 * out of order does not reach libjpeg: it marks the session failed.
 */
#include "jpeg/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>

// jpeglib.h expects size_t and FILE to be declared first.
#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return. Ours jumps back to
// the setjmp in guarded(), which every call into libjpeg goes through. Between that setjmp and a
// jump only guarded()'s own frame, the small lambda it runs (plain pointers and integers, nothing
// with a destructor) and libjpeg's C frames live, so the jump skips no destructor; everything
// else sits in the heap-held session, which is marked failed and only destroyed afterwards.

namespace jpeg {

namespace {

// Used both as the chunk read from an input file and as the first size of the output buffer.
constexpr std::size_t kBufferSize = 64 * 1024;
// Rows handed to libjpeg per call.
constexpr int kRowsPerCall = 16;

// One per session. libjpeg keeps only the pointer to `manager`, so errorsOf casts it back to reach
// the jump target, the Failure and the message.
struct ErrorState {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    Failure failure;
    char message[JMSG_LENGTH_MAX];
};

ErrorState& errorsOf(j_common_ptr info) {
    return *reinterpret_cast<ErrorState*>(info->err);
}

// For refusals decided here rather than by libjpeg: it stores a fixed text instead of libjpeg's
// formatted message, then jumps back like onErrorExit.
[[noreturn]] void failWith(j_common_ptr info, Failure failure, const char* message) {
    ErrorState& errors = errorsOf(info);
    errors.failure = failure;
    std::snprintf(errors.message, sizeof errors.message, "%s", message);
    std::longjmp(errors.jump, 1);
}

[[noreturn]] void onErrorExit(j_common_ptr info) {
    ErrorState& errors = errorsOf(info);
    // Sorts libjpeg's message code into the caller's Failure kinds. Any code not listed counts as
    // damaged data.
    switch (info->err->msg_code) {
    case JERR_FILE_WRITE:
        errors.failure = Failure::WriteFailed;
        break;
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE: // more working memory than the limit allows
        errors.failure = Failure::TooLarge;
        break;
    case JERR_CONVERSION_NOTIMPL:
        errors.failure = Failure::UnsupportedColours;
        break;
    default:
        errors.failure = Failure::Damaged;
        break;
    }
    // Writes libjpeg's text for the current code into `message`, which has room for
    // JMSG_LENGTH_MAX characters.
    info->err->format_message(info, errors.message);
    std::longjmp(errors.jump, 1);
}

// Warnings (level -1) and trace messages print nothing. Running out of data is a warning to
// libjpeg, which would fill the rest of the picture with grey (so a few bytes declaring 65000 x
// 65000 pixels would decode into gigabytes of grey): here it is an error.
void onMessage(j_common_ptr info, int level) {
    // Level 0 and above are trace messages. Only level -1 is a warning.
    if (level >= 0)
        return;
    // error_exit is onErrorExit and never returns, so these two warnings end the session as
    // Damaged.
    if (info->err->msg_code == JWRN_JPEG_EOF || info->err->msg_code == JWRN_HIT_MARKER)
        info->err->error_exit(info);
    // Other warnings are only counted, as libjpeg's own handler does, and decoding goes on.
    info->err->num_warnings++;
}

void stayQuiet(j_common_ptr) {}

// Must run before jpeg_create_*, which needs `err` in place. The constructors install it and point
// `info.err` at it before any open.
void installErrorState(ErrorState& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = onErrorExit;
    errors.manager.emit_message = onMessage;
    errors.manager.output_message = stayQuiet;
    errors.failure = Failure::None;
    errors.message[0] = '\0';
}

// Runs `call` (libjpeg calls only) under its own setjmp. False when libjpeg failed, now or
// before: a session that failed once is not touched again.
template <class Call> bool guarded(ErrorState& errors, std::string& message, Call&& call) {
    // A session that is already failed, whether by libjpeg or by a refuse() call, returns false
    // here. The message it already holds stays as it is.
    if (errors.failure != Failure::None)
        return false;
    // setjmp returns nonzero only when onErrorExit or failWith jumps back, with `failure` and the
    // text already filled in.
    if (setjmp(errors.jump) != 0) {
        message = errors.message;
        return false;
    }
    call();
    return true;
}

// Marks the session failed without touching libjpeg. Because of that, the next guarded() call
// returns false, and readRows, writeRows and finish rely on this to report the refusal.
void refuse(ErrorState& errors, std::string& message, Failure failure, std::string text) {
    errors.failure = failure;
    message = std::move(text);
}

// Input from memory or from a file. At the end of the input the picture is refused rather than
// completed with grey the way libjpeg's own readers do it.
struct Source {
    jpeg_source_mgr manager; // first: libjpeg hands back a pointer to it
    // Null for memory input, whose whole data is already in the manager, so any request for more
    // means the data has ended.
    std::FILE* file;
    JOCTET* buffer;
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
    auto* source = reinterpret_cast<Source*>(info->src);
    // With memory input, or with a file at its end, this reads nothing, and ERREXIT jumps away as
    // a Damaged failure.
    const std::size_t got = source->file ? std::fread(source->buffer, 1, kBufferSize, source->file) : 0;
    if (got == 0)
        ERREXIT(info, JERR_INPUT_EOF);
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = got;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<Source*>(info->src);
    // Refills until the skip fits in the buffer. For example, with 100 bytes buffered and a skip
    // of 150, the 100 are dropped, one refill follows, and then 50 bytes are skipped. Input that
    // ends during a skip fails inside fillInput.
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

struct Progress {
    jpeg_progress_mgr manager; // first: libjpeg hands back a pointer to it
    int maxScans;
};

// Only decoders install it. Compression passes are ignored.
void onProgress(j_common_ptr info) {
    if (!info->is_decompressor)
        return;
    const auto* progress = reinterpret_cast<const Progress*>(info->progress);
    // Scans are numbered from 1, so with the default limit of 1000 the 1001st scan ends decoding
    // as Damaged.
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > progress->maxScans)
        failWith(info, Failure::Damaged, "too many scans");
}

// Output into a file, or into a buffer that grows.
struct Destination {
    jpeg_destination_mgr manager; // first: libjpeg hands back a pointer to it
    std::FILE* file;
    JOCTET* buffer;
    // The bytes allocated for `buffer`. In memory mode it doubles whenever the buffer fills.
    std::size_t capacity;
    std::size_t size; // of a finished buffer
};

// Points libjpeg at the whole buffer. It runs when compression starts and again after each flush
// to a file.
void initDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    destination->manager.next_output_byte = destination->buffer;
    destination->manager.free_in_buffer = destination->capacity;
}

// Called only when the whole buffer is full.
boolean emptyOutput(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    if (destination->file) {
        if (std::fwrite(destination->buffer, 1, destination->capacity, destination->file) !=
            destination->capacity)
            ERREXIT(info, JERR_FILE_WRITE);
        initDestination(info);
        return TRUE;
    }
    // The buffer is full, so every byte in it is used. For example, 65536 used bytes become a
    // 131072-byte buffer with writing resumed at offset 65536 and 65536 bytes free.
    const std::size_t used = destination->capacity;
    auto* grown = static_cast<JOCTET*>(std::realloc(destination->buffer, used * 2));
    if (grown == nullptr)
        ERREXIT1(info, JERR_OUT_OF_MEMORY, 10);
    destination->buffer = grown;
    destination->capacity = used * 2;
    // realloc may move the block, so the write position is rebuilt from the new address.
    destination->manager.next_output_byte = grown + used;
    destination->manager.free_in_buffer = destination->capacity - used;
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* destination = reinterpret_cast<Destination*>(info->dest);
    // For example, a 131072-byte buffer with 1000 bytes free holds 130072 bytes of output.
    const std::size_t used = destination->capacity - destination->manager.free_in_buffer;
    if (destination->file) {
        if (std::fwrite(destination->buffer, 1, used, destination->file) != used)
            ERREXIT(info, JERR_FILE_WRITE);
    }
    destination->size = used;
}

J_COLOR_SPACE libjpegSpace(Layout layout) {
    switch (layout) {
    case Layout::Grey8:
        return JCS_GRAYSCALE;
    case Layout::Bgr24:
        return JCS_EXT_BGR;
    case Layout::Rgb24:
        return JCS_EXT_RGB;
    case Layout::Bgra32:
        return JCS_EXT_BGRA; // libjpeg fills the alpha byte with 255
    case Layout::Argb32:
        return JCS_EXT_ARGB;
    case Layout::Cmyk32:
        return JCS_CMYK;
    }
    // Reached only for a value outside the enum.
    return JCS_UNKNOWN;
}

} // namespace

int bytesPerPixel(Layout layout) {
    switch (layout) {
    case Layout::Grey8:
        return 1;
    case Layout::Bgr24:
    case Layout::Rgb24:
        return 3;
    case Layout::Bgra32:
    case Layout::Argb32:
    case Layout::Cmyk32:
        return 4;
    }
    // Reached only for a value outside the enum.
    return 0;
}

// ---- Decoder ----

struct Decoder::Session {
    jpeg_decompress_struct info{};
    ErrorState errors{};
    Progress progress{};
    Source source{};
    std::unique_ptr<JOCTET[]> buffer;
    Limits limits;
    bool created = false;
    bool headerRead = false;
    bool started = false;
    std::string message;

    // `created` becomes true right after jpeg_create_decompress, so a session that failed while
    // reading its header is still destroyed.
    ~Session() {
        if (created)
            jpeg_destroy_decompress(&info);
    }

    bool failure() const { return errors.failure != Failure::None; }

    // Opening twice is refused without touching libjpeg. The caller has to set up the source
    // manager's input fields before calling this.
    bool open() {
        if (created) {
            refuse(errors, message, Failure::Damaged, "the decoder is already open");
            return false;
        }
        Session* self = this;
        return guarded(errors, message,
                       [self] {
                           jpeg_create_decompress(&self->info);
                           self->created = true;
                           // `mem` exists only after jpeg_create_decompress, so the memory limit
                           // can be set only here.
                           self->info.mem->max_memory_to_use = self->limits.maxLibjpegMemory;
                           self->progress.manager.progress_monitor = onProgress;
                           self->progress.maxScans = self->limits.maxScans;
                           self->info.progress = &self->progress.manager;
                           self->source.manager.init_source = initSource;
                           self->source.manager.fill_input_buffer = fillInput;
                           self->source.manager.skip_input_data = skipInput;
                           self->source.manager.resync_to_restart = jpeg_resync_to_restart;
                           self->source.manager.term_source = termSource;
                           self->info.src = &self->source.manager;
                           // TRUE makes libjpeg reject a stream that holds only tables and no
                           // picture.
                           jpeg_read_header(&self->info, TRUE);
                       }) &&
               checkHeader();
    }

    // Runs only when the header was read without error, because of the && in open().
    bool checkHeader() {
        // Set before the limit check, so width() and height() still report the size of a refused
        // picture.
        headerRead = true;
        // Computed in 64 bits because the product can exceed the int range: 65500 x 65500 is about
        // 4.29e9. For example, with maxPixels set to 1000000, a 2000 x 1000 header gives 2000000
        // and is refused as TooLarge.
        const std::int64_t pixels = std::int64_t(info.image_width) * std::int64_t(info.image_height);
        if (pixels > limits.maxPixels) {
            refuse(errors, message, Failure::TooLarge,
                   std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                       " pixels are more than " + std::to_string(limits.maxPixels));
            return false;
        }
        return true;
    }
};

Decoder::Decoder(const Limits& limits) : m_session(std::make_unique<Session>()) {
    installErrorState(m_session->errors);
    m_session->info.err = &m_session->errors.manager;
    m_session->limits = limits;
}

Decoder::~Decoder() = default;

bool Decoder::openMemory(const void* data, std::size_t size) {
    Session& s = *m_session;
    s.source.file = nullptr;
    // No copy is made: libjpeg reads straight from the caller's bytes.
    s.source.manager.next_input_byte = static_cast<const JOCTET*>(data);
    s.source.manager.bytes_in_buffer = size;
    return s.open();
}

bool Decoder::openFile(std::FILE* file) {
    Session& s = *m_session;
    s.buffer.reset(new JOCTET[kBufferSize]);
    s.source.file = file;
    s.source.buffer = s.buffer.get();
    // The source starts empty, so libjpeg's first read calls fillInput.
    s.source.manager.next_input_byte = nullptr;
    s.source.manager.bytes_in_buffer = 0;
    return s.open();
}

int Decoder::width() const {
    return m_session->headerRead ? int(m_session->info.image_width) : 0;
}

int Decoder::height() const {
    return m_session->headerRead ? int(m_session->info.image_height) : 0;
}

Colours Decoder::colours() const {
    switch (m_session->info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        return Colours::Grey;
    case JCS_YCbCr:
    case JCS_RGB:
        return Colours::Colour;
    // Any other space is reported as Cmyk, including YCCK.
    default:
        return Colours::Cmyk;
    }
}

bool Decoder::adobeCmyk() const {
    return m_session->info.saw_Adobe_marker;
}

bool Decoder::start(Layout layout) {
    Session& s = *m_session;
    // One message covers all three cases: a failed session keeps its own message, and a missing
    // header or a second start is refused.
    if (s.failure() || !s.headerRead || s.started) {
        if (!s.failure())
            refuse(s.errors, s.message, Failure::Damaged, "the decoder has no header to start from");
        return false;
    }
    s.started = true;
    j_decompress_ptr info = &s.info;
    info->out_color_space = libjpegSpace(layout);
    // libjpeg converts colour to grey, grey to colour and YCCK to CMYK; what it cannot convert
    // it refuses here (CMYK to anything but CMYK, for example).
    return guarded(s.errors, s.message, [info] { jpeg_start_decompress(info); });
}

bool Decoder::readRows(std::uint8_t* first, std::size_t stride, int count) {
    Session& s = *m_session;
    // The count has to fit in the rows that remain. For example, with output_height 100 and
    // output_scanline 90, a count of 11 is refused.
    if (!s.failure() &&
        (!s.started || count < 0 || count > int(s.info.output_height - s.info.output_scanline)))
        refuse(s.errors, s.message, Failure::Damaged, "rows asked for beyond the picture");
    j_decompress_ptr info = &s.info;
    return guarded(s.errors, s.message, [info, first, stride, count] {
        JSAMPROW rows[kRowsPerCall];
        // Rows go in batches of at most kRowsPerCall, so a count of 40 is asked for as 16, 16 and
        // 8. jpeg_read_scanlines may return fewer rows than asked, and the loop asks again from
        // there.
        for (int done = 0; done < count;) {
            const int asked = std::min(kRowsPerCall, count - done);
            for (int i = 0; i < asked; ++i)
                rows[i] = first + std::size_t(done + i) * stride;
            done += int(jpeg_read_scanlines(info, rows, JDIMENSION(asked)));
        }
    });
}

// output_scanline counts the rows libjpeg has handed out so far.
int Decoder::rowsRead() const {
    return m_session->started ? int(m_session->info.output_scanline) : 0;
}

Failure Decoder::failure() const {
    return m_session->errors.failure;
}

const std::string& Decoder::message() const {
    return m_session->message;
}

// ---- Encoder ----

struct Encoder::Session {
    jpeg_compress_struct info{};
    ErrorState errors{};
    Destination destination{};
    bool created = false;
    bool started = false;
    bool finished = false;
    std::string message;

    ~Session() {
        if (created)
            jpeg_destroy_compress(&info);
        // free on a null pointer does nothing, so this is fine even when open() was never called
        // or its allocation failed.
        std::free(destination.buffer);
    }

    bool failure() const { return errors.failure != Failure::None; }

    // A null `file` selects memory output, which fills the buffer that data() later returns.
    bool open(std::FILE* file) {
        if (created) {
            refuse(errors, message, Failure::Damaged, "the encoder is already open");
            return false;
        }
        destination.file = file;
        destination.capacity = kBufferSize;
        destination.buffer = static_cast<JOCTET*>(std::malloc(kBufferSize));
        if (destination.buffer == nullptr) {
            refuse(errors, message, Failure::TooLarge, "no memory for the output buffer");
            return false;
        }
        Session* self = this;
        return guarded(errors, message, [self] {
            jpeg_create_compress(&self->info);
            self->created = true;
            self->destination.manager.init_destination = initDestination;
            self->destination.manager.empty_output_buffer = emptyOutput;
            self->destination.manager.term_destination = termDestination;
            self->info.dest = &self->destination.manager;
        });
    }
};

Encoder::Encoder() : m_session(std::make_unique<Session>()) {
    installErrorState(m_session->errors);
    m_session->info.err = &m_session->errors.manager;
}

Encoder::~Encoder() = default;

bool Encoder::openFile(std::FILE* file) {
    return m_session->open(file);
}

bool Encoder::openMemory() {
    return m_session->open(nullptr);
}

bool Encoder::start(int width, int height, Layout layout, int quality) {
    Session& s = *m_session;
    if (s.failure())
        return false;
    if (!s.created || s.started) {
        refuse(s.errors, s.message, Failure::Damaged, "the encoder is not open or already started");
        return false;
    }
    if (width <= 0 || height <= 0) {
        refuse(s.errors, s.message, Failure::Damaged, "the picture has no pixels");
        return false;
    }
    if (layout != Layout::Grey8 && layout != Layout::Bgr24 && layout != Layout::Rgb24) {
        refuse(s.errors, s.message, Failure::UnsupportedColours,
               "only grey and 24-bit colour rows are encoded");
        return false;
    }
    s.started = true;
    j_compress_ptr info = &s.info;
    info->image_width = JDIMENSION(width);
    info->image_height = JDIMENSION(height);
    // Only Grey8, Bgr24 and Rgb24 get this far, so there is 1 component or 3.
    info->input_components = bytesPerPixel(layout);
    info->in_color_space = libjpegSpace(layout);
    // Out-of-range values are pulled to the nearest end: 0 becomes 1 and 150 becomes 100.
    const int clamped = std::clamp(quality, 1, 100);
    return guarded(s.errors, s.message, [info, clamped] {
        // jpeg_set_defaults reads in_color_space, which is why it was set above. jpeg_set_quality
        // afterwards replaces the default tables, and TRUE keeps them within baseline limits.
        jpeg_set_defaults(info);
        jpeg_set_quality(info, clamped, TRUE);
        jpeg_start_compress(info, TRUE);
    });
}

bool Encoder::writeRows(const std::uint8_t* first, std::size_t stride, int count) {
    Session& s = *m_session;
    // The same bound as readRows, checked against next_scanline, the count of rows already
    // written.
    if (!s.failure() &&
        (!s.started || s.finished || count < 0 || count > int(s.info.image_height - s.info.next_scanline)))
        refuse(s.errors, s.message, Failure::Damaged, "rows given beyond the picture");
    j_compress_ptr info = &s.info;
    return guarded(s.errors, s.message, [info, first, stride, count] {
        JSAMPROW rows[kRowsPerCall];
        for (int done = 0; done < count;) {
            const int given = std::min(kRowsPerCall, count - done);
            // libjpeg only reads the rows; the cast drops the const its old interface lacks.
            for (int i = 0; i < given; ++i)
                rows[i] = const_cast<JSAMPROW>(first + std::size_t(done + i) * stride);
            done += int(jpeg_write_scanlines(info, rows, JDIMENSION(given)));
        }
    });
}

bool Encoder::finish() {
    Session& s = *m_session;
    // Refuses to finish before every row of the declared height has been written.
    if (!s.failure() && (!s.started || s.finished || s.info.next_scanline < s.info.image_height))
        refuse(s.errors, s.message, Failure::Damaged, "the picture is not complete");
    j_compress_ptr info = &s.info;
    if (!guarded(s.errors, s.message, [info] { jpeg_finish_compress(info); }))
        return false;
    // Set only after jpeg_finish_compress succeeds, which is when termDestination has recorded
    // `size`.
    s.finished = true;
    return true;
}

// Null in file mode, where the bytes have already gone to the file.
const std::uint8_t* Encoder::data() const {
    return m_session->finished && !m_session->destination.file ? m_session->destination.buffer : nullptr;
}

std::size_t Encoder::size() const {
    return m_session->finished ? m_session->destination.size : 0;
}

Failure Encoder::failure() const {
    return m_session->errors.failure;
}

const std::string& Encoder::message() const {
    return m_session->message;
}

} // namespace jpeg
