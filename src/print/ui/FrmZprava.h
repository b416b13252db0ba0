#pragma once

#include <QDialog>

#include "print/SupportMail.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The support mail offered for copying by hand, when no mail program took the mail link.
class TFrmZprava : public QDialog {
    Q_OBJECT
public:
    explicit TFrmZprava(const SupportMail& mail, QWidget* parent = nullptr);

    QLabel* Popis;
    QLineEdit* Komu;
    QLineEdit* Predmet;
    QPlainTextEdit* Zprava;
    QPushButton* Kopirovat;
    QPushButton* Zavrit;

    // The whole message, address and subject included, to the clipboard.
    void KopirovatClick();

private:
    SupportMail m_mail;
};
