#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "blur/Bitmap.h"
#include "blur/RowStreams.h"

namespace zastrel {

// The message for a picture the blur cannot work on (none at all included).
inline constexpr const char* kNot24BitMessage = "Obrázek nemá 24-bitovou hloubku barev";

enum class PictureLoad {
    Loaded,
    OtherBitmap, // a bitmap file of another depth or a compressed one; not read here
    Failed
};
// A picture held whole (the window's) has at most this many pixels; a JPEG declaring more is
// refused before anything of its size is allocated. (A BMP file holds all its pixels, so its
// own length already bounds what it can ask for.)
inline constexpr long long kMaxWholePicturePixels = 400'000'000;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A picture file open for reading its rows top to bottom.
struct PictureInput {
    std::unique_ptr<std::FILE, FileCloser> file;
    std::unique_ptr<RowReader> rows;
};

// Opens a bitmap (BMP) or JPEG file, told apart by content, and reads its header. JPEG pictures
// of more than `maxJpegPixels` pixels are refused. On failure `error` is a message for the user
// naming the file. Paths are in the local 8-bit encoding.
PictureLoad openPicture(const std::string& path, long long maxJpegPixels, PictureInput& input,
                        std::string* error);
// The message for a picture that could not be read, `problem` saying why.
std::string loadError(const std::string& path, const std::string& problem);

// Reads a bitmap or JPEG file whole into `bitmap`.
PictureLoad loadPicture(const std::string& path, Bitmap& bitmap, std::string* error);

// Runs `write` on a temporary file beside `path` that replaces `path` only when `write` returns
// true and the file is flushed and closed. On failure `error` names `path` and says why (`write`
// gives its own reason, without the file name).
bool writeFileCompletely(const std::string& path, std::string* error,
                         const std::function<bool(std::FILE* file, std::string* problem)>& write);

// Write a complete file or nothing: the data goes to a temporary file beside `path` that
// replaces it only once everything is written, so a failure never leaves a half-written file in
// place of a good one.
bool saveBitmap(const BitmapView& picture, const std::string& path, std::string* error);
bool saveJpeg(const BitmapView& picture, const std::string& path, int quality, std::string* error);
constexpr int kJpegQuality = 95;

// How the exchange file is written back: by the last four characters of its file name, in any
// letter case: ".bmp" a bitmap, ".jpg" a JPEG, anything else not at all.
enum class ExchangeFormat { Bitmap, Jpeg, Nothing };
ExchangeFormat exchangeFormatFor(const std::string& path);

} // namespace zastrel
