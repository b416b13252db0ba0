#pragma once

#include <QString>

#include "print/Page.h"

// The report templates' windows, which the print commands show but do not own: the windows
// install the real ones, tests a recording stand-in.
enum class ReportTemplate { FirstEngineCover, SecondEngineCover, DiscLabel };

class TemplateDisplay {
public:
    virtual ~TemplateDisplay() = default;
    // The template's own window, maximised and not blocking, showing the filled page.
    virtual void showTemplate(ReportTemplate which, const Page& page) = 0;
    // The engine's preview window of the filled page.
    virtual void showPreview(ReportTemplate which, const Page& page) = 0;
};

// The captions of the windows.
QString templateWindowCaption(ReportTemplate which);
QString previewWindowCaption(ReportTemplate which);
