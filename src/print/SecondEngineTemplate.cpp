/*
 * Builds the second engine's fixed cover template and fills it from a cover document.
 * secondEngineCoverTemplate pushes 23 components in a set order with their template rectangles;
 * the fill then looks each one up by name and overwrites its picture, text, font, mode and
 * rectangle from the document. Front elements are shifted vertically by the difference between the
 * template's MainImg top and the document's, and back elements by the same difference for BckImg.
 * The fill expects a page built by secondEngineCoverTemplate, since component throws
 * std::out_of_range for any name the page lacks.
 */
#include "print/SecondEngineTemplate.h"

#include <QFile>

#include "persist/FileNames.h"
#include "print/FirstEngineTemplates.h"

namespace {
ReportComponent component(const char* name, ComponentKind kind, ElementRect rect) {
    ReportComponent c;
    c.name = QString::fromLatin1(name);
    c.kind = kind;
    c.rect = rect;
    return c;
}

// A text box not yet filled shows its own name as its caption, and as its single line for a
// multi-line box, in 10-point Arial black.
ReportComponent textBox(const char* name, ElementRect rect, ComponentKind kind = ComponentKind::TextBox) {
    ReportComponent c = component(name, kind, rect);
    c.font = TextFont{QStringLiteral("Arial"), 10, -13, Colors::Black, 0, 1};
    c.caption = c.name;
    if (kind == ComponentKind::MultiLineBox)
        c.lines = QStringList{c.name};
    return c;
}

// The two spine strips start with a gradient and a bold title; the rotation is the only thing that
// differs between them.
ReportComponent spineChart(const char* name, ElementRect rect, int rotation) {
    ReportComponent c = component(name, ComponentKind::ChartBox, rect);
    ChartTitle title;
    title.gradientShown = true;
    title.startColor = Colors::Silver;
    title.endColor = Colors::White;
    title.caption = QStringLiteral("Tamberk CD");
    title.font = TextFont{QStringLiteral("Arial"), 11, -15, Colors::Black, StyleBold, 1};
    title.rotation = rotation;
    c.title = title;
    return c;
}

// The offset is added in 64-bit before designCoordinate turns the sum back into an int coordinate.
int shifted(int value, qint64 by) {
    return designCoordinate(qint64(value) + by);
}

// A picture at its own size is centred in the chart box; otherwise it is stretched.
BackgroundMode modeOf(bool ownSize) {
    return ownSize ? BackgroundMode::Centre : BackgroundMode::Stretch;
}

// The barcode's hidden place: the bottom right corner, mostly below the page.
constexpr int kHiddenBarcodeLeft = 632;
constexpr int kHiddenBarcodeTop = 1082;
constexpr int kBackFrameWidth = 520; // the design surface's back frame BckR
} // namespace

ReportPage secondEngineCoverTemplate() {
    ReportPage cover;
    cover.paper = QPageSize(QPageSize::A4);
    cover.margins = QMarginsF(10, 10, 10, 10);
    cover.title = kSecondEngineCoverJobTitle;
    auto& c = cover.components;
    // This order is the drawing order, since composeReportPage paints components in vector order:
    // each frame comes before the picture inside it, and the strips come after their frames.
    c.push_back(component("Ramec", ComponentKind::Shape, {77, 608, 520, 447}));
    c.push_back(component("BckImg", ComponentKind::ChartBox, {78, 609, 518, 445}));
    c.push_back(component("MainR", ComponentKind::Shape, {52, 76, 459, 456}));
    c.push_back(component("MainImg", ComponentKind::ChartBox, {53, 77, 457, 454}));
    c.push_back(component("RCDL", ComponentKind::Shape, {51, 608, 26, 447}));
    c.push_back(component("RCDR", ComponentKind::Shape, {597, 608, 26, 447}));
    c.push_back(textBox("MTht", {144, 96, 30, 17}));
    c.push_back(textBox("MThn", {144, 160, 33, 17}));
    c.push_back(textBox("MTit", {152, 416, 26, 17}));
    c.push_back(textBox("MTdit", {152, 488, 33, 17}));
    c.push_back(textBox("MTdt", {152, 512, 30, 17}));
    c.push_back(spineChart("CDL", {52, 609, 25, 445}, 90));
    c.push_back(spineChart("CDR", {597, 609, 25, 445}, 270));
    c.push_back(textBox("BTht", {80, 626, 30, 17}));
    c.push_back(textBox("BTno", {80, 650, 31, 17}));
    c.push_back(textBox("BTo", {80, 682, 24, 17}, ComponentKind::MultiLineBox));
    c.push_back(textBox("BTit", {88, 890, 24, 17}, ComponentKind::MultiLineBox));
    c.push_back(textBox("BTdt", {80, 1034, 28, 17}));
    c.push_back(textBox("MTn", {144, 184, 26, 17}));
    c.push_back(component("CK", ComponentKind::ChartBox, {416, 618, 169, 100}));
    c.push_back(component("IM2", ComponentKind::ChartBox, {312, 568, 97, 30}));
    c.push_back(component("IM1", ComponentKind::ChartBox, {248, 40, 97, 30}));
    c.push_back(textBox("MTdn", {144, 208, 33, 17}));
    return cover;
}

SecondEngineFill fillSecondEngineCoverTemplate(ReportPage& cover, const CoverDocument& d,
                                               const QString& folder) {
    SecondEngineFill result;
    // Both offsets are read before any component is moved. Example: template MainImg top 77 and
    // document MainImg top 70 give fy = 7, so a front text at 100 lands at 107.
    const qint64 fy = qint64(cover.component(QStringLiteral("MainImg")).rect.top) - d.MainImg.rect.top;
    const qint64 by = qint64(cover.component(QStringLiteral("BckImg")).rect.top) - d.BckImg.rect.top;

    // 1, 2: the front pictures.
    ReportComponent& front = cover.component(QStringLiteral("MainImg"));
    // MainImg keeps its template rectangle; only its picture and mode are taken.
    front.picture = d.MainImg.picture;
    front.mode = modeOf(d.options.OrIm1);
    // The chart box is found by the source element's name, so the template must hold a component
    // of that name; the picture is always stretched into the copied, shifted rectangle.
    const auto movingPicture = [&cover](const PictureElement& source, qint64 dy) {
        ReportComponent& chart = cover.component(source.name);
        chart.picture = source.picture;
        chart.mode = BackgroundMode::Stretch;
        chart.rect = {source.rect.left, shifted(source.rect.top, dy), source.rect.width, source.rect.height};
    };
    movingPicture(d.IM1, fy);

    // 3: the front texts.
    const auto copyText = [&cover](const TextElement& source, qint64 dy) {
        ReportComponent& text = cover.component(source.name);
        text.alignment = source.alignment;
        text.caption = source.text;
        text.font = source.font;
        text.rect = {source.rect.left, shifted(source.rect.top, dy), source.rect.width, source.rect.height};
    };
    // Each front text takes its alignment, text, font and rectangle from the document and moves by
    // fy.
    for (const TextElement* text : d.frontTexts())
        copyText(*text, fy);

    // 4: the back picture, one pixel narrower at each side.
    ReportComponent& back = cover.component(QStringLiteral("BckImg"));
    back.picture = d.BckImg.picture;
    back.mode = modeOf(d.options.OrIm2);
    // The left edge moves in by one pixel and the width shrinks by two, e.g. left 78, width 518
    // becomes left 79, width 516; the top stays the template's.
    back.rect.left = shifted(d.BckImg.rect.left, 1);
    back.rect.width = shifted(d.BckImg.rect.width, -2);

    // 5: the back frame, over the whole inlay when the strips are hidden.
    {
        // RCDL and RCDR are read as the template placed them; the fill does not move them.
        const ElementRect left = cover.component(QStringLiteral("RCDL")).rect;
        const ElementRect right = cover.component(QStringLiteral("RCDR")).rect;
        ReportComponent& frame = cover.component(QStringLiteral("Ramec"));
        if (!d.spine.visible) {
            // Hidden strips: the frame spans from RCDL's left edge to RCDR's right edge, 51 to 597
            // + 26 = 623 in the template, which is a width of 572.
            frame.rect.left = left.left;
            frame.rect.width = designCoordinate(qint64(right.left) + right.width - left.left);
        } else {
            // Shown strips: the frame starts right after RCDL, at 51 + 26 = 77, with the fixed
            // back-frame width.
            frame.rect.left = designCoordinate(qint64(left.left) + left.width);
            frame.rect.width = kBackFrameWidth;
        }
    }

    // 6 to 9: the back's moving picture and texts.
    movingPicture(d.IM2, by);
    for (const TextElement* text : {&d.BTht, &d.BTno, &d.BTdt})
        copyText(*text, by);
    // Position, font and alignment come from the memo element, but the lines come from the paired
    // label's text split at each newline; an empty text gives one empty line.
    const auto copyMemo = [&cover, by](const TextElement& memo, const TextElement& label) {
        ReportComponent& box = cover.component(memo.name);
        box.alignment = memo.alignment;
        box.lines = label.text.split(QLatin1Char('\n'));
        box.font = memo.font;
        box.rect = {memo.rect.left, shifted(memo.rect.top, by), memo.rect.width, memo.rect.height};
    };
    copyMemo(d.BTo, d.BTo2);
    copyMemo(d.BTit, d.BTit2);

    // 10: the barcode's rendered picture where the surface has it.
    ReportComponent& barcode = cover.component(QStringLiteral("CK"));
    // With a barcode set and no title, composeReportPage draws CK as a barcode box; clearing the
    // picture drops whatever an earlier fill left there.
    barcode.barcodePicture = d.CK;
    barcode.picture = Picture();
    barcode.mode = BackgroundMode::Stretch;
    barcode.rect = {d.CK.rect.left, shifted(d.CK.rect.top, by), d.CK.rect.width, d.CK.rect.height};

    // 11 to 16: the spine titles, drawn anew from the title's settings; both share one mode.
    for (const char* name : {"CDL", "CDR"}) {
        ReportComponent& strip = cover.component(QString::fromLatin1(name));
        const bool left = strip.name == QLatin1String("CDL");
        strip.picture = d.spine.picture;
        // The title exists because spineChart built both strips with one. The rotation is not
        // copied and stays as the template set it; the two strips differ only in their gradient
        // colours.
        ChartTitle& title = *strip.title;
        title.gradientShown = d.spine.gradientShown;
        title.font = d.spine.font;
        title.caption = d.spine.text;
        title.startColor = left ? d.spine.leftStartColor() : d.spine.rightStartColor();
        title.endColor = left ? d.spine.leftEndColor() : d.spine.rightEndColor();
        // Both strips take the same mode: the picture is either stretched or tiled at its own
        // size.
        strip.mode = d.spine.stretchPicture ? BackgroundMode::Stretch : BackgroundMode::Tile;
    }

    // 17: visibility; the barcode's is not copied.
    copyCoverVisibility(cover, d);

    // 18: a hidden barcode gives way to the default picture below the page. The picture is read
    // where it lies, under its own name; a missing file is told as the failed renaming it once was.
    const QString path = findFileIgnoringCase(folder, QStringLiteral("default.imd"));
    // The file is looked up by name without regard to case; if it is missing, the first rename
    // message is given at once, whether or not the barcode is hidden.
    QFile file(path);
    const bool present = file.exists();
    if (!present)
        result.messages << kDefaultPictureNotRenamed;
    if (!d.barcodeShown()) {
        QString error;
        // The .imd file is decoded as BMP data; an existing file that cannot be opened yields a
        // null picture with no decoder error.
        const Picture picture = present && file.open(QIODevice::ReadOnly)
                                    ? Picture::decode(file.readAll(), QStringLiteral("bmp"), &error)
                                    : Picture();
        // The fill stops here with the decoder's error, or with a fixed message when there is
        // none; the second rename message is then not added.
        if (picture.isNull()) {
            result.completed = false;
            result.error =
                !error.isEmpty()
                    ? error
                    : QStringLiteral("Soubor „%1“ nelze otevřít.").arg(QStringLiteral("default.bmp"));
            return result;
        }
        // Dropping the barcode makes the chart box draw the picture instead. Only left and top
        // move; the width and height stay those of the document's barcode.
        barcode.barcodePicture.reset();
        barcode.picture = picture;
        barcode.rect.left = kHiddenBarcodeLeft;
        barcode.rect.top = kHiddenBarcodeTop;
    }
    // With a shown barcode and no file, both rename messages are given, in this order.
    if (!present)
        result.messages << kDefaultPictureNotRenamedBack;
    return result;
}
