/*
 * Builds and draws the four spine items of a cover. spineStripLook turns the document's title and
 * logo settings into a look that does not depend on position. drawSpineStrip paints that look into
 * a rectangle as a background (gradient bands or button face), a picture and turned text, all
 * clipped to the rectangle. gradientBands and spineStripTextPlacement compute the band rows and
 * the text cell corner that drawing relies on. layOutSpineLogo places the strips, logo boxes and
 * separators along the fixed spine rows, and applyLogoLayout measures the logo text and writes
 * that layout back into the document.
 */
#include "cover/SpineStrip.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "cover/CoverPainter.h"
#include "cover/TextLayout.h"

namespace {
// Interpolates one colour channel linearly at step k of steps, rounding halves away from zero; for
// example start 0, end 255, k 1, steps 2 gives 0 + lround(127.5) = 128. Zero or negative steps (a
// one-band gradient) give the start value.
int roundedChannel(int start, int end, int k, int steps) {
    if (steps <= 0)
        return start;
    return start + int(std::lround(double(k) * (end - start) / steps));
}

// Left maps to ReadingStart and Right to ReadingEnd; Center and any value outside the switch fall
// through to Middle.
StripTextPosition positionFor(SpinePlacement placement) {
    switch (placement) {
    case SpinePlacement::Left:
        return StripTextPosition::ReadingStart;
    case SpinePlacement::Right:
        return StripTextPosition::ReadingEnd;
    case SpinePlacement::Center:
        break;
    }
    return StripTextPosition::Middle;
}

void drawGradient(QPainter& painter, const QRect& target, const QColor& start, const QColor& end) {
    // Band rows count from the target's top, so each band is shifted by target.top() and fills the
    // full target width.
    for (const GradientBand& band : gradientBands(target.height(), start, end)) {
        painter.fillRect(
            QRect(target.left(), target.top() + band.firstRow, target.width(), band.endRow - band.firstRow),
            band.color);
    }
}

void drawPicture(QPainter& painter, const QRect& target, const SpineStripLook& look, PictureCache* cache) {
    if (look.picture.isNull())
        return;
    // A stretched picture goes through the cache when one is given; otherwise it is drawn scaled
    // straight into the target.
    if (look.stretchPicture) {
        if (cache)
            cache->draw(painter, look.picture, target, target, false, false);
        else
            look.picture.draw(painter, QRectF(target));
        return;
    }
    const QImage tile = look.picture.image();
    // A picture that yields no image tiles nothing, so the background painted before it stays
    // visible.
    if (tile.isNull())
        return;
    // Tiles start at the top-left corner; the clip cuts them off at the right and bottom edges.
    painter.setBrushOrigin(target.topLeft());
    painter.fillRect(target, QBrush(tile));
}

void drawRotatedText(QPainter& painter, const QRect& target, const SpineStripLook& look) {
    if (look.text.isEmpty())
        return;
    const StripTextPlacement place = spineStripTextPlacement(target, look);
    // The translate comes before the rotate so that the rotation turns around the cell corner,
    // which then becomes the origin the text line is drawn from.
    painter.translate(place.cellOrigin);
    // Upwards the tops of the letters face left, downwards they face right.
    painter.rotate(look.readsUpwards ? -90 : 90);
    drawTextLine(painter, QPointF(0, 0), look.text, look.font.toQFont(), toQColor(look.font.color));
}
} // namespace

// Example: height 512 gives n 256 and rowAt(k) = 512 - 2k. Band 0 covers rows 510 to 512 (the
// bottom) in the start colour, and band 255 covers rows 0 to 2 in the end colour. Neighbouring
// bands share their edge row, so the bands cover 0..height without gaps or overlap. Below 256 rows
// each band is exactly one row. A height of zero or less gives no bands.
std::vector<GradientBand> gradientBands(int height, const QColor& startColor, const QColor& endColor) {
    std::vector<GradientBand> bands;
    if (height <= 0)
        return bands;
    // The band count is capped at 256, so tall strips get bands several rows high.
    const int n = std::min(height, 256);
    bands.reserve(size_t(n));
    const auto rowAt = [&](int k) { return height - int(std::lround(double(k) * height / n)); };
    for (int k = 0; k < n; ++k) {
        GradientBand band;
        band.firstRow = rowAt(k + 1);
        band.endRow = rowAt(k);
        // Steps of n - 1 make the last band reach the end colour exactly; with a single band (n =
        // 1) the steps are 0 and the start colour is used.
        band.color = QColor(roundedChannel(startColor.red(), endColor.red(), k, n - 1),
                            roundedChannel(startColor.green(), endColor.green(), k, n - 1),
                            roundedChannel(startColor.blue(), endColor.blue(), k, n - 1));
        bands.push_back(band);
    }
    return bands;
}

StripTextPlacement spineStripTextPlacement(const QRect& target, const SpineStripLook& look) {
    // LineMeasure measures an empty text as one blank, so even an empty title has a nonzero cell
    // depth.
    const QSize textSize = LineMeasure(look.font.toQFont())(look.text);
    const int textLength = textSize.width();
    const int cellDepth = textSize.height();
    const int length = target.height();
    // The margin is 3% of the strip length, for example lround(445 * 0.03) = 13 for a full spine.
    const int endMargin = int(std::lround(length * 0.03));

    // Distance from the reading start end of the strip to where the text begins.
    int offset = 0;
    switch (look.position) {
    case StripTextPosition::ReadingStart:
        offset = endMargin;
        break;
    case StripTextPosition::Middle:
        // A text longer than the strip gives a negative offset; the clip in drawSpineStrip cuts
        // the overhang at both ends.
        offset = (length - textLength) / 2;
        break;
    case StripTextPosition::ReadingEnd:
        // Example: length 445 and text 100 give 445 - 13 - 100 = 332.
        offset = length - endMargin - textLength;
        break;
    }
    // Across the strip the text cell is centred; the clip keeps it inside the strip.
    const int cellLeft = target.left() + (target.width() - cellDepth) / 2;
    // Upwards the text runs from the bottom; downwards from the top.
    if (look.readsUpwards)
        return {QPoint(cellLeft, target.top() + length - offset)};
    // Reading downwards, the cell's top edge faces right after the 90° turn, so its corner lies on
    // the right side of the cell, cellDepth to the right of cellLeft.
    return {QPoint(cellLeft + cellDepth, target.top() + offset)};
}

// Title strips take their colours from the spine's left or right getters. Logo boxes always show a
// gradient, get no picture and always centre their text. TXTL runs from lastColor at the bottom to
// firstColor, and TXTR the other way round.
SpineStripLook spineStripLook(const CoverDocument& document, SpineItem item) {
    SpineStripLook look;
    const SpineTitle& spine = document.spine;
    const SpineLogo& logo = document.logo;
    switch (item) {
    case SpineItem::CDL:
    case SpineItem::CDR: {
        const bool left = item == SpineItem::CDL;
        look.gradientShown = spine.gradientShown;
        look.startColor = toQColor(left ? spine.leftStartColor() : spine.rightStartColor());
        look.endColor = toQColor(left ? spine.leftEndColor() : spine.rightEndColor());
        // The strips show their picture only while the gradient is switched off.
        if (!spine.gradientShown)
            look.picture = spine.picture;
        look.stretchPicture = spine.stretchPicture;
        look.text = spine.text;
        look.font = spine.font;
        look.readsUpwards = left;
        look.position = positionFor(spine.placement);
        break;
    }
    case SpineItem::TXTL:
    case SpineItem::TXTR: {
        const bool left = item == SpineItem::TXTL;
        look.gradientShown = true;
        look.startColor = toQColor(left ? logo.lastColor : logo.firstColor);
        look.endColor = toQColor(left ? logo.firstColor : logo.lastColor);
        look.text = logo.text;
        look.font = logo.font;
        look.readsUpwards = left;
        look.position = StripTextPosition::Middle;
        break;
    }
    }
    return look;
}

ElementRect spineItemRect(const CoverDocument& document, SpineItem item) {
    switch (item) {
    case SpineItem::CDL:
        return document.spine.CDL;
    case SpineItem::CDR:
        return document.spine.CDR;
    case SpineItem::TXTL:
        return document.logo.TXTL;
    case SpineItem::TXTR:
        return document.logo.TXTR;
    }
    // Any value outside the enum gives a default rectangle.
    return {};
}

// Title strips follow spine.visible. Logo boxes follow logo.itemsVisible, which applyLogoLayout
// keeps equal to logo.shown.
bool spineItemVisible(const CoverDocument& document, SpineItem item) {
    if (item == SpineItem::CDL || item == SpineItem::CDR)
        return document.spine.visible;
    return document.logo.itemsVisible;
}

const char* spineItemName(SpineItem item) {
    switch (item) {
    case SpineItem::CDL:
        return "CDL";
    case SpineItem::CDR:
        return "CDR";
    case SpineItem::TXTL:
        return "TXTL";
    case SpineItem::TXTR:
        return "TXTR";
    }
    // Any value outside the enum gives an empty name.
    return "";
}

// Empty targets are skipped. save/restore wraps the clip, brush origin, translate and rotate set
// by the helpers, so the caller's painter comes back unchanged. The order is background, then
// picture, then text on top.
void drawSpineStrip(QPainter& painter, const QRect& target, const SpineStripLook& look, PictureCache* cache) {
    if (target.width() <= 0 || target.height() <= 0)
        return;
    painter.save();
    // IntersectClip keeps any clip the caller already set.
    painter.setClipRect(target, Qt::IntersectClip);
    if (look.gradientShown)
        drawGradient(painter, target, look.startColor, look.endColor);
    else
        painter.fillRect(target, toQColor(Colors::ButtonFace));
    drawPicture(painter, target, look, cache);
    drawRotatedText(painter, target, look);
    painter.restore();
}

// The separator is clamped to 0..435 (kSpineLength - 10). Example: textWidth 100 and separator 5
// give a titleLength of 445 - 10 - 100 - 5 = 330. IMGL starts at 939, TXTL runs from 944 for 110
// rows to 1054, which is the spine's end. TXTR starts at 609, IMGR at 719, and CDR runs from 724
// for 330 rows to 1054. CDL keeps its top from current; only its height changes.
SpineLayout layOutSpineLogo(const SpineLayout& current, int textWidth, int separator, bool logoShown) {
    SpineLayout next = current;
    const int lineHeight = std::clamp(separator, 0, kSpineLength - 10);
    next.IMGL.height = lineHeight;
    next.IMGR.height = lineHeight;
    if (!logoShown) {
        next.CDL.height = kSpineLength;
        next.CDR.top = kSpineTop;
        next.CDR.height = kSpineLength;
        return next;
    }
    // Room left for the title: the full length less the logo box (text + 10) and the line.
    const int width = std::clamp(textWidth, 0, kSpineLength - 10 - lineHeight);
    const int titleLength = kSpineLength - 10 - width - lineHeight;
    next.CDL.height = titleLength;
    next.IMGL.top = kSpineTop + titleLength;
    next.TXTL.top = kSpineTop + (kSpineLength - 10 - width);
    next.TXTL.height = width + 10;
    next.TXTR.top = kSpineTop;
    next.TXTR.height = width + 10;
    next.IMGR.top = kSpineTop + 10 + width;
    next.CDR.top = kSpineTop + 10 + width + lineHeight;
    next.CDR.height = titleLength;
    return next;
}

int logoTextWidth(const TextFont& font, const QString& text) {
    return measureTextLine(font, text).width();
}

void applyLogoLayout(SpineTitle& spine, SpineLogo& logo) {
    // The six rectangles are gathered from two document parts into one layout, laid out together
    // and copied back member by member.
    const SpineLayout current{spine.CDL, logo.IMGL, logo.TXTL, logo.TXTR, logo.IMGR, spine.CDR};
    const SpineLayout next =
        layOutSpineLogo(current, logoTextWidth(logo.font, logo.text), logo.lineHeight, logo.shown);
    spine.CDL = next.CDL;
    spine.CDR = next.CDR;
    logo.IMGL = next.IMGL;
    logo.IMGR = next.IMGR;
    logo.TXTL = next.TXTL;
    logo.TXTR = next.TXTR;
    // Only the logo items' visibility changes with shown; with the logo hidden their rectangles
    // stay as they were.
    logo.itemsVisible = logo.shown;
}
