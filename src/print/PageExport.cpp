/*
 * Exports a Page as a PDF or a PNG. The page is painted into memory first, the encoded bytes are
 * finished there, and writeWhole then writes them through QSaveFile. For a PDF, finishing means
 * appending an incremental update that adds the PrintScaling /None viewer preference to the
 * catalogue. Any failure returns false, with a message in `error` when it is given.
 */
#include "print/PageExport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>

namespace {
const QString kCreator = QStringLiteral("Tamberk CD 1.6");

// A null `error` means the caller wants no message.
void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

QString cannotWrite(const QString& path, const QString& reason) {
    return QStringLiteral("Soubor „%1“ nelze zapsat (%2).").arg(QDir::toNativeSeparators(path), reason);
}

// QSaveFile writes to a temporary file and replaces `path` only on commit. A failed open, a short
// write or a failed commit leaves any existing file as it was.
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, cannotWrite(path, file.errorString()));
        return false;
    }
    return true;
}

// The text of a dictionary `<< ... >>` standing alone in `text` (blanks around it allowed).
QByteArray bareDictionary(const QByteArray& text) {
    const QByteArray trimmed = text.trimmed();
    if (!trimmed.startsWith("<<") || !trimmed.endsWith(">>"))
        return {};
    return trimmed;
}

// An xref entry is exactly twenty bytes.
QByteArray xrefEntry(qint64 offset) {
    return QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
}
} // namespace

QByteArray withoutPrintScaling(const QByteArray& pdf) {
    if (!pdf.startsWith("%PDF-"))
        return {};
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    // This searches backwards from the last startxref, so it finds the trailer that belongs to it.
    const qsizetype trailer = pdf.lastIndexOf("trailer", startxref);
    if (startxref < 0 || trailer < 0)
        return {};
    bool ok = false;
    // 9 is the length of "startxref"; the text between it and "%%EOF" must parse as the previous
    // cross-reference offset.
    const qint64 previousXref =
        pdf.mid(startxref + 9, pdf.indexOf("%%EOF", startxref) - startxref - 9).trimmed().toLongLong(&ok);
    // 7 is the length of "trailer".
    const QByteArray trailerDictionary = bareDictionary(pdf.mid(trailer + 7, startxref - trailer - 7));
    if (!ok || trailerDictionary.isEmpty())
        return {};

    static const QRegularExpression rootReference(QStringLiteral("/Root\\s+(\\d+)\\s+(\\d+)\\s+R"));
    const QRegularExpressionMatch root = rootReference.match(QString::fromLatin1(trailerDictionary));
    if (!root.hasMatch())
        return {};
    const QByteArray objectNumber = root.captured(1).toLatin1();
    const QByteArray generation = root.captured(2).toLatin1();
    const QByteArray header = objectNumber + ' ' + generation + " obj";
    // The leading newline keeps "12 0 obj" from matching inside "112 0 obj". The last such object
    // before the trailer is taken as the current revision.
    qsizetype object = pdf.lastIndexOf("\n" + header, trailer);
    if (object < 0)
        return {};
    // This skips the newline and the header, to where the catalogue dictionary begins.
    object += 1 + header.size();
    const qsizetype end = pdf.indexOf("endobj", object);
    const QByteArray catalog = bareDictionary(pdf.mid(object, end - object));
    // A catalogue that already has /ViewerPreferences gives an empty result, and writePagePdf then
    // reports that the PDF cannot be made.
    if (end < 0 || catalog.isEmpty() || catalog.contains("/ViewerPreferences"))
        return {};

    // The catalogue once more with the preference, a cross-reference section for it alone and a
    // trailer that points back to the previous one.
    QByteArray update = pdf;
    // The new object must start on its own line; objectOffset is the byte offset of its header.
    if (!update.endsWith('\n'))
        update += '\n';
    const qint64 objectOffset = update.size();
    update +=
        header + "\n" + catalog.chopped(2) + "/ViewerPreferences << /PrintScaling /None >>\n>>\nendobj\n";
    const qint64 xrefOffset = update.size();
    // A subsection of a single entry for the catalogue's object number at its new offset.
    update += "xref\n" + objectNumber + " 1\n" + xrefEntry(objectOffset);
    update +=
        "trailer\n" + trailerDictionary.chopped(2) + "/Prev " + QByteArray::number(previousXref) + "\n>>\n";
    update += "startxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n";
    return update;
}

bool writePagePdf(const Page& page, const PageMapping& mapping, int dpi, const QString& path,
                  QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // The writer's resolution matches the mapping's device units of 1/dpi inch. Zero margins
        // put the painter's origin at the paper's corner.
        writer.setResolution(dpi);
        writer.setPageSize(page.size);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setTitle(page.title);
        writer.setCreator(kCreator);
        QPainter painter;
        if (!painter.begin(&writer)) {
            setError(error, cannotWrite(path, QStringLiteral("PDF nelze vytvořit")));
            return false;
        }
        paintPage(painter, page, mapping);
        painter.end();
    }
    const QByteArray pdf = withoutPrintScaling(buffer.data());
    if (pdf.isEmpty()) {
        setError(error, cannotWrite(path, QStringLiteral("PDF nelze vytvořit")));
        return false;
    }
    return writeWhole(path, pdf, error);
}

bool writePagePng(const Page& page, const PageMapping& mapping, int dpi, const QString& path,
                  QString* error) {
    const QSize size = page.size.sizePixels(dpi);
    // A4 at 1200 dpi is about 9921 × 14031 pixels, within the limit; at 2400 dpi it is about 557
    // million and is refused.
    if (size.isEmpty() || qint64(size.width()) * size.height() > kLargestExportPixels) {
        setError(error,
                 QStringLiteral("Obrázek stránky by byl příliš velký (%1 × %2 bodů); zvolte menší rozlišení.")
                     .arg(size.width())
                     .arg(size.height()));
        return false;
    }
    QImage image(size, QImage::Format_RGB32);
    // A null image means the pixels could not be allocated.
    if (image.isNull()) {
        setError(error, QStringLiteral("Na obrázek stránky (%1 × %2 bodů) není dost paměti.")
                            .arg(size.width())
                            .arg(size.height()));
        return false;
    }
    // paintPage fills nothing, so the paper is made white here.
    image.fill(Qt::white);
    // For example, 300 dpi / 0.0254 gives 11811 dots per metre.
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        paintPage(painter, page, mapping);
    }
    // The PNG is encoded into memory so that writeWhole can write the file in a single piece.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        setError(error, cannotWrite(path, writer.errorString()));
        return false;
    }
    return writeWhole(path, png, error);
}
