#pragma once

#include <QMainWindow>
#include <QSize>
#include <optional>

#include "contents/ContentsListing.h"
#include "shell/CoverSession.h"

class DesignScrollArea;
class DesignSurface;
class PlacementController;
class EditingRows;
class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;
class UserDialogs;

// The main window: menus, tool bar, the design surface with the cover and the status bar with
// the hints. It shows the state of the cover session and forwards its commands to it.
class TFrmMain : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString kPlacementGroup = QStringLiteral("FrmMain");
    static constexpr QSize kRestoredSize{1032, 748};
    static constexpr int kBarHeight = 31;
    static inline const QString kHelpFile = QStringLiteral("Ravelund.html");

    // Takes the current directory as the program's start directory and registers the project
    // file type with the desktop.
    explicit TFrmMain(UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TFrmMain() override;

    CoverSession& session() { return m_session; }
    PlacementController& placement() { return *m_placement; }

    // The project named on the command line, already joined and absolute; empty for none.
    void Params(const QString& projectPath);
    // Shows the window where the user left it, or maximised the first time.
    void showAtStart();

    // The application's hint handler: the long part of `hint` goes to the status bar.
    void ShowHint(const QString& hint);
    // "short|long": the parts of a hint; a hint without "|" serves as both.
    static QString shortHint(const QString& hint);
    static QString longHint(const QString& hint);

    // ---- Menus and their items.
    QMenu *Soubor1, *pravy1, *Pednstrana1, *Zadnstrana1, *rovkd1, *NlepkaCD1, *Vzhledoken1, *ablony1,
        *Nastaven1, *Informace1;
    QAction *Novy1, *Otevt1, *Fsave2, *Uloitjako1, *Nhled4, *Tisk2, *Konec1;
    QAction *Zpet, *Znovu;
    QAction *Vloitobsahadrese1, *Vloitskladbyzeznaek1, *Vloitadrese1, *Smazattexy1, *JenPredni, *JenZadni,
        *Obstrany1;
    QAction *Otevt2, *dn1, *GrCl1, *OrIm1, *Otevtpohyblivobrzek1, *dnpohyblivobrzek1, *TrCl1,
        *Velikostoknadleobrku1, *Pemstitdopednstrany1, *ZmenPos1;
    QAction *Otevt3, *dn2, *Rozmazatobrzek1, *GrCl2, *OrIm2, *Otevtpohyblivobrzek2, *dnpohyblivobrzek2,
        *TrCl2, *Velikostoknadleobrku2, *Pemstitdopednstrany2, *ZmenPos2;
    QAction *CrKod, *Nastavit1, *Pesunout1;
    QAction* TisknaCD1;
    QAction *Otevtpozice1, *MSavePos, *Standartnpozice1, *ZmenPos;
    QAction *ablona11, *ablona21, *ablona31, *ablona41, *ablona51, *InternetObal, *Standartnpozice2;
    QAction* Nastaven2;
    QAction *Npovda1, *Oprogramu1, *Odeslatinformaceochyb1;

    // ---- Tool bar, design surface, status bar.
    QWidget* Bar;
    QToolButton *FNew, *FOpen, *Fsave, *SaveAs, *ImgMain, *ImgBack, *PotickCD, *ClrTxt, *Predloha, *View,
        *Tisk, *CarKod, *Komplet, *APohyb, *Info;
    DesignScrollArea* SB;
    DesignSurface* Panel1;
    QStatusBar* StatusBar;
    QLabel* StatusPanel;

    // ---- Handlers.
    void FNewClick();
    void FOpenClick();
    void FsaveClick();
    void SaveAsClick();
    void Konec1Click();
    void ZpetClick();
    void ZnovuClick();
    void Vloitobsahadrese1Click();
    void Vloitadrese1Click();
    void Vloitskladbyzeznaek1Click();
    void Npovda1Click();
    void InfoClick();
    void ClrTxtClick();

signals:
    // The window agreed to close; the program ends.
    void closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void FormCreate();
    void FormShow();
    void setSaveEnabled(bool enabled);
    // Ticks of the option items follow the document.
    void refreshChecks();
    void documentChanged();
    void appendContentsLine(const QString& line);
    void finishContentsCommand(ContentsListing::Outcome outcome);
    void savePlacement() const;

    UserDialogs& m_dialogs;
    CoverSession m_session;
    ContentsListing m_contents;
    EditingRows* m_editingRows = nullptr;
    QString m_commandLinePath;
    bool m_shown = false;
    // Placement mode, position buttons and selection handle; binds ZmenPos, ZmenPos1, ZmenPos2, APohyb.
    PlacementController* m_placement = nullptr;
    QString m_surfaceHintItem;
    QTimer* m_contentsRefresh;
    // The contents listing under way: one edit from its first line to its end.
    std::optional<CoverSession::Edit> m_contentsEdit;
};
