#pragma once

#include <QDialog>

class IntegerSpinEdit;
class PrinterInformationSource;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Výběr ovladače pro tisk": which driver prints, and, for the built-in one, the correction added
// to the printer's resolution. The chosen driver is stored at once; the correction on "&Ok".
class TFrmDriver : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 263;
    // The window's heights as designed, title bar and border included: the lower one cuts the
    // extended row off, the higher one shows it. The inside is kFrameHeight lower.
    static constexpr int kCollapsedHeight = 110;
    static constexpr int kExpandedHeight = 150;
    static constexpr int kFrameHeight = 24;

    explicit TFrmDriver(PrinterInformationSource& printers, QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* Combo;
    QCheckBox* Roz;
    QPushButton* Button1;
    QPushButton* Button3;
    QLabel* Label2;
    IntegerSpinEdit* LogPx;
    QPushButton* Button2;
    QLabel* Val;

    // Each time the dialog is shown: the stored settings and the printer's resolution.
    void FormShow();
    // The user picked the entry at `index`.
    void ComboChange(int index);
    void RozClick();
    // "&Ok": the one-side views follow the driver, the correction is stored, the dialog closes.
    void Button1Click();
    // "Původní": the correction field back to 0, stored only on "&Ok".
    void Button2Click();
    void Button3Click();

signals:
    // On confirming: whether "Jen &přední strana" and "Jen &zadní strana" are offered.
    void oneSideViewsChanged(bool offered);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setWindowHeight(int height);

    PrinterInformationSource& m_printers;
};
