#pragma once

#include <QDialog>
#include <memory>

#include "shell/BarcodeCommands.h"

class QLineEdit;
class QToolButton;

// The symbol of a number drawn stretched over the whole widget, as the number dialog previews it.
class BarcodePreview : public QWidget {
    Q_OBJECT
public:
    explicit BarcodePreview(QWidget* parent = nullptr);
    const QString& number() const { return m_number; }
    void setNumber(const QString& number);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_number;
};

// The barcode number dialog "Čárový kód", created for one use and shown modally: a preview of
// the symbol, the field for the number, "Storno" and "Nastavit číslo".
class TFrmSetCK : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kClientSize{140, 124};

    explicit TFrmSetCK(CoverSession& session, QWidget* parent = nullptr);
    ~TFrmSetCK() override;

    BarcodePreview* CKPrw;
    QLineEdit* Edit1;
    QToolButton* ImageButton2; // "Storno"
    QToolButton* ImageButton1; // "Nastavit číslo"

    void Edit1Change(const QString& text);
    void ImageButton1Click();
    void ImageButton2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    BarcodeNumberEntry m_entry;
    bool m_centred = false;
};
