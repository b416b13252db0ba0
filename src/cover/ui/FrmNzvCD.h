#pragma once

#include <QWidget>

#include "shell/SpineDesigner.h"

class ColorButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The gradient preview Prw: 32 horizontal bands from the first colour at the top to the last.
class GradientPreview : public QWidget {
    Q_OBJECT
public:
    explicit GradientPreview(QWidget* parent = nullptr);
    void setColors(qint32 begin, qint32 end);
    qint32 beginColor() const { return m_begin; }
    qint32 endColor() const { return m_end; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint32 m_begin = 0;
    qint32 m_end = 0;
};

// The spine designer "Název CD": a window beside the main window, always above it, that edits
// the spine title and logo of the document in place. Created once and hidden when closed; its
// place on the screen is kept between runs.
class TFrmNzvCD : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{455, 405};
    static inline const QString kPlacementGroup = QStringLiteral("FrmNzvCD");

    // `owner` is the main window the designer stays above.
    TFrmNzvCD(CoverSession& session, QWidget* owner);
    ~TFrmNzvCD() override;

    SpineDesigner& designer() { return m_designer; }

    QLabel *Label2, *txt, *txtimg, *Label1, *Label3;
    QLineEdit *Edt, *EdLg;
    QPushButton *RxSpeedButton1, *RxSpeedButton5, *RxSpeedButton2, *RxSpeedButton3, *BtnFntLoga,
        *RxSpeedButton6, *RxSpeedButton7, *Button1;
    ColorButton *ClBt1, *ClBt2;
    QToolButton *Vlevo, *Center, *Vpravo;
    QCheckBox *Obr, *Logo;
    QRadioButton *Roz, *Vdl;
    GradientPreview* Prw;
    QComboBox* SP;

    // Shows the window, or brings it forward when shown (LRBtnClick).
    void showDesigner();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void connectControls();
    // The controls from the document, without running their handlers.
    void refresh();
    void savePlacement() const;

    SpineDesigner m_designer;
    bool m_placed = false;
};
