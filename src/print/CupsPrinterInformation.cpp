/*
 * Reads the printers of the CUPS server and turns the default printer's saved options, IPP
 * defaults and PPD choices into the report's device settings and status flags. read and
 * defaultPrinterResolution each open the destination list afresh through Destinations, which frees
 * the list on every return path. valuesOf gathers the values of one destination. Saved options are
 * asked first, then the IPP defaults from the destination info, then the PPD; the server copies
 * the PPD to a local file, which is deleted afterwards. CupsMapping then prefers IPP over PPD for
 * each field and codes the result as small numbers, with 0 meaning unknown.
 */
#include "print/CupsPrinterInformation.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>
#include <utility>

// The PPD calls are marked deprecated in favour of the IPP ones; PPDs are still what queues
// of classic drivers describe themselves with, so they remain the fallback here.
#include <cups/cups.h>
#include <cups/ppd.h>

namespace {

// The destinations of the server, freed however the caller leaves.
class Destinations {
public:
    // A negative count or a null list leaves the count at 0, so all() yields an empty span and
    // defaultDestination() returns null.
    Destinations() {
        m_count = cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests);
        if (m_count < 0 || !m_dests)
            m_count = 0;
    }
    ~Destinations() { cupsFreeDests(m_count, m_dests); }
    // Copying would free the same destination list twice.
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    std::span<cups_dest_t> all() const { return {m_dests, size_t(m_count)}; }
    cups_dest_t* defaultDestination() const {
        // Passing a null name makes cupsGetDest pick the default destination from the list.
        return m_count > 0 ? cupsGetDest(nullptr, nullptr, m_count, m_dests) : nullptr;
    }

private:
    cups_dest_t* m_dests = nullptr;
    int m_count = 0;
};

QString destinationOption(const cups_dest_t& dest, const char* name) {
    // An option that is not saved for the destination comes back as an empty string, which callers
    // treat as absent.
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

QString attributeText(ipp_attribute_t* attribute) {
    if (!attribute)
        return {};
    // The first call, made with no buffer, returns the text's length. The buffer gets one extra
    // byte for the terminating zero, and the second call fills it.
    const size_t length = ippAttributeString(attribute, nullptr, 0);
    QByteArray text(qsizetype(length) + 1, '\0');
    ippAttributeString(attribute, text.data(), size_t(text.size()));
    return QString::fromUtf8(text.constData());
}

void readIppValues(cups_dest_t& dest, cups_dinfo_t* info, CupsPrinterValues& values) {
    for (const char* name :
         {"printer-resolution", "sides", "print-color-mode", "multiple-document-handling"}) {
        // A saved option wins over the printer's default. The default is only asked for when
        // destination info exists.
        QString value = destinationOption(dest, name);
        if (value.isEmpty() && info)
            value = attributeText(cupsFindDestDefault(CUPS_HTTP_DEFAULT, &dest, info, name));
        if (!value.isEmpty())
            values.ipp.insert(QString::fromLatin1(name), value);
    }
    // color-supported is written only when the printer lists its supported colour modes. It is
    // "true" when any of those modes is "color".
    if (ipp_attribute_t* modes =
            info ? cupsFindDestSupported(CUPS_HTTP_DEFAULT, &dest, info, "print-color-mode") : nullptr) {
        bool color = false;
        for (int i = 0; i < ippGetCount(modes); ++i)
            color = color || qstrcmp(ippGetString(modes, i, nullptr), "color") == 0;
        values.ipp.insert(QStringLiteral("color-supported"),
                          color ? QStringLiteral("true") : QStringLiteral("false"));
    }
}

// False when the printer has no PPD the server would hand out.
bool readPpdValues(const cups_dest_t& dest, CupsPrinterValues& values) {
    char path[1024] = "";
    time_t modified = 0;
    // Any status other than OK returns false before a file is opened or deleted.
    if (cupsGetPPD3(CUPS_HTTP_DEFAULT, dest.name, &modified, path, sizeof path) != HTTP_STATUS_OK)
        return false;
    // CUPS names the copy (or a link to the server's own file); only the copy goes.
    const QString copy = QFile::decodeName(path);
    ppd_file_t* ppd = ppdOpenFile(path);
    if (ppd) {
        // As with IPP, a saved option wins and the PPD's default choice fills in for it.
        for (const char* name : {"Resolution", "Duplex", "ColorModel", "Collate"}) {
            QString value = destinationOption(dest, name);
            if (value.isEmpty()) {
                if (ppd_option_t* option = ppdFindOption(ppd, name))
                    value = QString::fromUtf8(option->defchoice);
            }
            if (!value.isEmpty())
                values.ppd.insert(QString::fromLatin1(name), value);
        }
        // A resolution that is not offered as an option may still be given as the
        // DefaultResolution attribute.
        if (!values.ppd.contains(QStringLiteral("Resolution"))) {
            if (ppd_attr_t* resolution = ppdFindAttr(ppd, "DefaultResolution", nullptr);
                resolution && resolution->value)
                values.ppd.insert(QStringLiteral("Resolution"), QString::fromUtf8(resolution->value));
        }
        values.ppd.insert(QStringLiteral("ColorDevice"),
                          ppd->color_device ? QStringLiteral("True") : QStringLiteral("False"));
        ppdClose(ppd);
    }
    // The copy is removed whether or not it could be parsed.
    QFile::remove(copy);
    return ppd != nullptr;
}

CupsPrinterValues valuesOf(cups_dest_t& dest) {
    CupsPrinterValues values;
    bool known = false;
    // A missing or non-numeric state reads as idle (3).
    const int state = destinationOption(dest, "printer-state").toInt(&known);
    values.state = known ? state : IPP_PSTATE_IDLE;
    // Example: "media-jam-error,,toner-low-warning" gives two reasons; the empty part between the
    // commas is dropped.
    values.reasons =
        destinationOption(dest, "printer-state-reasons").split(QLatin1Char(','), Qt::SkipEmptyParts);

    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, &dest);
    readIppValues(dest, info, values);
    const bool ppdRead = readPpdValues(dest, values);
    // True when either source answered, so a printer known only through its PPD still counts as
    // read.
    values.attributesRead = info || ppdRead;
    // The info is freed only here, after readIppValues has finished looking up defaults in it.
    cupsFreeDestInfo(info);
    return values;
}

qint16 clampedToRecord(qint64 value) {
    // Example: 70000 becomes 32767, and -5 becomes 0.
    return qint16(std::clamp<qint64>(value, 0, std::numeric_limits<qint16>::max()));
}

// Codes 1 for monochrome, 2 for colour and 0 for unknown, taken from the first source that
// answers. The order is: the IPP colour mode, then color-supported, then the PPD ColorModel, then
// ColorDevice. readIppValues sets color-supported whenever the supported modes are listed, so in
// that case the PPD is never consulted.
qint16 colorOf(const CupsPrinterValues& values) {
    static const QStringList kMonochromeModes{QStringLiteral("monochrome"),
                                              QStringLiteral("process-monochrome"),
                                              QStringLiteral("auto-monochrome"), QStringLiteral("bi-level")};
    static const QStringList kColorModes{QStringLiteral("color"), QStringLiteral("process-color")};
    const QString mode = values.ipp.value(QStringLiteral("print-color-mode"));
    if (kMonochromeModes.contains(mode))
        return 1;
    if (kColorModes.contains(mode))
        return 2;
    const QString supported = values.ipp.value(QStringLiteral("color-supported"));
    if (!supported.isEmpty())
        return supported == QLatin1String("true") ? 2 : 1;

    // Grey words are tried first, so "CMYKGray" reads as monochrome even though it contains "cmy";
    // "RGB" and "CMYK" read as colour.
    const QString model = values.ppd.value(QStringLiteral("ColorModel")).toLower();
    for (const char* grey : {"gray", "grey", "black", "mono"}) {
        if (model.contains(QLatin1String(grey)))
            return 1;
    }
    for (const char* color : {"rgb", "cmy", "color", "colour"}) {
        if (model.contains(QLatin1String(color)))
            return 2;
    }
    const QString device = values.ppd.value(QStringLiteral("ColorDevice"));
    if (!device.isEmpty())
        return device.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ? 2 : 1;
    return 0;
}

// Codes 1 for one-sided, 2 for long edge, 3 for short edge and 0 for unknown. An IPP value other
// than these three falls through to the PPD.
qint16 duplexOf(const CupsPrinterValues& values) {
    const QString sides = values.ipp.value(QStringLiteral("sides"));
    if (sides == QLatin1String("one-sided"))
        return 1;
    if (sides == QLatin1String("two-sided-long-edge"))
        return 2;
    if (sides == QLatin1String("two-sided-short-edge"))
        return 3;
    const QString duplex = values.ppd.value(QStringLiteral("Duplex"));
    if (duplex == QLatin1String("None"))
        return 1;
    if (duplex == QLatin1String("DuplexNoTumble"))
        return 2;
    if (duplex == QLatin1String("DuplexTumble"))
        return 3;
    return 0;
}

qint16 collateOf(const CupsPrinterValues& values) {
    // Any IPP value decides outright. Only when IPP has none does the PPD count, and then only
    // "True", in any case, gives 1.
    const QString handling = values.ipp.value(QStringLiteral("multiple-document-handling"));
    if (!handling.isEmpty())
        return handling == QLatin1String("separate-documents-collated-copies") ? 1 : 0;
    return values.ppd.value(QStringLiteral("Collate")).compare(QLatin1String("True"), Qt::CaseInsensitive) ==
                   0
               ? 1
               : 0;
}

struct ReasonFlag {
    const char* keyword;
    quint32 flag;
};
// Matched against the keyword after its severity suffix is removed. Each keyword appears once,
// while several keywords share one flag.
const ReasonFlag kReasonFlags[] = {
    {"paused", PrinterStatus::Paused},
    {"media-jam", PrinterStatus::PaperJam},
    {"media-empty", PrinterStatus::PaperOut},
    {"media-needed", PrinterStatus::PaperOut},
    {"input-tray-missing", PrinterStatus::PaperProblem},
    {"offline", PrinterStatus::Offline},
    {"connecting-to-device", PrinterStatus::IoActive},
    {"output-area-full", PrinterStatus::OutputBinFull},
    {"shutdown", PrinterStatus::NotAvailable},
    {"timed-out", PrinterStatus::NotAvailable},
    {"cups-waiting-for-job-completed", PrinterStatus::Waiting},
    {"warming-up", PrinterStatus::WarmingUp},
    {"toner-low", PrinterStatus::TonerLow},
    {"marker-supply-low", PrinterStatus::TonerLow},
    {"toner-empty", PrinterStatus::NoToner},
    {"marker-supply-empty", PrinterStatus::NoToner},
    {"spool-area-full", PrinterStatus::OutOfMemory},
    {"interpreter-resource-unavailable", PrinterStatus::OutOfMemory},
    {"door-open", PrinterStatus::DoorOpen},
    {"cover-open", PrinterStatus::DoorOpen},
    {"interlock-open", PrinterStatus::DoorOpen},
};

} // namespace

std::pair<int, int> CupsMapping::resolution(const QString& text) {
    // Accepts optional spaces around the text, one or two numbers of up to nine digits joined by
    // "x" in either case, and the unit dpi or dpcm. Anything else gives {0, 0}.
    static const QRegularExpression kResolution(
        QStringLiteral("^\\s*(\\d{1,9})(?:x(\\d{1,9}))?(dpi|dpcm)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = kResolution.match(text);
    if (!match.hasMatch())
        return {0, 0};
    const qint64 x = match.captured(1).toLongLong();
    // A single number serves for both directions.
    const qint64 y = match.capturedLength(2) > 0 ? match.captured(2).toLongLong() : x;
    const bool perCentimetre = match.captured(3).compare(QLatin1String("dpcm"), Qt::CaseInsensitive) == 0;
    const auto perInch = [perCentimetre](qint64 dots) {
        // Example: 118 dots per centimetre is 299.72 per inch, which rounds to 300.
        return perCentimetre ? qint64(std::llround(double(dots) * 2.54)) : dots;
    };
    return {clampedToRecord(perInch(x)), clampedToRecord(perInch(y))};
}

PrinterDeviceSettings CupsMapping::deviceSettings(const CupsPrinterValues& values) {
    PrinterDeviceSettings device;
    auto [x, y] = resolution(values.ipp.value(QStringLiteral("printer-resolution")));
    // An IPP resolution that is missing or fails to parse leaves x at 0, and the PPD's Resolution
    // is tried next. For example, a PPD "600x1200dpi" alone gives printQuality 600 and yResolution
    // 1200.
    if (x == 0)
        std::tie(x, y) = resolution(values.ppd.value(QStringLiteral("Resolution")));
    device.printQuality = qint16(x);
    device.yResolution = qint16(y);
    device.color = colorOf(values);
    device.duplex = duplexOf(values);
    device.collate = collateOf(values);
    return device;
}

quint32 CupsMapping::statusFlags(int state, const QStringList& reasons) {
    static const QRegularExpression kSeverity(QStringLiteral("-(report|warning|error)$"));
    quint32 flags = 0;
    // State 4 is processing and 5 is stopped; idle adds no flag.
    if (state == IPP_PSTATE_PROCESSING)
        flags |= PrinterStatus::Printing;
    else if (state == IPP_PSTATE_STOPPED)
        flags |= PrinterStatus::Paused;
    for (const QString& reason : reasons) {
        const QString trimmed = reason.trimmed();
        // Example: "media-jam-error" adds Error and, read as "media-jam", also PaperJam, while
        // "toner-low-warning" adds only TonerLow. Keywords not in the table add nothing.
        if (trimmed.endsWith(QLatin1String("-error")))
            flags |= PrinterStatus::Error;
        QString keyword = trimmed;
        keyword.remove(kSeverity);
        for (const ReasonFlag& entry : kReasonFlags) {
            if (keyword == QLatin1String(entry.keyword))
                flags |= entry.flag;
        }
    }
    return flags;
}

PrinterInformation CupsPrinterInformation::read() {
    PrinterInformation information;
    const Destinations destinations;
    for (const cups_dest_t& dest : destinations.all()) {
        // Instances are saved option sets of a printer, not printers of their own.
        if (!dest.instance)
            information.printers << QString::fromUtf8(dest.name);
    }
    cups_dest_t* defaultDestination = destinations.defaultDestination();
    // With no default destination, the list of printers is still returned, with the device
    // settings and status left as constructed.
    if (!defaultDestination)
        return information;
    information.defaultPrinter = QString::fromUtf8(defaultDestination->name);
    const CupsPrinterValues values = valuesOf(*defaultDestination);
    information.device = CupsMapping::deviceSettings(values);
    information.status = CupsMapping::statusFlags(values.state, values.reasons);
    information.deviceSettingsRead = values.attributesRead;
    return information;
}

// Queries the server afresh on each call. Returns 0 when there is no default printer or when no
// resolution could be parsed.
int CupsPrinterInformation::defaultPrinterResolution() {
    const Destinations destinations;
    cups_dest_t* defaultDestination = destinations.defaultDestination();
    if (!defaultDestination)
        return 0;
    return std::max<int>(0, CupsMapping::deviceSettings(valuesOf(*defaultDestination)).printQuality);
}
