#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The mask window of "Vložit obsah adresáře": the user's own mask, or "*.MP3" or "*.WAV".
// Created afresh for every use, so it always opens with its defaults.
class TFrmMaska : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMaska(QWidget* parent = nullptr);

    // The chosen mask, or "storno" when the window was cancelled or closed.
    QString chosenMask() const { return m_chosenMask; }

    // Shows the window modally: the mask, or "storno".
    static QString askFileMask(QWidget* parent);

    QRadioButton* Vse;
    QLineEdit* Maska;
    QRadioButton* MP3;
    QRadioButton* WAV;
    QLabel* RxLabel1;
    QLabel* RxLabel2;
    QLabel* RxLabel3;
    QPushButton* Button1;
    QPushButton* Button2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main window's TypMasky: records the chosen mask.
    void TypMasky(const QString& mask) { m_chosenMask = mask; }
    void Button1Click();
    void Button2Click();

    QString m_chosenMask = QStringLiteral("storno");
};
