#pragma once

#include <QString>
#include <QStringList>

#include "print/ReportPage.h"

// The second report engine's cover template (`FrmPredloha2`): one A4 page with 10 mm margins
// whose pictures, spine titles and barcode are chart boxes showing their picture as background.

inline const QString kSecondEngineCoverJobTitle = QStringLiteral("Obal na CD");

// The template as it stands before any fill.
ReportPage secondEngineCoverTemplate();

struct SecondEngineFill {
    bool completed = true; // false: the default picture could not be read; nothing may print
    QStringList messages;  // the rename messages, in order
    QString error;         // why the fill stopped
};

// The fill (`FormShow`), steps 1 to 18: the front elements follow the front picture and the back
// elements the back picture; the spine titles are drawn anew from the copied title, font,
// gradient and picture. The barcode is never hidden: while the surface hides it, it shows the
// program's default picture ("default.imd" in `folder`, read where it lies) at (632, 1082), below
// the page. A folder without "default.imd" gives the first rename message; when the barcode is
// hidden the fill then stops there.
SecondEngineFill fillSecondEngineCoverTemplate(ReportPage& cover, const CoverDocument& document,
                                               const QString& folder);

inline const QString kDefaultPictureNotRenamed =
    QStringLiteral("Nelze přejmenovat obrázek Default.imd na Default.bmp !");
inline const QString kDefaultPictureNotRenamedBack =
    QStringLiteral("Nelze přejmenovat obrázek Default.bmp na Default.imd !");
