#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "cover/Picture.h"
#include "cover/TextFont.h"

// A rectangle in design-surface pixels.
struct ElementRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ElementRect&) const = default;
};

// One text of the cover or of the disc label.
struct TextElement {
    QString name;
    // Single-line texts hold `text`; the two memos hold `lines`; a memo's display label holds the
    // memo's lines joined with "\n" in `text`.
    QString text;
    QStringList lines;
    bool isMemo = false;
    Alignment alignment = Alignment::Left;
    TextFont font;
    ElementRect rect;
    bool visible = true;

    bool operator==(const TextElement&) const = default;
};

struct PictureElement {
    QString name;
    Picture picture;
    // While a background is converted to black and white: the picture it was converted from, which
    // converting back brings back and saving writes into the side file.
    Picture unconverted;
    ElementRect rect;
    bool visible = true;

    bool operator==(const PictureElement&) const = default;
};

// The ticked picture options of the two pages.
struct PictureOptions {
    bool TrCl1 = false; // front moving picture drawn transparently
    bool TrCl2 = false; // back moving picture drawn transparently
    bool GrCl1 = false; // front background converted to black and white
    bool GrCl2 = false; // back background converted to black and white
    bool OrIm1 = false; // front background in its own size, centred
    bool OrIm2 = false; // back background in its own size, centred

    bool operator==(const PictureOptions&) const = default;
};

// Where the spine title stands, as chosen with the three placement buttons. The left strip
// reads upwards, the right strip downwards: "left" puts the title where reading starts.
enum class SpinePlacement { Left, Center, Right };

// The two spine strips share one title; their gradients are mirrored.
struct SpineTitle {
    QString text = QStringLiteral("Tamberk CD");
    TextFont font{QStringLiteral("Arial"), 11, -15, Colors::Black, StyleBold, 1};
    bool gradientShown = true;
    // First colour: the left strip's end (top) and the right strip's start (bottom) colour.
    qint32 firstColor = Colors::Silver;
    // Last colour: the left strip's start (bottom) and the right strip's end (top) colour.
    qint32 lastColor = Colors::White;
    bool stretchPicture = true; // false: tile
    SpinePlacement placement = SpinePlacement::Center;
    bool visible = true;
    Picture picture;
    ElementRect CDL{52, 609, 24, 445};
    ElementRect CDR{598, 609, 24, 445};

    qint32 leftStartColor() const { return lastColor; }
    qint32 leftEndColor() const { return firstColor; }
    qint32 rightStartColor() const { return firstColor; }
    qint32 rightEndColor() const { return lastColor; }

    bool operator==(const SpineTitle&) const = default;
};

// The optional logo box at one end of each spine strip, with its separator line.
struct SpineLogo {
    bool shown = false;
    // The four logo items are visible; follows `shown` unless the strips are hidden.
    bool itemsVisible = false;
    QString text;
    TextFont font{QStringLiteral("Arial"), 11, -15, Colors::Black, StyleBold, 1};
    qint32 firstColor = Colors::White; // TXTL end colour, TXTR start colour
    qint32 lastColor = Colors::White;  // TXTL start colour, TXTR end colour
    int lineHeight = 2;
    ElementRect TXTL{52, 1009, 24, 45};
    ElementRect TXTR{598, 609, 24, 45};
    ElementRect IMGL{52, 1004, 24, 2};
    ElementRect IMGR{598, 654, 24, 2};

    bool operator==(const SpineLogo&) const = default;
};

struct Barcode {
    QString number = QStringLiteral("02394243051");
    ElementRect rect{440, 624, 137, 68};
    bool visible = false;

    bool operator==(const Barcode&) const = default;
};

struct DiscLabel {
    std::array<TextElement, 4> texts; // TXT1, txt2, txt3, txt4
    PictureElement IMG1;

    bool operator==(const DiscLabel&) const = default;
};

// The six pictures of a project kept beside its file.
struct ImageSlotInfo {
    int number;
    const char* typeKey;   // project key of the slot's picture type
    const char* extension; // side-file extension
    const char* element;   // element that shows the picture
    const char* typeName;  // name under which GetImageType answers for it
};
inline constexpr std::array<ImageSlotInfo, 6> kImageSlots = {{
    {1, "Img1Type", ".im1", "BckImg", "BckImg"},
    {2, "Img2Type", ".im2", "MainImg", "MainImg"},
    {3, "Img3Type", ".im3", "LR", "LR"},
    {4, "Img4Type", ".im4", "IM1", "IM1"},
    {5, "Img5Type", ".im5", "IM2", "IM2"},
    {6, "Img6Type", ".im6", "IMG1", "CD"},
}};

// The picture type of a source name: the last four characters of its file-name part
// (".jpg", ".bmp", "jpeg" for a .jpeg file).
QString pictureTypeOf(const QString& sourceName);

// Everything one project holds. A plain value: copies are independent documents, so a copy is
// a complete snapshot (undo keeps them).
struct CoverDocument {
    CoverDocument();

    // Front page, top to bottom.
    TextElement MTht, MThn, MTn, MTdn, MTit, MTdit, MTdt;
    // Back page; BTo and BTit are the memos, BTo2 and BTit2 their display labels.
    TextElement BTht, BTno, BTo, BTit, BTdt, BTo2, BTit2;
    PictureElement MainImg, BckImg, IM1, IM2;
    PictureOptions options;
    SpineTitle spine;
    SpineLogo logo;
    Barcode CK;
    DiscLabel disc;
    // Source name of each image slot, slot 1 first.
    std::array<QString, 6> imageSources;
    // Visibility of the page frames, switched by the one-side views.
    bool mainFrameVisible = true;
    bool backFramesVisible = true;

    bool operator==(const CoverDocument&) const = default;

    // The seven front texts in position order (MTht ... MTdt).
    std::array<TextElement*, 7> frontTexts();
    std::array<const TextElement*, 7> frontTexts() const;
    // The ten single-line cover texts in edit-field order: MTht ... MTdt, BTht, BTno, BTdt.
    std::array<TextElement*, 10> singleLineTexts();
    std::array<const TextElement*, 10> singleLineTexts() const;
    // Every text by element name: cover texts, display labels, TXT1, txt2, txt3, txt4.
    TextElement* textByName(const QString& name);
    const TextElement* textByName(const QString& name) const;
    PictureElement* pictureByName(const QString& name); // MainImg, BckImg, IM1, IM2, IMG1

    // Slot type by type name ("MainImg", "BckImg", "IM1", "IM2", "CD", "LR"); empty otherwise.
    QString imageType(const QString& typeName) const;

    // Brings BTo2 and BTit2 level with their memos: rectangle, font, alignment, then text.
    void bringMemoLabelsLevel();
    // The barcode shows when its show option is on and the view shows the back page.
    bool barcodeShown() const { return CK.visible && backFramesVisible; }
    // Takes which page is shown (the one-side views) from another document: the visibility of
    // the page items, not the spine strips, which follow the layout.
    void takePageVisibilityFrom(const CoverDocument& other);
    // The spine strips hide when the back picture starts where the left strip starts.
    bool spineCoveredByBackPicture() const { return BckImg.rect.left == spine.CDL.left; }
    // Shows or hides the strips by that rule; the full form also hides the logo items with the
    // strips and shows them with the strips when the logo is on (otherwise leaves them).
    void applySpineRule(bool fullForm);
};
