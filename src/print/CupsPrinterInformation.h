#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include "print/PrinterInformation.h"

// The printer values CUPS knows of one destination, by name, before they are turned into the
// report's device settings and status flags.
struct CupsPrinterValues {
    // IPP values: the user's choice where one is saved (lpoptions), else the printer's default.
    // Keys are the IPP attribute names without "-default": "printer-resolution" ("600dpi",
    // "600x1200dpi", "118dpcm"), "sides", "print-color-mode", "multiple-document-handling";
    // "color-supported" ("true"/"false").
    QHash<QString, QString> ipp;
    // PPD values: the choices of the options "Resolution", "Duplex", "ColorModel" and "Collate",
    // and "ColorDevice" ("True"/"False").
    QHash<QString, QString> ppd;
    // "printer-state": 3 idle, 4 processing, 5 stopped.
    int state = 3;
    // "printer-state-reasons" keywords, with their "-report", "-warning" or "-error" suffixes.
    QStringList reasons;
    // False when neither the printer's IPP attributes nor its PPD could be had.
    bool attributesRead = true;
};

namespace CupsMapping {
// Resolution, colour, duplex and collation from the IPP values, the PPD where IPP has none;
// everything else, which CUPS has no counterpart for, stays 0.
PrinterDeviceSettings deviceSettings(const CupsPrinterValues& values);
// The status flags for a printer state and its reasons.
quint32 statusFlags(int state, const QStringList& reasons);
// "600dpi" → {600, 600}, "600x1200dpi" → {600, 1200}, "118dpcm" → {300, 300}; {0, 0} when not a
// resolution. Values beyond the record's range are held at its largest value.
std::pair<int, int> resolution(const QString& text);
} // namespace CupsMapping

// The printer information of the CUPS server this process talks to (CUPS_SERVER, client.conf or
// the local scheduler). The NT platform is never present.
class CupsPrinterInformation : public PrinterInformationSource {
public:
    PrinterInformation read() override;
    int defaultPrinterResolution() override;
};
