#pragma once

#include <QWidget>
#include <array>

#include "cdlabel/DiscLabelEditing.h"

class ColorButton;
class CoverSession;
class DiscLabelPanel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// The disc label window "Tisk nálepky pro CD": the label panel at design scale in a scroll area,
// the tool bar (close, open picture, clear texts, print), the arrow pads that move and stretch
// the disc picture, and an editing row per text. Created once with the main window; closing it
// only hides it. Every change of the label is one edit of the session's document.
class FrmCD : public QWidget {
    Q_OBJECT
public:
    using Arrow = DiscLabelEditing::Arrow;
    static constexpr int kTextCount = 4;

    explicit FrmCD(CoverSession& session, QWidget* parent = nullptr);

    DiscLabelPanel& panel() { return *m_panel; }
    QLineEdit* editField(int text) const { return m_rows[size_t(text)].edit; }
    ColorButton* colorButton(int text) const { return m_rows[size_t(text)].color; }
    QToolButton* fontButton(int text) const { return m_rows[size_t(text)].font; }
    QToolButton* alignmentButton(int text, Alignment alignment) const;
    QToolButton* moveArrow(Arrow arrow) const { return m_movePad[size_t(arrow)]; }
    QToolButton* stretchArrow(Arrow arrow) const { return m_stretchPad[size_t(arrow)]; }
    // The index of the selected text, or -1.
    int selectedText() const { return m_selected; }
    // The file the picture-open dialog offers: the disc picture last chosen, or the front
    // background the main window opened since.
    const QString& currentPicture() const { return m_currentPicture; }
    void setCurrentPicture(const QString& path) { m_currentPicture = path; }

    // ---- Handlers.
    void SpeedItem1Click();                 // close (hide)
    void SpeedItem2Click();                 // clear the texts, after the question
    void SpeedItem3Click();                 // print by the driver chosen in the settings
    void SpeedItem4Click();                 // open a disc picture
    void EnhRombButtons1Click(Arrow arrow); // move the picture by the move step
    void EnhRombButtons2Click(Arrow arrow); // stretch the picture by the stretch step, + or -
    void textClick(int text);               // TXT1Click ... txt4Click: select it
    void Panel1Click();                     // release the selection
    void fontClick(int text);               // RxSpeedButton1Click ...
    void colorClick(int text);              // ClBt1Click ...
    void alignmentClick(int text, Alignment alignment);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QLineEdit* edit = nullptr;
        QToolButton* font = nullptr;
        ColorButton* color = nullptr;
        std::array<QToolButton*, 3> alignments{};
    };
    QWidget* makeToolPanel();
    QWidget* makeArrowPad(const QString& name, const QString& hint, std::array<QToolButton*, 4>& pad,
                          void (FrmCD::*handler)(Arrow));
    void makeEditingRows();
    void editFieldChanged(int text, const QString& value);
    void placeSelectedText(const ElementRect& rect);
    // Shows the document's label: the panel, the edit fields, the colour faces, the selection.
    void refresh();

    CoverSession& m_session;
    DiscLabelPanel* m_panel;
    std::array<Row, kTextCount> m_rows{};
    std::array<QToolButton*, 4> m_movePad{};
    std::array<QToolButton*, 4> m_stretchPad{};
    QRadioButton* m_P1 = nullptr;
    QRadioButton* m_P10 = nullptr;
    QRadioButton* m_R1 = nullptr;
    QRadioButton* m_R10 = nullptr;
    QRadioButton* m_Plus = nullptr;
    QRadioButton* m_Minus = nullptr;
    int m_selected = -1;
    bool m_refreshing = false;
    QString m_currentPicture;

public:
    // The step options, for the tests and the handlers.
    QRadioButton* P10() const { return m_P10; }
    QRadioButton* R10() const { return m_R10; }
    QRadioButton* Minus() const { return m_Minus; }
};
