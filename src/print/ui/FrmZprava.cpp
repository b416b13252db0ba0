/*
 * Shows a support mail read-only, with the address and subject in line fields and the body in a
 * non-wrapping text area. A button copies the whole message to the clipboard. The dialog keeps its
 * own copy of the mail as a member, so what it copies does not depend on the caller's object
 * living on.
 */
#include "print/ui/FrmZprava.h"

#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmZprava::TFrmZprava(const SupportMail& mail, QWidget* parent) : QDialog(parent), m_mail(mail) {
    setObjectName(QStringLiteral("FrmZprava"));
    setWindowTitle(QStringLiteral("Informovat o chybě"));

    Popis =
        new QLabel(QStringLiteral("Poštovní program se nepodařilo otevřít. Zkopírujte zprávu, doplňte popis "
                                  "chyby a pošlete ji na uvedenou adresu."),
                   this);
    Popis->setObjectName(QStringLiteral("Popis"));
    Popis->setWordWrap(true);

    Komu = new QLineEdit(mail.address, this);
    Komu->setObjectName(QStringLiteral("Komu"));
    Predmet = new QLineEdit(mail.subject, this);
    Predmet->setObjectName(QStringLiteral("Predmet"));
    // Read-only, so the fields always show what the copy button takes from m_mail rather than from
    // the fields.
    for (QLineEdit* field : {Komu, Predmet})
        field->setReadOnly(true);
    Zprava = new QPlainTextEdit(this);
    Zprava->setObjectName(QStringLiteral("Zprava"));
    Zprava->setPlainText(mail.body);
    Zprava->setReadOnly(true);
    // Without wrapping, each report line such as "Scale=100" stays on one line.
    Zprava->setLineWrapMode(QPlainTextEdit::NoWrap);

    Kopirovat = new QPushButton(QStringLiteral("&Kopírovat"), this);
    Kopirovat->setObjectName(QStringLiteral("Kopirovat"));
    Kopirovat->setToolTip(QStringLiteral("Zkopíruje zprávu do schránky"));
    Kopirovat->setDefault(true);
    Zavrit = new QPushButton(QStringLiteral("&Zavřít"), this);
    Zavrit->setObjectName(QStringLiteral("Zavrit"));
    Zavrit->setToolTip(QStringLiteral("Zavřít okno"));

    auto* header = new QFormLayout;
    header->addRow(QStringLiteral("Komu:"), Komu);
    header->addRow(QStringLiteral("Předmět:"), Predmet);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Kopirovat);
    buttons->addWidget(Zavrit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Popis);
    layout->addLayout(header);
    // A stretch factor of 1 gives the message area all the extra height when the window is
    // resized.
    layout->addWidget(Zprava, 1);
    layout->addLayout(buttons);
    resize(520, 480);

    connect(Kopirovat, &QPushButton::clicked, this, &TFrmZprava::KopirovatClick);
    // Closing hides the dialog; it is deleted only when its creator has set WA_DeleteOnClose, as
    // PrinterCommands does.
    connect(Zavrit, &QPushButton::clicked, this, &QDialog::close);
}

void TFrmZprava::KopirovatClick() {
    // Copies the plain-text form with its "Komu:" and "Předmět:" lines, not the encoded link.
    QGuiApplication::clipboard()->setText(m_mail.plainText());
}
