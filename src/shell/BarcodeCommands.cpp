#include "shell/BarcodeCommands.h"

#include "shell/CoverSession.h"

BarcodeCommands::BarcodeCommands(CoverSession& session, QObject* parent)
    : QObject(parent), m_session(session) {}

std::vector<CommandItem> BarcodeCommands::commandItems() {
    return {
        {"CrKod", [this] { CrKodClick(); }},
        {"CarKod", [this] { CrKodClick(); }},
    };
}

void BarcodeCommands::CrKodClick() {
    m_session.edit([](CoverDocument& doc) { doc.CK.visible = !doc.CK.visible; });
}
