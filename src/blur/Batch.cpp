/*
 * Runs the blur tool from the command line without windows. It checks the argument count, the
 * radius and the output suffix. It then opens the input for reading row by row and writes a bitmap
 * or JPEG whose rows are blurred as they stream through. Usage errors return 2, reading, format or
 * writing failures return 1 with a one-line message, and success returns 0.
 */
#include "blur/Batch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "blur/BitmapCodec.h"
#include "blur/JpegCodec.h"
#include "blur/PictureFiles.h"
#include "blur/StreamingBlur.h"

namespace zastrel {

namespace {
const char* const kBatchOption = "--blur";
// Only a few strips of rows are held, so any size the file formats allow is taken.
constexpr long long kMaxStreamedPixels = 65500LL * 65500;
const char* const kUsage = "použití: zastrel --blur POLOMĚR VSTUP VÝSTUP.bmp|VÝSTUP.jpg";

// Rejects empty text, trailing characters ("5px"), and values outside the range of long or int.
// Leading spaces, a sign and negative values pass, and they are handed to blurStream as they are.
bool parseRadius(const std::string& text, int* radius) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return false;
    *radius = int(value);
    return true;
}

// A dot before the last slash belongs to a folder, so "out.d/picture" gives an empty suffix. Only
// ASCII letters are lowered: "X.JPEG" gives "jpeg".
std::string lowerSuffix(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string suffix = path.substr(dot + 1);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return suffix;
}

std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}
} // namespace

bool isBatchInvocation(const std::vector<std::string>& arguments) {
    return arguments.size() > 1 && arguments[1] == kBatchOption;
}

int runBatch(const std::vector<std::string>& arguments, std::string* message) {
    if (arguments.size() != 5) {
        *message = kUsage;
        return 2;
    }
    int radius = 0;
    if (!parseRadius(arguments[2], &radius)) {
        *message = "poloměr „" + arguments[2] + "“ není celé číslo; " + kUsage;
        return 2;
    }
    const std::string& input = arguments[3];
    const std::string& output = arguments[4];
    const std::string suffix = lowerSuffix(output);
    const bool toBitmap = suffix == "bmp";
    if (!toBitmap && suffix != "jpg" && suffix != "jpeg") {
        *message = "výstup „" + output + "“ musí končit na .bmp, .jpg nebo .jpeg";
        return 2;
    }

    // The input is read, blurred and written in strips: the picture is never held whole.
    PictureInput picture;
    std::string error;
    const PictureLoad load = openPicture(input, kMaxStreamedPixels, picture, &error);
    if (load == PictureLoad::Failed) {
        *message = oneLine(error);
        return 1;
    }
    // A bitmap of another kind and any depth other than 24 bits get the same message.
    if (load == PictureLoad::OtherBitmap || picture.rows->bitsPerPixel() != 24) {
        *message = kNot24BitMessage;
        return 1;
    }
    RowReader& rows = *picture.rows;
    StreamResult result = StreamResult::Done;
    std::string problem;
    // `result` and `problem` are captured so that, after the write returns, a reading failure can
    // be told apart from a writing one. Only a write failure's text is handed back as the write
    // problem.
    const bool saved = writeFileCompletely(output, &error, [&](std::FILE* file, std::string* writeProblem) {
        const std::unique_ptr<RowWriter> writer =
            toBitmap ? bitmapWriter(file, rows.width(), rows.height(), 24, writeProblem)
                     : jpegWriter(file, rows.width(), rows.height(), 24, kJpegQuality, writeProblem);
        if (!writer)
            return false;
        result = blurStream(rows, *writer, radius, {}, &problem);
        if (result == StreamResult::WriteFailed)
            *writeProblem = problem;
        return result == StreamResult::Done;
    });
    // Checked before `saved`, which is also false in this case, so the message names the input
    // rather than the output.
    if (result == StreamResult::ReadFailed) {
        *message = oneLine(loadError(input, problem));
        return 1;
    }
    if (result == StreamResult::OutOfMemory) {
        *message = problem;
        return 1;
    }
    if (!saved) {
        *message = oneLine(error);
        return 1;
    }
    return 0;
}

} // namespace zastrel
