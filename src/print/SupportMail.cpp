/*
 * Turns printer information into a support report and into the two forms it is handed over in.
 * forPrinters puts together the configured address, the fixed subject and the text from
 * reportBody. link percent-encodes each of the three parts into a mailto link, and url parses that
 * link. plainText keeps the same parts unencoded for the copy dialog. Nothing here keeps state
 * between calls; each result is built afresh from the mail's three fields.
 */
#include "print/SupportMail.h"

#include "persist/UserSettings.h"

namespace {
// Characters a mail link's address and header values may hold as they stand, beyond the
// unreserved ones; "=", "&", "?", "#", "%", "+" and "/" are always encoded.
const QByteArray kKeptAsTheyStand = QByteArrayLiteral(":@,");

// Pairs a report key with a function that reads one field of the device settings, widened to
// qint64, so a single loop can print every field in the order of the table.
struct DeviceValue {
    const char* key;
    qint64 (*value)(const PrinterDeviceSettings&);
};

// The keys stand in the report as the program has always written them, "YResloution" included.
const DeviceValue kDeviceValues[] = {
    {"SpecVersion=", [](const PrinterDeviceSettings& d) -> qint64 { return d.specVersion; }},
    {"DriverVersion=", [](const PrinterDeviceSettings& d) -> qint64 { return d.driverVersion; }},
    {"DriverExtra=", [](const PrinterDeviceSettings& d) -> qint64 { return d.driverExtra; }},
    {"Scale=", [](const PrinterDeviceSettings& d) -> qint64 { return d.scale; }},
    {"PrintQuality=", [](const PrinterDeviceSettings& d) -> qint64 { return d.printQuality; }},
    {"Color=", [](const PrinterDeviceSettings& d) -> qint64 { return d.color; }},
    {"Duplex=", [](const PrinterDeviceSettings& d) -> qint64 { return d.duplex; }},
    {"YResloution=", [](const PrinterDeviceSettings& d) -> qint64 { return d.yResolution; }},
    {"TTOption=", [](const PrinterDeviceSettings& d) -> qint64 { return d.ttOption; }},
    {"Collate=", [](const PrinterDeviceSettings& d) -> qint64 { return d.collate; }},
    {"LogPixels=", [](const PrinterDeviceSettings& d) -> qint64 { return d.logPixels; }},
    {"DisplayFlags=", [](const PrinterDeviceSettings& d) -> qint64 { return d.displayFlags; }},
    {"ICM Method=", [](const PrinterDeviceSettings& d) -> qint64 { return d.icmMethod; }},
    {"ICM Intent=", [](const PrinterDeviceSettings& d) -> qint64 { return d.icmIntent; }},
};
} // namespace

SupportMail SupportMail::forPrinters(const PrinterInformation& printers, const QString& address) {
    return SupportMail{address, kSubject, reportBody(printers)};
}

QString SupportMail::configuredAddress() {
    const QString address = UserSettings::readString(kAddressSetting).trimmed();
    // The value is trimmed first, so a setting of only spaces counts as empty; an empty value and
    // the settings' absent marker both give the default address.
    return address.isEmpty() || address == UserSettings::kAbsentText ? kDefaultAddress : address;
}

QString SupportMail::reportBody(const PrinterInformation& printers) {
    const QChar newline = QLatin1Char('\n');
    QString body = QStringLiteral("Zde popište chybu: \n\n\n");
    body += printers.ntPlatform ? QStringLiteral("Platforma NT přítomna")
                                : QStringLiteral("Platforma NT nepřítomna");
    body += QStringLiteral("\nList:\n");
    // Each printer name ends with a newline, and the default printer's line starts with one, so
    // printers "A" and "B" give "List:\nA\nB\n\nDefPrnter=…" with a blank line after the list.
    for (const QString& printer : printers.printers)
        body += printer + newline;
    body += QStringLiteral("\nDefPrnter=") + printers.defaultPrinter;
    // Each entry opens its own line, key and number run together; a scale of 100 adds
    // "\nScale=100".
    for (const DeviceValue& entry : kDeviceValues)
        body += newline + QLatin1String(entry.key) + QString::number(entry.value(printers.device));
    body += QStringLiteral("\nStatus=") + PrinterStatus::text(printers.status);
    return body;
}

QString SupportMail::encode(const QString& text) {
    // Letters beyond ASCII go out as their UTF-8 bytes; a newline becomes "%0A" and "&" becomes
    // "%26", so the body's lines and symbols stay inside the one Body parameter.
    return QString::fromLatin1(QUrl::toPercentEncoding(text, kKeptAsTheyStand));
}

QString SupportMail::link() const {
    // Only the values are encoded; the literal "?Subject=" and "&Body=" are the sole separators in
    // the link.
    return QStringLiteral("mailto:") + encode(address) + QStringLiteral("?Subject=") + encode(subject) +
           QStringLiteral("&Body=") + encode(body);
}

QUrl SupportMail::url() const {
    // After encoding, the link holds only ASCII, so toLatin1 loses nothing; fromEncoded takes its
    // escapes as already made and does not encode them a second time.
    return QUrl::fromEncoded(link().toLatin1(), QUrl::StrictMode);
}

// Unencoded, for reading and pasting by hand, with the address and subject as header lines above a
// blank line.
QString SupportMail::plainText() const {
    return QStringLiteral("Komu: ") + address + QStringLiteral("\nPředmět: ") + subject +
           QStringLiteral("\n\n") + body;
}
