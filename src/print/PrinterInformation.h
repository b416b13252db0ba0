#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The default printer's device settings as the support report lists them, in the types of the
// printing system's device-mode record. A value the printer system does not know stays 0.
struct PrinterDeviceSettings {
    quint16 specVersion = 0;
    quint16 driverVersion = 0;
    quint16 driverExtra = 0;
    qint16 scale = 0;
    // Dots per inch, or a negative quality code (-1 draft, -2 low, -3 medium, -4 high).
    qint16 printQuality = 0;
    // 1 monochrome, 2 colour.
    qint16 color = 0;
    // 1 one-sided, 2 two-sided on the long edge, 3 two-sided on the short edge.
    qint16 duplex = 0;
    qint16 yResolution = 0;
    qint16 ttOption = 0;
    // 1 collated copies.
    qint16 collate = 0;
    quint16 logPixels = 0;
    qint32 displayFlags = 0;
    qint32 icmMethod = 0;
    qint32 icmIntent = 0;

    bool operator==(const PrinterDeviceSettings&) const = default;
};

// The standard printer status flags; bit 0 is the lowest.
namespace PrinterStatus {
enum Flag : quint32 {
    Paused = 1u << 0,
    Error = 1u << 1,
    PendingDeletion = 1u << 2,
    PaperJam = 1u << 3,
    PaperOut = 1u << 4,
    ManualFeed = 1u << 5,
    PaperProblem = 1u << 6,
    Offline = 1u << 7,
    IoActive = 1u << 8,
    Busy = 1u << 9,
    Printing = 1u << 10,
    OutputBinFull = 1u << 11,
    NotAvailable = 1u << 12,
    Waiting = 1u << 13,
    Processing = 1u << 14,
    Initializing = 1u << 15,
    WarmingUp = 1u << 16,
    TonerLow = 1u << 17,
    NoToner = 1u << 18,
    PagePunt = 1u << 19,
    UserIntervention = 1u << 20,
    OutOfMemory = 1u << 21,
    DoorOpen = 1u << 22,
    ServerUnknown = 1u << 23,
    PowerSave = 1u << 24,
};

// " -idle" for no flag; otherwise the texts of the set flags in bit order ("-paused-paper out").
// Off line, initialising and the bits above 24 have no text.
QString text(quint32 flags);
} // namespace PrinterStatus

// What the support report tells about the printers.
struct PrinterInformation {
    bool ntPlatform = false;
    // Every installed printer, in the printer system's order.
    QStringList printers;
    // Empty when there is no printer.
    QString defaultPrinter;
    PrinterDeviceSettings device;
    quint32 status = 0;
    // False when the default printer exists but its settings could not be read (the values are 0).
    bool deviceSettingsRead = true;
};

// Where the printer information comes from: the printer system, or a test's fixed answers.
class PrinterInformationSource {
public:
    virtual ~PrinterInformationSource() = default;

    virtual PrinterInformation read() = 0;
    // The default printer's horizontal resolution in dots per inch; 0 when unknown or no printer.
    virtual int defaultPrinterResolution() = 0;
};
