#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;

// The barcode commands of the main window: showing and hiding the barcode ("&Zobrazit" in
// "Čár&ový kód", CrKod, and the tool-bar item CarKod) and setting its number. The number dialog
// itself is a window (FrmSetCK) over BarcodeNumberEntry; moving the barcode is the placement
// mode's.
class BarcodeCommands : public QObject {
    Q_OBJECT
public:
    BarcodeCommands(CoverSession& session, QObject* parent = nullptr);
    std::vector<CommandItem> commandItems();

    // Shows the barcode when hidden, hides it when shown.
    void CrKodClick();
    // A new number: the element takes the symbol's own size again, ending any stretching. The
    // number it holds already changes nothing.
    static void setNumber(CoverSession& session, const QString& number);

private:
    CoverSession& m_session;
};

// The number dialog without its widgets. It does not show the element's number: the field
// starts empty and the preview shows "01234567890" until the user types, so confirming at once
// sets that number.
class BarcodeNumberEntry {
public:
    static inline const QString kStartNumber = QStringLiteral("01234567890");

    explicit BarcodeNumberEntry(CoverSession& session) : m_session(session) {}

    const QString& previewNumber() const { return m_preview; }
    // Every change of the field: the preview takes the text, and the project counts as changed
    // even if the dialog is cancelled afterwards.
    void Edit1Change(const QString& text);
    // "Nastavit číslo": the element takes the preview's number.
    void ImageButton1Click();

private:
    CoverSession& m_session;
    QString m_preview = kStartNumber;
};
