#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "shell/BlurHandshake.h"
#include "shell/CommandItems.h"
#include "shell/LongWork.h"

class CoverSession;
struct ElementRect;

// The commands of the menus "&Přední strana" and "&Zadní strana" and of the tool-bar items
// `ImgMain` and `ImgBack`: the background pictures (open, default picture, black and white, own
// size), the moving pictures (open, default picture, transparency, size by picture, move to the
// page) and the blur of the back picture. Side 1 is the front page (MainImg, IM1), side 2 the
// back (BckImg, IM2). Every command that changes the cover is one edit.
class PictureCommands : public QObject {
    Q_OBJECT
public:
    static inline const QString kOpenTitle = QStringLiteral("Otevřít obrázek...");
    static inline const QString kPictureFilter = QStringLiteral(
        "Vše (*.jpeg;*.jpg;*.bmp)|*.jpeg;*.jpg;*.bmp|JPEG Image File (*.jpg;*.jpeg)|*.jpg;*.jpeg|"
        "Bitmapy (*.bmp)|*.bmp|Všechny soubory (*.*)|*.*");
    // The program's default picture in the current directory, a bitmap under a neutral name.
    static inline const QString kDefaultPicture = QStringLiteral("default.imd");
    // The source name a default picture is known by; its type is ".bmp".
    static inline const QString kDefaultSourceName = QStringLiteral("default.bmp");
    // Said when there is no default picture to read (it used to be renamed for reading).
    static inline const QString kDefaultMissing =
        QStringLiteral("Nelze přejmenovat obrázek Default.imd na Default.bmp !");

    explicit PictureCommands(CoverSession& session, QObject* parent = nullptr);
    std::vector<CommandItem> commandItems();

    // How long work runs (the window's: off its thread under a busy pointer).
    void setWorkRunner(WorkRunner runner);
    BlurHandshake& blur() { return m_blur; }

    // ---- Backgrounds.
    // "&Otevřít obrázek" and the tool-bar items ImgMain, ImgBack (`ImgMainClick`, `ImgBackClick`).
    void openBackground(int side);
    // "Žá&dný obrázek" (`dn1Click`, `dn2Click`).
    void noBackground(int side);
    // "&Konvertovat do ČB" (`GrCl1Click`, `GrCl2Click`).
    void blackAndWhite(int side);
    // "&Vlastní velikost obrázku" (`OrIm1Click`, `OrIm2Click`).
    void ownSize(int side);

    // ---- Moving pictures.
    // "Otevřít &pohyblivý obrázek".
    void openMovingPicture(int side);
    // "Žád&ný pohyblivý obrázek".
    void noMovingPicture(int side);
    // "Zobrazit prů&hledně" (`TrCl1Click`, `TrCl2Click`).
    void transparency(int side);
    // "Velikost okna dle o&bráku": the picture's size plus one pixel each way.
    void sizeByPicture(int side);
    // "Př&emístit do přední strany" / "Př&emístit do zadní strany".
    void moveToPage(int side);

    // The file last chosen in the background dialog (`OpenPicture1`) and in the moving-picture
    // dialog (`OpenPictureBmp1`); each dialog offers its own again.
    const QString& lastBackgroundFile() const { return m_lastBackgroundFile; }
    const QString& lastMovingPictureFile() const { return m_lastMovingPictureFile; }

    // Where a moving picture goes with "Př&emístit ...": the top-left corner of its page.
    static constexpr int kFrontPageLeft = 52;
    static constexpr int kFrontPageTop = 76;
    static constexpr int kBackPageLeft = 77;
    static constexpr int kBackPageTop = 609;

Q_SIGNALS:
    // A front background was chosen: the disc label's picture-open dialog takes it as its
    // current file.
    void frontBackgroundChosen(const QString& path);
    // Any background (front or back) was chosen: the spine designer's dialog starts with it.
    void backgroundChosen(const QString& path);

private:
    // The picture-open dialog; the chosen file (absolute), or empty when cancelled.
    QString askForPicture(QString& lastFile);
    // The default picture, read in place by its contents. Null, with the user told, when there
    // is none.
    Picture readDefaultPicture();
    // Changes a moving picture's rectangle as one edit; the modified flag is set even when the
    // rectangle stays.
    void placeMovingPicture(int side, const std::function<void(ElementRect&)>& change);

    CoverSession& m_session;
    WorkRunner m_runWork;
    BlurHandshake m_blur;
    QString m_lastBackgroundFile;
    QString m_lastMovingPictureFile;
};
