/*
 * Builds the default project and finds its elements by name or by group. The constructor gives
 * every element a fixed rectangle and font, and each text shows its own name as content. Lookups
 * walk fixed lists of member addresses and return null for unknown names. The remaining methods
 * keep derived state in step: memo labels follow their memos, page visibility comes from another
 * document, and spine and logo visibility follow the back picture's position.
 */
#include "cover/CoverDocument.h"

namespace {
// A memo holds its name as its one line and leaves text empty; any other text holds its name in
// text.
TextElement makeText(const char* name, ElementRect rect, TextFont font, Alignment alignment,
                     bool memo = false) {
    TextElement t;
    t.name = QString::fromLatin1(name);
    t.rect = rect;
    t.font = std::move(font);
    t.alignment = alignment;
    t.isMemo = memo;
    if (memo)
        t.lines = QStringList{t.name};
    else
        t.text = t.name;
    return t;
}

// Only colour and charset vary between the front texts: 0 for MTht, 238 for the rest.
TextFont arial13(qint32 color, int charset) {
    return TextFont{QStringLiteral("Arial"), 10, -13, color, 0, charset};
}

TextFont backFont() {
    return TextFont{QStringLiteral("MS Sans Serif"), 8, -11, Colors::WindowText, 0, 1};
}

PictureElement makePicture(const char* name, ElementRect rect) {
    PictureElement p;
    p.name = QString::fromLatin1(name);
    p.rect = rect;
    return p;
}
} // namespace

// Either separator counts: "C:\pics/cover.jpeg" keeps "cover.jpeg" and returns "jpeg"; with no
// separator the cut is -1 and mid(0) keeps the whole name, and names shorter than four characters
// come back whole.
QString pictureTypeOf(const QString& sourceName) {
    const qsizetype cut =
        std::max(sourceName.lastIndexOf(QLatin1Char('/')), sourceName.lastIndexOf(QLatin1Char('\\')));
    const QString fileName = sourceName.mid(cut + 1);
    return fileName.right(4);
}

CoverDocument::CoverDocument() {
    const auto wt = Colors::WindowText;
    MTht = makeText("MTht", {79, 85, 410, 44}, arial13(Colors::Black, 0), Alignment::Center);
    MThn = makeText("MThn", {72, 176, 425, 16}, arial13(wt, 238), Alignment::Center);
    MTn = makeText("MTn", {82, 224, 407, 16}, arial13(wt, 238), Alignment::Center);
    MTdn = makeText("MTdn", {82, 280, 407, 16}, arial13(wt, 238), Alignment::Center);
    MTit = makeText("MTit", {82, 392, 399, 16}, arial13(wt, 238), Alignment::Center);
    MTdit = makeText("MTdit", {82, 480, 399, 16}, arial13(wt, 238), Alignment::Center);
    MTdt = makeText("MTdt", {82, 504, 399, 16}, arial13(wt, 238), Alignment::Center);

    BTht = makeText("BTht", {112, 616, 457, 13}, backFont(), Alignment::Left);
    BTno = makeText("BTno", {112, 640, 457, 13}, backFont(), Alignment::Left);
    BTo = makeText("BTo", {112, 686, 41, 43}, backFont(), Alignment::Left, true);
    BTit = makeText("BTit", {112, 896, 57, 55}, backFont(), Alignment::Left, true);
    BTdt = makeText("BTdt", {112, 1024, 457, 13}, backFont(), Alignment::Left);
    // The memos start hidden; BTo2 and BTit2 show their content, starting with the texts "BTo" and
    // "BTit" that their memos' single lines hold.
    BTo.visible = false;
    BTit.visible = false;
    // The display labels keep rectangles of their own until the first project brings them level.
    BTo2 = makeText("BTo2", {112, 662, 121, 89}, backFont(), Alignment::Left);
    BTo2.text = QStringLiteral("BTo");
    BTit2 = makeText("BTit2", {112, 870, 169, 145}, backFont(), Alignment::Left);
    BTit2.text = QStringLiteral("BTit");

    MainImg = makePicture("MainImg", {52, 76, 459, 456});
    BckImg = makePicture("BckImg", {78, 609, 518, 445});
    IM1 = makePicture("IM1", {296, 51, 121, 17});
    IM2 = makePicture("IM2", {296, 583, 121, 18});

    const std::array<const char*, 4> discNames{"TXT1", "txt2", "txt3", "txt4"};
    const std::array<qint32, 4> discColors{wt, Colors::Red, wt, Colors::Green};
    const std::array<ElementRect, 4> discRects{ElementRect{286, 111, 196, 37}, ElementRect{234, 148, 300, 37},
                                               ElementRect{196, 189, 375, 37},
                                               ElementRect{226, 415, 315, 37}};
    // Index i pairs a name, colour and rectangle from the three arrays; all four share a bold
    // Arial with charset 238.
    for (size_t i = 0; i < 4; ++i) {
        disc.texts[i] = makeText(discNames[i], discRects[i],
                                 TextFont{QStringLiteral("Arial"), 24, -32, discColors[i], StyleBold, 238},
                                 Alignment::Center);
    }
    disc.IMG1 = makePicture("IMG1", {161, 89, 446, 446});
}

std::array<TextElement*, 7> CoverDocument::frontTexts() {
    return {&MTht, &MThn, &MTn, &MTdn, &MTit, &MTdit, &MTdt};
}

std::array<const TextElement*, 7> CoverDocument::frontTexts() const {
    return {&MTht, &MThn, &MTn, &MTdn, &MTit, &MTdit, &MTdt};
}

std::array<TextElement*, 10> CoverDocument::singleLineTexts() {
    return {&MTht, &MThn, &MTn, &MTdn, &MTit, &MTdit, &MTdt, &BTht, &BTno, &BTdt};
}

std::array<const TextElement*, 10> CoverDocument::singleLineTexts() const {
    return {&MTht, &MThn, &MTn, &MTdn, &MTit, &MTdit, &MTdt, &BTht, &BTno, &BTdt};
}

TextElement* CoverDocument::textByName(const QString& name) {
    // Reuses the const search; casting away const returns a member of an object the caller already
    // holds without const.
    return const_cast<TextElement*>(std::as_const(*this).textByName(name));
}

const TextElement* CoverDocument::textByName(const QString& name) const {
    for (const TextElement* t :
         {&MTht, &MThn, &MTn, &MTdn, &MTit, &MTdit, &MTdt, &BTht, &BTno, &BTo, &BTit, &BTdt, &BTo2, &BTit2,
          &disc.texts[0], &disc.texts[1], &disc.texts[2], &disc.texts[3]}) {
        if (t->name == name)
            return t;
    }
    return nullptr;
}

PictureElement* CoverDocument::pictureByName(const QString& name) {
    for (PictureElement* p : {&MainImg, &BckImg, &IM1, &IM2, &disc.IMG1}) {
        if (p->name == name)
            return p;
    }
    return nullptr;
}

// Slot numbers count from 1: type name "CD" is slot 6 and reads imageSources[5]; an unknown name
// gives an empty string.
QString CoverDocument::imageType(const QString& typeName) const {
    for (const auto& slot : kImageSlots) {
        if (typeName == QLatin1String(slot.typeName))
            return pictureTypeOf(imageSources[size_t(slot.number - 1)]);
    }
    return {};
}

void CoverDocument::bringMemoLabelsLevel() {
    // A memo with lines "a" and "b" gives its label the text "a\nb"; the label's visibility is
    // left as it was.
    for (auto [memo, label] : {std::pair{&BTo, &BTo2}, std::pair{&BTit, &BTit2}}) {
        label->rect = memo->rect;
        label->font = memo->font;
        label->alignment = memo->alignment;
        label->text = memo->lines.join(QLatin1Char('\n'));
    }
}

void CoverDocument::takePageVisibilityFrom(const CoverDocument& other) {
    // Takes the ten single-line texts, the two display labels and the four cover pictures; the
    // hidden memos, the disc label and the spine items are left as they are.
    for (TextElement CoverDocument::*text :
         {&CoverDocument::MTht, &CoverDocument::MThn, &CoverDocument::MTn, &CoverDocument::MTdn,
          &CoverDocument::MTit, &CoverDocument::MTdit, &CoverDocument::MTdt, &CoverDocument::BTht,
          &CoverDocument::BTno, &CoverDocument::BTdt, &CoverDocument::BTo2, &CoverDocument::BTit2})
        (this->*text).visible = (other.*text).visible;
    for (PictureElement CoverDocument::*picture :
         {&CoverDocument::MainImg, &CoverDocument::BckImg, &CoverDocument::IM1, &CoverDocument::IM2})
        (this->*picture).visible = (other.*picture).visible;
    mainFrameVisible = other.mainFrameVisible;
    backFramesVisible = other.backFramesVisible;
}

void CoverDocument::applySpineRule(bool fullForm) {
    // With the default rectangles, BckImg left 78 and CDL left 52, the strips show.
    spine.visible = !spineCoveredByBackPicture();
    if (!fullForm)
        return;
    // Hidden strips force the logo items hidden; shown strips show them only with the logo on, and
    // otherwise the items keep their previous state.
    if (!spine.visible)
        logo.itemsVisible = false;
    else if (logo.shown)
        logo.itemsVisible = true;
}
