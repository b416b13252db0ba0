/*
 * Command-line handling with Qt: joins the arguments into an exchange path and runs the blur
 * without a window. runBatch checks the argument count, the radius and the output's suffix before
 * opening any file, then loads the input, requires a 24-bit bitmap, blurs it in place and saves it
 * as BMP or JPEG by suffix. Every message is kept to a single line.
 */
#include "blur/CommandLine.h"

#include <QFileInfo>

#include "blur/GaussianBlur.h"
#include "blur/PictureFiles.h"

namespace zastrel {

namespace {
// Arguments past this index are left out of the exchange path.
constexpr int kLastJoinedArgument = 100;
const QString kBatchOption = QStringLiteral("--blur");
const QString kUsage = QStringLiteral("použití: zastrel --blur POLOMĚR VSTUP VÝSTUP.bmp|VÝSTUP.jpg");

// CR and LF become spaces, so a multi-line error message prints as one line.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}
} // namespace

QString exchangePathFromArguments(const QStringList& arguments) {
    QStringList parts;
    for (int i = 1; i < arguments.size() && i <= kLastJoinedArgument; ++i) {
        if (!arguments[i].isEmpty())
            parts << arguments[i];
    }
    return parts.join(QLatin1Char(' '));
}

bool isBatchInvocation(const QStringList& arguments) {
    // Only the first argument decides; e.g. `zastrel x --blur` is not a batch invocation.
    return arguments.size() > 1 && arguments[1] == kBatchOption;
}

int runBatch(const QStringList& arguments, QString* message) {
    // Exactly the program, the option, the radius, the input and the output; any other count
    // returns 2 before a file is opened.
    if (arguments.size() != 5) {
        *message = kUsage;
        return 2;
    }
    bool isNumber = false;
    // toInt must convert the whole text, so e.g. "3px" or "2.5" is refused.
    const int radius = arguments[2].toInt(&isNumber);
    if (!isNumber) {
        *message = QStringLiteral("poloměr „%1“ není celé číslo; %2").arg(arguments[2], kUsage);
        return 2;
    }
    const QString input = arguments[3];
    const QString output = arguments[4];
    // suffix() is the text after the last dot, lowered here, so "Photo.JPG" counts as JPEG and a
    // name without a dot is refused.
    const QString suffix = QFileInfo(output).suffix().toLower();
    const bool toBitmap = suffix == QLatin1String("bmp");
    const bool toJpeg = suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
    if (!toBitmap && !toJpeg) {
        *message = QStringLiteral("výstup „%1“ musí končit na .bmp, .jpg nebo .jpeg").arg(output);
        return 2;
    }

    QString error;
    QImage picture = loadPicture(input, &error);
    if (picture.isNull()) {
        *message = oneLine(error);
        return 1;
    }
    if (!isBitmap24(picture)) {
        *message = kNot24BitMessage;
        return 1;
    }
    // gaussianBlur returns false only when its working memory cannot be allocated; a radius that
    // gives no kernel leaves the picture unchanged and succeeds.
    if (!gaussianBlur(picture.bits(), picture.width(), picture.height(), picture.bytesPerLine(), radius)) {
        *message = QStringLiteral("nedostatek paměti pro rozmazání");
        return 1;
    }
    const bool saved =
        toBitmap ? saveBitmap(picture, output, &error) : saveJpeg(picture, output, kJpegQuality, &error);
    if (!saved) {
        *message = oneLine(error);
        return 1;
    }
    return 0;
}

} // namespace zastrel
