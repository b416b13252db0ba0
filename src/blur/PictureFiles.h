#pragma once

#include <string>

#include "blur/Bitmap.h"

namespace zastrel {

// The message for a picture the blur cannot work on (none at all included).
inline constexpr const char* kNot24BitMessage = "Obrázek nemá 24-bitovou hloubku barev";

enum class PictureLoad {
    Loaded,
    OtherBitmap, // a bitmap file of another depth or a compressed one; not read here
    Failed
};
// Reads a bitmap (BMP) or JPEG file, told apart by content, into `bitmap`. On failure `error` is
// a message for the user naming the file. Paths are in the local 8-bit encoding.
PictureLoad loadPicture(const std::string& path, Bitmap& bitmap, std::string* error);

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
