#pragma once

#include "print/PrinterInformation.h"

// Printer information a test sets up, in place of the printer system.
class FixedPrinters : public PrinterInformationSource {
public:
    PrinterInformation information;
    int resolution = 0;
    int reads = 0;

    PrinterInformation read() override {
        ++reads;
        return information;
    }
    int defaultPrinterResolution() override { return resolution; }
};
