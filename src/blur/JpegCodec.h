#pragma once

#include <cstdio>
#include <string>

#include "blur/Bitmap.h"

namespace zastrel {

// JPEG through libjpeg. A colour file decodes to 24 bits per pixel, a grey one to 8. A file that
// ends early is an error, not a picture with a grey bottom. Problems are messages without the
// file name.
bool readJpeg(std::FILE* file, Bitmap& bitmap, std::string* problem);
// A baseline JPEG of the given quality; grey pictures stay grey.
bool writeJpeg(const BitmapView& picture, std::FILE* file, int quality, std::string* problem);

} // namespace zastrel
