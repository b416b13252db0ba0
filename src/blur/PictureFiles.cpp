/*
 * Opens pictures by their first bytes and saves them without ever leaving a half-written file at
 * the target path. openPicture checks for a regular file and reads the first bytes. It then hands
 * the open FILE to the bitmap or JPEG reader and keeps it in PictureInput beside that reader;
 * loadPicture then reads all rows into a Bitmap. Saving goes through writeFileCompletely: the
 * picture goes into a ReplacingFile temporary, which is renamed over the target only when writing,
 * flushing and closing all succeed. exchangeFormatFor picks a format from the last four characters
 * of the file name.
 */
#include "blur/PictureFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "blur/BitmapCodec.h"
#include "blur/JpegCodec.h"

namespace zastrel {

namespace {

std::string quoted(const std::string& path) {
    return "„" + path + "“";
}

// Must run directly after the failing call, before anything else can change errno.
std::string systemError() {
    return std::strerror(errno);
}

using File = std::unique_ptr<std::FILE, FileCloser>;

// A new file that takes the place of `path` only on commit(); until then it is a temporary file
// in the same folder, removed again if the writing fails.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path) : m_path(std::move(path)) {}
    ~ReplacingFile() {
        if (m_file)
            abandon();
    }

    // mkstemp replaces the XXXXXX in m_temporary in place. The temporary sits next to the target,
    // so the later rename stays on one file system.
    bool open(std::string* problem) {
        m_temporary = m_path + ".XXXXXX";
        const int descriptor = mkstemp(m_temporary.data());
        if (descriptor < 0) {
            *problem = systemError();
            return false;
        }
        m_file.reset(fdopen(descriptor, "wb"));
        // If fdopen fails, m_file owns nothing, so the descriptor is closed and the temporary
        // removed here.
        if (!m_file) {
            *problem = systemError();
            ::close(descriptor);
            unlink(m_temporary.c_str());
            return false;
        }
        return true;
    }
    std::FILE* file() const { return m_file.get(); }

    bool commit(std::string* problem) {
        // The new file gets the old one's permissions, or the usual ones of a new file.
        struct stat existing {};
        mode_t mode;
        // Only the permission bits of an existing target are kept. Without a target, umask is read
        // by setting it and putting it back; mask 022 gives mode 0644.
        if (stat(m_path.c_str(), &existing) == 0) {
            mode = existing.st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        const bool flushed = std::fflush(m_file.get()) == 0 && !std::ferror(m_file.get());
        // errno is saved before fchmod and fclose can overwrite it.
        const int flushError = errno;
        fchmod(fileno(m_file.get()), mode);
        // release() hands the stream to fclose, so the smart pointer does not close it a second
        // time. The destructor then skips abandon.
        const bool closed = std::fclose(m_file.release()) == 0;
        if (!flushed || !closed) {
            *problem = std::strerror(flushed ? errno : flushError);
            unlink(m_temporary.c_str());
            return false;
        }
        // The rename replaces the target in one step, so readers see either the old file or the
        // complete new one.
        if (std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
            *problem = systemError();
            unlink(m_temporary.c_str());
            return false;
        }
        return true;
    }

    // The handle is dropped before the temporary is removed. After a failed open, m_temporary may
    // still hold the template.
    void abandon() {
        m_file.reset();
        unlink(m_temporary.c_str());
    }

private:
    std::string m_path;
    std::string m_temporary;
    File m_file;
};

} // namespace

bool writeFileCompletely(const std::string& path, std::string* error,
                         const std::function<bool(std::FILE* file, std::string* problem)>& write) {
    ReplacingFile file(path);
    std::string problem;
    if (file.open(&problem)) {
        // A failing writer has already set `problem`. The system error is added only when the
        // stream itself reports an error.
        if (!write(file.file(), &problem)) {
            if (std::ferror(file.file()))
                problem += ": " + systemError();
            file.abandon();
        } else if (file.commit(&problem)) {
            return true;
        }
    }
    *error = "Soubor " + quoted(path) + " nelze uložit: " + problem + ".";
    return false;
}

std::string loadError(const std::string& path, const std::string& problem) {
    return "Obrázek " + quoted(path) + " nelze načíst: " + problem + ".";
}

PictureLoad openPicture(const std::string& path, long long maxJpegPixels, PictureInput& input,
                        std::string* error) {
    // Cleared first, so every failure leaves `input` empty.
    input = PictureInput();
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "Soubor " + quoted(path) + " nelze otevřít: " + systemError() + ".";
        return PictureLoad::Failed;
    }
    struct stat status {};
    // Directories, devices and pipes are refused before any bytes are read.
    if (fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode)) {
        *error = quoted(path) + " není soubor s obrázkem.";
        return PictureLoad::Failed;
    }
    unsigned char start[3] = {0, 0, 0};
    const std::size_t got = std::fread(start, 1, sizeof start, file.get());
    // The first three bytes only choose the format. The rewind lets the chosen reader see the file
    // from its start.
    std::rewind(file.get());
    std::string problem;
    bool opened = false;
    if (got >= 2 && start[0] == 'B' && start[1] == 'M') {
        const BitmapRead read = openBitmap(file.get(), status.st_size, input.rows, &problem);
        // Returned without setting *error; the caller decides how to handle a bitmap of another
        // depth.
        if (read == BitmapRead::OtherDepth)
            return PictureLoad::OtherBitmap;
        opened = read == BitmapRead::Read;
    } else if (got == 3 && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF) {
        opened = openJpeg(file.get(), maxJpegPixels, input.rows, &problem);
    } else {
        *error = "Soubor " + quoted(path) + " není obrázek BMP ani JPEG.";
        return PictureLoad::Failed;
    }
    if (!opened) {
        input.rows.reset();
        *error = loadError(path, problem);
        return PictureLoad::Failed;
    }
    // The reader was given the bare FILE*, so the handle must stay open in `input` as long as the
    // reader is used.
    input.file = std::move(file);
    return PictureLoad::Loaded;
}

PictureLoad loadPicture(const std::string& path, Bitmap& bitmap, std::string* error) {
    bitmap = Bitmap();
    PictureInput input;
    // The whole picture is kept in memory, so JPEG files are capped at kMaxWholePicturePixels.
    // OtherBitmap and Failed pass through unchanged.
    const PictureLoad opened = openPicture(path, kMaxWholePicturePixels, input, error);
    if (opened != PictureLoad::Loaded)
        return opened;
    RowReader& rows = *input.rows;
    std::string problem;
    if (!bitmap.allocate(rows.width(), rows.height(), rows.bitsPerPixel())) {
        problem = "obrázek " + std::to_string(rows.width()) + " × " + std::to_string(rows.height()) +
                  " bodů je příliš velký, nelze pro něj vyhradit paměť";
    } else if (rows.read(bitmap.pixels(), bitmap.bytesPerLine(), rows.height(), &problem)) {
        return PictureLoad::Loaded;
    }
    // Any failure after opening leaves an empty bitmap.
    bitmap = Bitmap();
    *error = loadError(path, problem);
    return PictureLoad::Failed;
}

bool saveBitmap(const BitmapView& picture, const std::string& path, std::string* error) {
    return writeFileCompletely(path, error, [&](std::FILE* file, std::string* problem) {
        return writeBitmap(picture, file, problem);
    });
}

bool saveJpeg(const BitmapView& picture, const std::string& path, int quality, std::string* error) {
    return writeFileCompletely(path, error, [&](std::FILE* file, std::string* problem) {
        return writeJpeg(picture, file, quality, problem);
    });
}

ExchangeFormat exchangeFormatFor(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // Only the part after the last slash counts, so a dot in a folder name has no effect.
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() < 4)
        return ExchangeFormat::Nothing;
    std::string ending = name.substr(name.size() - 4);
    // Only ASCII letters are upper-cased, so "photo.Jpg" ends in ".JPG". Other bytes stay as they
    // are.
    std::transform(ending.begin(), ending.end(), ending.begin(),
                   [](unsigned char c) { return char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); });
    if (ending == ".BMP")
        return ExchangeFormat::Bitmap;
    // The designer names the exchange file of a ".jpeg" picture by its last four characters
    // ("Cestajpeg"); writing nothing there would silently lose the user's blur.
    if (ending == ".JPG" || ending == "JPEG")
        return ExchangeFormat::Jpeg;
    return ExchangeFormat::Nothing;
}

} // namespace zastrel
