#pragma once

#include <QString>
#include <array>

#include "print/ReportPage.h"

// The first report engine's two templates: the cover (`FrmPredloha`) and the disc label
// (`FrmPredlohaCD`), each one B5 page (182 x 257 mm) whose components stand at their template
// rectangles until a fill moves them.

inline const QString kFirstEngineCoverJobTitle = QStringLiteral("Obal pro CD");
inline const QString kDiscLabelTemplateJobTitle = QStringLiteral("Potisk na CD");

// The cover template as it stands before any fill.
ReportPage firstEngineCoverTemplate();

// The cover fill (`Button1Click`): copies the document into the template. The front elements
// follow the front picture and the back elements the back picture (the template keeps its own
// page rectangles), texts and pictures grow as the engine draws them, and every component takes
// the visibility of its source. The spine titles come from the recordings the caller wrote just
// before: when one cannot be read, the fill stops there with the message in `error` (visibility
// not copied) and returns false.
bool fillFirstEngineCoverTemplate(ReportPage& cover, const CoverDocument& document,
                                  const QString& leftRecording, const QString& rightRecording,
                                  QString* error);

// Gives every component of a cover template (either engine's) the visibility of its source on the
// design surface; the barcode is left to the caller.
void copyCoverVisibility(ReportPage& cover, const CoverDocument& document);

// The four white pictures of the disc label window that blank out everything round the label,
// as the window has them: RR, RT, RL, RB.
struct DiscLabelMasks {
    ElementRect RR{609, 72, 242, 553};
    ElementRect RT{0, 0, 857, 86};
    ElementRect RL{-1, 63, 158, 553};
    ElementRect RB{1, 537, 857, 127};
};

// The disc-label template as it stands before any fill.
ReportPage discLabelTemplate();

// The disc-label fill (`FormShow`): the label picture two pixels further left and up and 6 x 4
// pixels larger, the texts at their exact rectangles and fonts, the masks where the window has
// them. Visibility is not copied.
void fillDiscLabelTemplate(ReportPage& label, const DiscLabel& disc, const DiscLabelMasks& masks = {});
