/*
 * Gives each report template its window captions, the template window by kind and the preview by
 * whether it is the disc label.
 */
#include "print/TemplateDisplay.h"

QString templateWindowCaption(ReportTemplate which) {
    switch (which) {
    case ReportTemplate::FirstEngineCover:
        return QStringLiteral("Předloha HyperReport");
    case ReportTemplate::SecondEngineCover:
        return QStringLiteral("Předloha QuickReport");
    case ReportTemplate::DiscLabel:
        // The disc label falls through to the closing return, which also answers any value outside
        // the enum.
        break;
    }
    return QStringLiteral("Předloha nálepky CD");
}

QString previewWindowCaption(ReportTemplate which) {
    return which == ReportTemplate::DiscLabel ? QStringLiteral("Náhled")
                                              : QStringLiteral("Náhled před tiskem");
}
