#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "blur/Bitmap.h"
#include "blur/RowStreams.h"

namespace zastrel {

// BMP files. Uncompressed 24-bit files, the ones the blur works on, are read here; a bitmap of
// another depth or compression is recognised and left to the caller. Sizes are checked against
// the file's length, in arithmetic that cannot overflow, before any memory is taken, so a damaged
// header cannot ask for gigabytes. Problems are messages without the file name.
enum class BitmapRead { Read, OtherDepth, Failed };

// Reads the header of the open file and returns a reader of its rows (it reads at file
// positions, whatever the file's own position).
BitmapRead openBitmap(std::FILE* file, long long fileSize, std::unique_ptr<RowReader>& reader,
                      std::string* problem);
// The whole picture at once.
BitmapRead readBitmap(std::FILE* file, long long fileSize, Bitmap& bitmap, std::string* problem);

// 24-bit pictures as 24-bit files, grey ones (8 bits) as 8-bit files with a grey palette, rows
// stored bottom to top. The writer sizes the file first and puts each row in its place as it
// comes, so the rows can be given top to bottom.
std::unique_ptr<RowWriter> bitmapWriter(std::FILE* file, int width, int height, int bitsPerPixel,
                                        std::string* problem);
bool writeBitmap(const BitmapView& picture, std::FILE* file, std::string* problem);

} // namespace zastrel
