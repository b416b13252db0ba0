/*
 * Routes the print, preview and template commands to one of three paths, chosen by
 * PrintDriverSettings::driver() at each click: the first report engine, the second report engine
 * or the built-in driver. For an engine, its ReportPage kept in this object is filled from the
 * session's document and composed into a Page. useReportPage then prints, previews or shows that
 * page. The built-in driver prints a page composed straight from the document. A driver value
 * outside the three cases makes the command do nothing.
 */
#include "shell/PrintCommands.h"

#include <QDir>

#include "base/UserDialogs.h"
#include "print/CoverPage.h"
#include "print/FirstEngineTemplates.h"
#include "print/PrintDriverSettings.h"
#include "print/SecondEngineTemplate.h"
#include "print/SpineRecordings.h"
#include "print/TemplateDisplay.h"
#include "print/TemplatePrinting.h"
#include "shell/CoverSession.h"

namespace {
const QString kNoTemplateNeeded =
    QStringLiteral("Tiskový ovladač KAVRIN nepotřebuje ke své funkčnosi předlohu.");
}

// Both templates are built once here, and every later fill writes into them again.
PrintCommands::PrintCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_session(session), m_firstCover(firstEngineCoverTemplate()),
      m_secondCover(secondEngineCoverTemplate()) {}

PrintCommands::~PrintCommands() = default;

// m_display points into m_ownedDisplay, so adopting a new display replaces the old one, which is
// destroyed. A later setTemplateDisplay points elsewhere but keeps the adopted one alive.
void PrintCommands::adoptTemplateDisplay(std::unique_ptr<TemplateDisplay> display) {
    m_ownedDisplay = std::move(display);
    m_display = m_ownedDisplay.get();
}

PrintCommands* PrintCommands::install(QObject& window, CoverSession& session) {
    return installCommands<PrintCommands>(window, session);
}

std::vector<CommandItem> PrintCommands::commandItems() {
    return {
        {"Tisk", [this] { TiskClick(); }},         {"Tisk2", [this] { TiskClick(); }},
        {"View", [this] { ViewClick(); }},         {"Nhled4", [this] { ViewClick(); }},
        {"Predloha", [this] { PredlohaClick(); }},
    };
}

void PrintCommands::TiskClick() {
    switch (PrintDriverSettings::driver()) {
    case PrintDriverSettings::FirstReportEngine:
        firstEngineCover(Use::Print);
        return;
    case PrintDriverSettings::SecondReportEngine:
        secondEngineCover(Use::Print);
        return;
    case PrintDriverSettings::BuiltIn:
        KavrinTisk();
        return;
    default:
        return;
    }
}

void PrintCommands::ViewClick() {
    switch (PrintDriverSettings::driver()) {
    case PrintDriverSettings::FirstReportEngine:
    case PrintDriverSettings::BuiltIn:
        // The built-in driver has no preview of its own: the first engine's template shows.
        firstEngineCover(Use::Preview);
        return;
    case PrintDriverSettings::SecondReportEngine:
        secondEngineCover(Use::Preview);
        return;
    default:
        return;
    }
}

void PrintCommands::PredlohaClick() {
    switch (PrintDriverSettings::driver()) {
    case PrintDriverSettings::FirstReportEngine:
        firstEngineCover(Use::Show);
        return;
    case PrintDriverSettings::SecondReportEngine:
        secondEngineCover(Use::Show);
        return;
    case PrintDriverSettings::BuiltIn:
        m_session.dialogs().information(kNoTemplateNeeded);
        return;
    default:
        return;
    }
}

void PrintCommands::KavrinTisk() {
    printWithBuiltInDriver(m_session.dialogs(), composeCoverPage(m_session.document()),
                           displayDesignResolution());
}

bool PrintCommands::fillFirstEngineCover() {
    // The recordings are written to the current directory first, because their left and right
    // paths go into the template. The || skips the template fill if writing failed, and either
    // failure ends in the same error string.
    SpineRecordings recordings(QDir::currentPath());
    QString error;
    if (!recordings.write(m_session.document(), &error) ||
        !fillFirstEngineCoverTemplate(m_firstCover, m_session.document(), recordings.leftPath(),
                                      recordings.rightPath(), &error)) {
        m_session.dialogs().error(error);
        return false;
    }
    return true;
}

bool PrintCommands::fillSecondEngineCover() {
    const SecondEngineFill fill =
        fillSecondEngineCoverTemplate(m_secondCover, m_session.document(), QDir::currentPath());
    // The information messages are shown in order even when the fill then fails, and the error
    // comes after them.
    for (const QString& message : fill.messages)
        m_session.dialogs().information(message);
    if (!fill.completed) {
        m_session.dialogs().error(fill.error);
        return false;
    }
    return true;
}

void PrintCommands::firstEngineCover(Use use) {
    // The page is composed only after a successful fill. A failed fill has already told the user.
    if (fillFirstEngineCover())
        useReportPage(use, ReportTemplate::FirstEngineCover, composeReportPage(m_firstCover));
}

void PrintCommands::secondEngineCover(Use use) {
    // The engine's printer set-up is its print dialog; cancelling it prints nothing.
    if (fillSecondEngineCover())
        useReportPage(use, ReportTemplate::SecondEngineCover, composeReportPage(m_secondCover));
}

// Print needs no display. Preview and Show do nothing when none is set.
void PrintCommands::useReportPage(Use use, ReportTemplate which, const Page& page) {
    switch (use) {
    case Use::Print:
        printReportPage(m_session.dialogs(), page);
        break;
    case Use::Preview:
        if (m_display)
            m_display->showPreview(which, page);
        break;
    case Use::Show:
        if (m_display)
            m_display->showTemplate(which, page);
        break;
    }
}
