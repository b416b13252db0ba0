/*
 * Builds the first engine's report templates for the cover and the disc label, and fills them from
 * a document. Each template is a JIS B5 page with zero margins that holds named components at
 * fixed rectangles, with placeholder captions. The fill functions look components up by name, so
 * they need a page built by the matching template function. Filling the cover shifts each front
 * element by the offset between the template's and the document's MainImg tops, and each back
 * element by the offset between the BckImg tops. It also widens rectangles, loads the two spine
 * recordings and copies visibility last.
 */
#include "print/FirstEngineTemplates.h"

#include "cover/Colors.h"

namespace {
ReportComponent component(const char* name, ComponentKind kind, ElementRect rect) {
    ReportComponent c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.rect = rect;
    return c;
}

// Pictures start stretched and transparent; copyPicture later switches a background to centred
// when it keeps its own size.
ReportComponent pictureBox(const char* name, ElementRect rect) {
    ReportComponent c = component(name, ComponentKind::PictureBox, rect);
    c.stretch = true;
    c.transparent = true;
    return c;
}

// The caption starts as the component's own name, and a multi-line box holds that name as its only
// line, until a fill replaces them.
ReportComponent textBox(const char* name, ElementRect rect, const TextFont& font,
                        Alignment alignment = Alignment::Left, ComponentKind kind = ComponentKind::TextBox) {
    ReportComponent c = component(name, kind, rect);
    c.font = font;
    c.alignment = alignment;
    c.caption = c.name;
    if (kind == ComponentKind::MultiLineBox)
        c.lines = QStringList{c.name};
    return c;
}

constexpr int kCentralEuropean = 238;
// The design surface's back frame BckR is this wide whatever the layout.
constexpr int kBackFrameWidth = 520;

// Template rectangles move by whole-number offsets taken from a document that may be damaged:
// keep the sums in range.
int shifted(int value, qint64 by) {
    // The sum is formed in 64 bits, so a damaged value plus an offset cannot overflow int before
    // designCoordinate receives it.
    return designCoordinate(qint64(value) + by);
}

// Worked: IM1 at {250, 10, 97, 17} with a front offset of -7, grown by (-2, -7, 6, 4), becomes
// {248, 3, 103, 21}.
ElementRect grown(const ElementRect& r, qint64 dx, qint64 dy, qint64 dw, qint64 dh) {
    return {shifted(r.left, dx), shifted(r.top, dy), shifted(r.width, dw), shifted(r.height, dh)};
}

// A picture in its own size is centred rather than stretched; otherwise it fills its rectangle.
void copyPicture(ReportComponent& target, const PictureElement& source, bool ownSize) {
    target.picture = source.picture;
    target.centre = ownSize;
    target.stretch = !ownSize;
}

} // namespace

// CDL and CDR both follow the spine's visibility, and the three back frames share one flag. The
// contents and info boxes follow their display labels BTo2 and BTit2, not the memos. CK is not set
// here.
void copyCoverVisibility(ReportPage& cover, const CoverDocument& d) {
    const auto set = [&cover](const char* name, bool visible) {
        cover.component(QString::fromLatin1(name)).visible = visible;
    };
    set("IM1", d.IM1.visible);
    set("MainImg", d.MainImg.visible);
    set("MainR", d.mainFrameVisible);
    // Front texts are found by their own names, so the template needs a component for each of
    // them.
    for (const TextElement* text : d.frontTexts())
        cover.component(text->name).visible = text->visible;
    set("IM2", d.IM2.visible);
    set("BckImg", d.BckImg.visible);
    set("Ramec", d.backFramesVisible);
    set("CDR", d.spine.visible);
    set("CDL", d.spine.visible);
    set("RCDR", d.backFramesVisible);
    set("RCDL", d.backFramesVisible);
    set("BTht", d.BTht.visible);
    set("BTno", d.BTno.visible);
    set("BTo", d.BTo2.visible);
    set("BTit", d.BTit2.visible);
    set("BTdt", d.BTdt.visible);
}

ReportPage firstEngineCoverTemplate() {
    ReportPage cover;
    cover.paper = QPageSize(QPageSize::JisB5);
    cover.margins = QMarginsF(0, 0, 0, 0);
    cover.title = kFirstEngineCoverJobTitle;
    const TextFont frontFont{QStringLiteral("Arial"), 10, -13, Colors::Black, 0, kCentralEuropean};
    const TextFont backFont{QStringLiteral("Arial"), 8, -11, Colors::Black, 0, kCentralEuropean};
    auto& c = cover.components;
    // Rectangles read {left, top, width, height}, the order grown builds them in. Each spine frame
    // sits two pixels inside its picture; for example, RCDR at 598, 521 lies inside CDR at 596,
    // 519.
    c.push_back(pictureBox("CDR", {596, 519, 31, 449}));
    c.push_back(component("RCDR", ComponentKind::FramedBox, {598, 521, 26, 446}));
    c.push_back(pictureBox("CDL", {49, 519, 31, 449}));
    c.push_back(component("RCDL", ComponentKind::FramedBox, {51, 521, 26, 446}));
    c.push_back(pictureBox("MainImg", {49, 33, 459, 460}));
    c.push_back(textBox("MTht", {72, 48, 415, 22}, frontFont, Alignment::Center));
    c.push_back(textBox("MThn", {72, 128, 415, 22}, frontFont, Alignment::Center));
    c.push_back(textBox("MTn", {72, 176, 415, 22}, frontFont, Alignment::Center));
    c.push_back(textBox("MTdn", {72, 240, 415, 22}, frontFont, Alignment::Center));
    c.push_back(textBox("MTit", {64, 344, 415, 22}, frontFont, Alignment::Center));
    c.push_back(textBox("MTdit", {72, 432, 415, 22}, frontFont, Alignment::Center));
    c.push_back(textBox("MTdt", {72, 456, 415, 22}, frontFont, Alignment::Center));
    c.push_back(component("MainR", ComponentKind::FramedBox, {51, 35, 455, 457}));
    c.push_back(pictureBox("BckImg", {76, 519, 526, 449}));
    c.push_back(component("Ramec", ComponentKind::FramedBox, {76, 521, 523, 446}));
    c.push_back(textBox("BTht", {96, 527, 481, 17}, backFont));
    c.push_back(textBox("BTno", {96, 551, 481, 17}, backFont));
    c.push_back(textBox("BTdt", {96, 943, 481, 17}, backFont));
    c.push_back(textBox("BTo", {96, 575, 481, 185}, backFont, Alignment::Left, ComponentKind::MultiLineBox));
    c.push_back(textBox("BTit", {96, 791, 481, 89}, backFont, Alignment::Left, ComponentKind::MultiLineBox));
    // The barcode starts hidden with a default number; the fill sets both.
    ReportComponent barcode = component("CK", ComponentKind::BarcodeBox, {448, 528, 140, 70});
    barcode.caption = Barcode().number;
    barcode.visible = false;
    c.push_back(barcode);
    c.push_back(pictureBox("IM2", {288, 500, 73, 20}));
    c.push_back(pictureBox("IM1", {248, 8, 97, 17}));
    return cover;
}

bool fillFirstEngineCoverTemplate(ReportPage& cover, const CoverDocument& d, const QString& leftRecording,
                                  const QString& rightRecording, QString* error) {
    // Each offset is the template top minus the document top. A document MainImg at top 40 against
    // the template's 33 gives fy = -7, which moves every front element up by 7.
    const qint64 fy = qint64(cover.component(QStringLiteral("MainImg")).rect.top) - d.MainImg.rect.top;
    const qint64 by = qint64(cover.component(QStringLiteral("BckImg")).rect.top) - d.BckImg.rect.top;

    // MainImg keeps the template rectangle; only its picture and fit change.
    copyPicture(cover.component(QStringLiteral("MainImg")), d.MainImg, d.options.OrIm1);

    ReportComponent& im1 = cover.component(QStringLiteral("IM1"));
    im1.picture = d.IM1.picture;
    im1.rect = grown(d.IM1.rect, -2, fy, 6, 4);

    const auto copyText = [&cover](const TextElement& source, qint64 dy) {
        ReportComponent& text = cover.component(source.name);
        text.alignment = source.alignment;
        text.caption = source.text;
        text.font = source.font;
        text.rect = grown(source.rect, 0, dy, 6, 4);
    };
    for (const TextElement* text : d.frontTexts())
        copyText(*text, fy);

    ReportComponent& back = cover.component(QStringLiteral("BckImg"));
    copyPicture(back, d.BckImg, d.options.OrIm2);
    // BckImg keeps the template's top and height, but takes the document's left minus 3 and its
    // width plus 7.
    back.rect.left = shifted(d.BckImg.rect.left, -3);
    back.rect.width = shifted(d.BckImg.rect.width, 7);

    {
        const ElementRect left = cover.component(QStringLiteral("RCDL")).rect;
        const ElementRect right = cover.component(QStringLiteral("RCDR")).rect;
        ReportComponent& frame = cover.component(QStringLiteral("Ramec"));
        // Worked with the template frames: without the strips the frame runs from 51 to 598 + 26 =
        // 624, so it is 573 wide. With the strips it starts at 51 + 26 - 1 = 76 and is 523 wide.
        if (!d.spine.visible) {
            // Without the strips one frame spans the whole inlay.
            frame.rect.left = left.left;
            frame.rect.width = designCoordinate(qint64(right.left) + right.width - left.left);
        } else {
            frame.rect.left = designCoordinate(qint64(left.left) + left.width - 1);
            frame.rect.width = kBackFrameWidth + 3;
        }
    }

    ReportComponent& im2 = cover.component(QStringLiteral("IM2"));
    im2.picture = d.IM2.picture;
    im2.rect = grown(d.IM2.rect, -2, by, 6, 4);

    for (const TextElement* text : {&d.BTht, &d.BTno, &d.BTdt})
        copyText(*text, by);

    // Each memo box takes its lines from the display label's text, split at line breaks. Its font,
    // alignment and rectangle come from the memo, grown by 7 and 5 rather than the 6 and 4 used
    // for texts.
    const auto copyMemo = [&cover, by](const TextElement& memo, const TextElement& label) {
        ReportComponent& box = cover.component(memo.name);
        box.alignment = memo.alignment;
        box.lines = label.text.split(QLatin1Char('\n'));
        box.font = memo.font;
        box.rect = grown(memo.rect, 0, by, 7, 5);
    };
    copyMemo(d.BTo, d.BTo2);
    copyMemo(d.BTit, d.BTit2);

    ReportComponent& barcode = cover.component(QStringLiteral("CK"));
    barcode.caption = d.CK.number;
    barcode.rect = grown(d.CK.rect, 0, by, 7, 5);

    // Each spine picture is loaded from its recording file. On the first failure, the message goes
    // to error when error is given, and false is returned with the earlier fields already filled
    // and visibility not yet copied.
    for (const auto& [name, path] : {std::pair{"CDL", &leftRecording}, std::pair{"CDR", &rightRecording}}) {
        QString message;
        const Picture recording = Picture::load(*path, &message);
        if (recording.isNull()) {
            if (error)
                *error = message;
            return false;
        }
        cover.component(QString::fromLatin1(name)).picture = recording;
    }

    copyCoverVisibility(cover, d);
    // CK follows whether the document shows a barcode.
    cover.component(QStringLiteral("CK")).visible = d.barcodeShown();
    return true;
}

ReportPage discLabelTemplate() {
    ReportPage label;
    label.paper = QPageSize(QPageSize::JisB5);
    label.margins = QMarginsF(0, 0, 0, 0);
    label.title = kDiscLabelTemplateJobTitle;
    // Every label text is bold Arial at the given pixel height, with its point size derived from
    // that height.
    const auto font = [](int height, qint32 color) {
        return TextFont{QStringLiteral("Arial"), TextFont::sizeForHeight(height), height, color, StyleBold,
                        kCentralEuropean};
    };
    auto& c = label.components;
    c.push_back(pictureBox("IMG1", {174, 99, 448, 448}));
    // The four blanks start at fixed places; fillDiscLabelTemplate replaces their rectangles from
    // the masks.
    c.push_back(component("RB", ComponentKind::BlankBox, {152, 560, 489, 383}));
    c.push_back(component("RL", ComponentKind::BlankBox, {0, 0, 153, 943}));
    c.push_back(component("RT", ComponentKind::BlankBox, {152, 0, 489, 81}));
    c.push_back(component("RR", ComponentKind::BlankBox, {640, 0, 49, 943}));
    c.push_back(textBox("txt3", {384, 200, 65, 25}, font(-21, Colors::Black)));
    c.push_back(textBox("txt2", {384, 176, 65, 25}, font(-21, Colors::Red)));
    c.push_back(textBox("txt1", {384, 144, 65, 33}, font(-21, Colors::Black)));
    c.push_back(textBox("txt4", {376, 448, 65, 33}, font(-19, Colors::Green)));
    return label;
}

// Needs disc.texts to hold at least four entries: texts[0] fills txt1, through to texts[3], which
// fills txt4.
void fillDiscLabelTemplate(ReportPage& label, const DiscLabel& disc, const DiscLabelMasks& masks) {
    ReportComponent& picture = label.component(QStringLiteral("IMG1"));
    picture.picture = disc.IMG1.picture;
    // The picture moves 2 left and 2 up and grows by 6 and 4, while the texts keep their document
    // rectangles unchanged.
    picture.rect = grown(disc.IMG1.rect, -2, -2, 6, 4);

    // The template's texts are named txt1 ... txt4; the window's first one is TXT1.
    const std::array<const char*, 4> names{"txt1", "txt2", "txt3", "txt4"};
    for (size_t i = 0; i < names.size(); ++i)
        label.component(QString::fromLatin1(names[i])).font.charset = disc.texts[i].font.charset;
    for (size_t i = 0; i < names.size(); ++i) {
        ReportComponent& text = label.component(QString::fromLatin1(names[i]));
        const TextElement& source = disc.texts[i];
        text.alignment = source.alignment;
        text.caption = source.text;
        text.font = source.font;
        text.rect = source.rect;
    }

    label.component(QStringLiteral("RR")).rect = masks.RR;
    label.component(QStringLiteral("RT")).rect = masks.RT;
    label.component(QStringLiteral("RL")).rect = masks.RL;
    label.component(QStringLiteral("RB")).rect = masks.RB;
}
