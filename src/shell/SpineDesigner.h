#pragma once

#include <QObject>
#include <QString>

#include "cover/CoverDocument.h"

class CoverSession;

// What the spine designer window (FrmNzvCD) does, without its widgets: it edits the spine title
// and logo of the session's document in place, every change one edit (one undo step, the
// modified flag set, the windows told), and keeps the few things the window shows that are not
// part of the document (the picture status line, the title preview). Its dialogs go through the
// session's dialogs.
class SpineDesigner : public QObject {
    Q_OBJECT
public:
    static inline const QString kPictureFilter = QStringLiteral(
        "All (*.jpeg;*.jpg;*.gif;*.dib;*.bmp;*.ico;*.emf;*.wmf)|*.jpeg;*.jpg;*.gif;*.dib;*.bmp;*.ico;*.emf;"
        "*.wmf|JPEG Image File (*.jpeg)|*.jpeg|JPEG Image File (*.jpg)|*.jpg|CompuServe GIF Image (*.gif)|"
        "*.gif|Device Independent Bitmap (*.dib)|*.dib|Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|"
        "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
    static inline const QString kNone = QStringLiteral("[none]");
    static inline const QString kStoredShown = QStringLiteral("Obrázek je uložen, zobrazen");
    static inline const QString kStoredHidden = QStringLiteral("Obrázek je uložen, nezobrazen");
    static inline const QString kNotStored = QStringLiteral("Obrázek není uložen");
    // The gradient preview Prw: 32 horizontal bands from the first colour at the top.
    static constexpr int kPreviewSteps = 32;
    // Separator heights offered by SP, 0 to 15.
    static constexpr int kLongestSeparator = 15;

    explicit SpineDesigner(CoverSession& session, QObject* parent = nullptr);

    CoverSession& session() { return m_session; }
    const SpineTitle& spine() const;
    const SpineLogo& logo() const;

    // ---- What the window shows beyond the document.
    // `txtimg`: "(none)" until the window is first shown.
    const QString& pictureStatus() const { return m_pictureStatus; }
    // The file the picture-open dialog starts with: the one last chosen in the main window's
    // background picture dialog.
    void offerPictureFile(const QString& path) { m_offeredPictureFile = path; }
    // `Obr`: the strips show the spine picture rather than the gradient.
    bool pictureShown() const;

    // Opening the window: "[none]" into an absent "ImgLR" and the picture status from the
    // side file of "ImgLRName".
    void FormShow();

    // ---- Title.
    void EdtChange(const QString& text);
    void RxSpeedButton1Click();                  // title font
    void ClBt1Click();                           // title colour
    void setPlacement(SpinePlacement placement); // VlevoClick, CenterClick, VpravoClick
    void RxSpeedButton2Click();                  // first gradient colour
    void RxSpeedButton3Click();                  // last gradient colour

    // ---- Picture.
    void setPictureStretched(bool stretched); // RozClick (true), VdlClick (false)
    void RxSpeedButton5Click();               // open a picture
    // Sets `Obr`; a change of its state runs the picture display (ObrClick).
    void setPictureShown(bool shown);

    // ---- Logo.
    void EdLgChange(const QString& text);
    void BtnFntLogaClick();     // logo font
    void ClBt2Click();          // logo colour
    void RxSpeedButton6Click(); // first logo colour
    void RxSpeedButton7Click(); // last logo colour
    void LogoClick(bool shown);
    void SPChange(int separator);

Q_SIGNALS:
    // The picture status changed; the document's changes come through the session.
    void pictureStatusChanged(const QString& status);

private:
    void setPictureStatus(const QString& status);
    // The picture display for the state `shown` of Obr, inside the caller's edit.
    void ObrClick(bool shown);
    // The side file "ImgLRName" + ".im3" in the current directory.
    bool sideFileExists() const;
    void layOutLogo(CoverDocument& document);

    CoverSession& m_session;
    QString m_offeredPictureFile;
    QString m_pictureStatus = QStringLiteral("(none)");
};
