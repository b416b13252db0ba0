/*
 * Binds the CrKod and CarKod items to a single command that flips CK.visible, and sets the number
 * through a session edit that also resets the element's size. BarcodeNumberEntry holds the typed
 * number until the user confirms it.
 */
#include "shell/BarcodeCommands.h"

#include "cover/BarcodeSymbol.h"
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
    // Each click is one session edit that inverts the flag.
    m_session.edit([](CoverDocument& doc) { doc.CK.visible = !doc.CK.visible; });
}

void BarcodeCommands::setNumber(CoverSession& session, const QString& number) {
    if (session.document().CK.number == number)
        return;
    session.edit([&](CoverDocument& doc) {
        doc.CK.number = number;
        // The size is the symbol's own at the screen dpi, and it replaces any width and height set
        // before.
        const QSize own = barcodeSymbolSize(kBarcodeScreenDpi);
        doc.CK.rect.width = own.width();
        doc.CK.rect.height = own.height();
    });
}

void BarcodeNumberEntry::Edit1Change(const QString& text) {
    m_preview = text;
    m_session.FNoSave();
}

void BarcodeNumberEntry::ImageButton1Click() {
    BarcodeCommands::setNumber(m_session, m_preview);
}
