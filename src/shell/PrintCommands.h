#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "print/PagePrinting.h"
#include "print/ReportPage.h"
#include "print/TemplateDisplay.h"
#include "shell/CommandItems.h"

class CoverSession;
class TemplateDisplay;

// The print, preview and template commands of the main window (tool-bar items `Tisk`, `View`,
// `Predloha`; menu items `Tisk2`, `Nhled4`): each reads the setting `Drv` at its use and goes
// through the driver chosen there. The report templates live as long as the commands: each fill
// overwrites what the one before put in.
class PrintCommands : public QObject {
    Q_OBJECT
public:
    explicit PrintCommands(CoverSession& session, QObject* parent = nullptr);
    ~PrintCommands() override;

    // Installs the commands on `window` (installCommands), answering its items Tisk, Tisk2, View,
    // Nhled4 and Predloha.
    static PrintCommands* install(QObject& window, CoverSession& session);
    std::vector<CommandItem> commandItems();

    // Where the template and preview windows show; without one, preview and template show nothing.
    void setTemplateDisplay(TemplateDisplay* display) { m_display = display; }
    // The same, kept by the commands for as long as they live.
    void adoptTemplateDisplay(std::unique_ptr<TemplateDisplay> display);

    const ReportPage& firstEngineCover() const { return m_firstCover; }
    const ReportPage& secondEngineCover() const { return m_secondCover; }

public Q_SLOTS:
    // "&Tisk": 0 the first engine's cover template, 1 the second engine's, 2 the built-in driver.
    void TiskClick();
    // "Ná&hled": 0 and 2 preview the first engine's cover template, 1 the second engine's.
    void ViewClick();
    // "Předloha": 0 and 1 show their engine's template window; 2 tells that it needs none.
    void PredlohaClick();
    // The built-in driver: the print dialog, then the cover as one page, job "Tisk obalu CD".
    void KavrinTisk();

private:
    enum class Use { Print, Preview, Show };
    void firstEngineCover(Use use);
    void secondEngineCover(Use use);
    void useReportPage(Use use, ReportTemplate which, const Page& page);
    // Fills the first engine's cover template through the spine recordings, which are gone
    // again when it returns. False, told to the user, when the fill could not be done.
    bool fillFirstEngineCover();
    bool fillSecondEngineCover();

    CoverSession& m_session;
    std::unique_ptr<TemplateDisplay> m_ownedDisplay;
    TemplateDisplay* m_display = nullptr;
    ReportPage m_firstCover;
    ReportPage m_secondCover;
};
