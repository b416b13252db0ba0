#pragma once

#include <cstdio>
#include <string>

#include "blur/Bitmap.h"

namespace zastrel {

// BMP files. Uncompressed 24-bit files, the ones the blur works on, are read here; a bitmap of
// another depth or compression is recognised and left to the caller. Sizes are checked against
// the file's length before any memory is taken, so a damaged header cannot ask for gigabytes.
// Problems are messages without the file name.
enum class BitmapRead { Read, OtherDepth, Failed };
BitmapRead readBitmap(std::FILE* file, long long fileSize, Bitmap& bitmap, std::string* problem);

// 24-bit pictures as 24-bit files, grey ones as 8-bit files with a grey palette.
bool writeBitmap(const BitmapView& picture, std::FILE* file, std::string* problem);

} // namespace zastrel
