#pragma once

#include <QRectF>
#include <QSize>
#include <array>

#include "cover/CoverDocument.h"

class QPainter;

// The fixed items of the disc label, in pixels of its white label panel (origin at the panel's
// top-left corner, 96 pixels per inch). The layout is made for label paper CD02: a disc of
// 118 mm with a centre hole of 44 mm, which the default disc picture of 446 pixels matches.
namespace DiscLabelItems {

inline constexpr QSize kPanelSize{637, 559};

// The mask over the disc picture: white, with a transparent disc filling it, so that the picture
// shows only inside the circle.
inline constexpr ElementRect kMaskRect{157, 86, 452, 451};
// The centre hole: a white disc, transparent outside it.
inline constexpr ElementRect kCentreRect{303, 230, 161, 163};

// Plain white pictures that blank out everything round the label's square.
struct Blank {
    const char* name;
    ElementRect rect;
};
// In the order the label prints them: top, bottom, left, right.
inline constexpr std::array<Blank, 4> kBlanks{{
    {"RT", {0, 0, 857, 86}},
    {"RB", {1, 537, 857, 127}},
    {"RL", {-1, 63, 158, 553}},
    {"RR", {609, 72, 242, 553}},
}};
inline const QString kBlankHint = QStringLiteral("Nálepka CD");

// The mask and the centre hole drawn stretched into `target`, as vector shapes: the same on the
// screen and on paper, where their round edges print at the printer's resolution.
void drawMask(QPainter& painter, const QRectF& target);
void drawCentre(QPainter& painter, const QRectF& target);
// The plain white picture of the blanks.
Picture whitePicture();

} // namespace DiscLabelItems
