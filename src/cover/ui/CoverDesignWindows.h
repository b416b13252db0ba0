#pragma once

#include <QObject>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;
class QToolButton;
class TFrmNzvCD;

// The main window's commands that open the cover's design windows: the spine designer (the
// surface button LRBtn " Název CD" and a click on a spine strip or logo box) and the barcode
// number dialog ("&Nastavit číslo", Nastavit1). The spine designer is created with the commands
// and lives as long as the main window.
class CoverDesignWindows : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; its design surface, when it has one, gets the button LRBtn.
    CoverDesignWindows(CoverSession& session, QObject* window);
    ~CoverDesignWindows() override;
    std::vector<CommandItem> commandItems();

    TFrmNzvCD* spineDesigner() const { return m_spineDesigner; }
    QToolButton* spineButton() const { return m_LRBtn; }

    // Shows the spine designer without blocking the main window.
    void LRBtnClick();
    // Shows the barcode number dialog modally; it is gone when this returns.
    void Nastavit1Click();

private:
    CoverSession& m_session;
    QWidget* m_window = nullptr;
    TFrmNzvCD* m_spineDesigner = nullptr; // owned by the main window
    QToolButton* m_LRBtn = nullptr;
};
