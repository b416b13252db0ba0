#pragma once

#include <QObject>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;

// The picture commands of the menus "&Přední strana" and "&Zadní strana" on the main window:
// for now the three options of each page, "&Konvertovat do ČB" (GrCl1, GrCl2), "&Vlastní
// velikost obrázku" (OrIm1, OrIm2) and "Zobrazit prů&hledně" (TrCl1, TrCl2).
class PictureCommands : public QObject {
    Q_OBJECT
public:
    PictureCommands(CoverSession& session, QObject* parent = nullptr);
    std::vector<CommandItem> commandItems();

private:
    CoverSession& m_session;
};
