#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "blur/Bitmap.h"
#include "blur/RowStreams.h"

namespace zastrel {

// The tool's JPEG files, through the shared codec (jpeg/JpegCodec.h). A colour file decodes to
// 24 bits per pixel, a grey one to 8. A file that ends early is an error, not a picture with a
// grey bottom. Problems are messages without the file name.

// Reads the header of the open file and returns a reader of its rows. Pictures of more than
// `maxPixels` pixels are refused before anything of their size is allocated.
bool openJpeg(std::FILE* file, long long maxPixels, std::unique_ptr<RowReader>& reader, std::string* problem);
// The whole picture at once, at most `maxPixels` pixels.
bool readJpeg(std::FILE* file, long long maxPixels, Bitmap& bitmap, std::string* problem);

// A baseline JPEG of the given quality, written as the rows come; grey pictures stay grey.
std::unique_ptr<RowWriter> jpegWriter(std::FILE* file, int width, int height, int bitsPerPixel, int quality,
                                      std::string* problem);
bool writeJpeg(const BitmapView& picture, std::FILE* file, int quality, std::string* problem);

} // namespace zastrel
