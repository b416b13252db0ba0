#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "shell/CommandItems.h"

class CoverSession;

// The commands of the menus "Vz&hled oken" and "Ša&blony", the tool-bar item `Komplet` and the
// three views of "Úpra&vy": saving and opening layouts, the layouts shipped beside the program,
// and showing one page or both. Each layout command is one undo step; the views are not edits.
class LayoutCommands : public QObject {
    Q_OBJECT
public:
    static inline const QString kPositionsFilter =
        QStringLiteral("Pozice oken (*.pos)|*.pos|Všechny soubory (*.*)|*.*");
    static inline const QString kStandardLayout = QStringLiteral("default.pod");
    static inline const QString kCompleteCoverLayout = QStringLiteral("d_sablie.pod");
    // "d_sabl1.pod" ... "d_sabl5.pod".
    static QString templateFileName(int number);

    explicit LayoutCommands(CoverSession& session, QObject* parent = nullptr);

    // Installs the commands on `window` (installCommands), answering its items: the actions
    // Otevtpozice1, MSavePos, Standartnpozice1, Standartnpozice2, ablona11 ... ablona51,
    // InternetObal, JenPredni, JenZadni, Obstrany1 and the tool button Komplet.
    static LayoutCommands* install(QObject& window, CoverSession& session);
    std::vector<CommandItem> commandItems();

    // The file the layout accessor was last pointed at; empty before the first layout command.
    const QString& layoutFilePath() const { return m_layoutFile; }

    // Applies a layout file kept beside the program (the session's start directory, the program's
    // own folder, wherever the current directory has been moved to).
    void applyShippedLayout(const QString& fileName);

public Q_SLOTS:
    // "&Uložit tyto pozice".
    void MSavePosClick();
    // "&Otevřít jiné pozice".
    void Otevtpozice1Click();
    // "&Standardní pozice" and "&Standardní pozice oken".
    void Standartnpozice1Click();
    // "Šablona číslo &1" ... "&5".
    void ablona11Click();
    void ablona21Click();
    void ablona31Click();
    void ablona41Click();
    void ablona51Click();
    // "&Kompletní obal (z internetu)" and the tool-bar item Komplet.
    void InternetObalClick();
    // "Jen &přední strana", "Jen &zadní strana", "Obě s&trany".
    void JenPredniClick();
    void JenZadniClick();
    void Obstrany1Click();

private:
    // Where the layout dialogs open.
    QString dialogFolder() const;
    void setFrontShown(bool shown);
    // Shows the back page; the spine strips, logo items and barcode as their own rules say.
    void showBackPage();
    void hideBackPage();
    // After the spine rule: while only the front is shown, the strips and logo items stay hidden.
    void keepBackPageHidden();

    CoverSession& m_session;
    QString m_layoutFile;
    // The save and open dialogs keep the name last chosen in them.
    QString m_saveDialogFile;
    QString m_openDialogFile;
};
