#pragma once

#include <QString>
#include <QUrl>

#include "print/PrinterInformation.h"

// The mail to the program's support that "&Informovat o chybě" prepares: room for the user's
// description, then the printers, the default printer's settings and its status. The program
// sends nothing itself; the mail link hands the message to the user's mail program.
struct SupportMail {
    // The setting that names the support address, and the address used while it is not set.
    static inline const QString kAddressSetting = QStringLiteral("SupportAddress");
    static inline const QString kDefaultAddress = QStringLiteral("podpora@kavrin.cz");
    static inline const QString kSubject = QStringLiteral("Informace z QXN1.60");

    QString address;
    QString subject;
    QString body; // plain text, lines ended by "\n"

    // The report on `printers`, addressed to `address`.
    static SupportMail forPrinters(const PrinterInformation& printers, const QString& address);
    // The support address from the user's settings, or the default one.
    static QString configuredAddress();

    // The report's text as its reader sees it.
    static QString reportBody(const PrinterInformation& printers);

    // "mailto:" address "?Subject=" subject "&Body=" body. Every character a mail link cannot
    // carry as it stands is percent-encoded (UTF-8 for letters beyond ASCII), so no printer name
    // or address can end the body early or add a header of its own.
    QString link() const;
    QUrl url() const;

    // The message as plain text, for copying by hand when no mail program takes the link.
    QString plainText() const;

    // Percent-encodes all but letters, digits, "-", ".", "_", "~", ":", "@" and ",".
    static QString encode(const QString& text);
};
