#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "cover/CoverDocument.h"
#include "print/Page.h"

// The report-page layer the print templates are built on: a page of paper holding named
// components at rectangles in template pixels (96 per inch, measured from the corner of the
// page's margins), printed at true size. A template is a ReportPage value that its fill overwrites
// component by component; what a fill does not touch keeps its earlier value.

enum class ComponentKind {
    PictureBox,   // a picture, stretched to the box or at its own size (centred or from the corner)
    FramedBox,    // border lines on all four sides, nothing inside
    BlankBox,     // the box filled with white, covering what lies below
    TextBox,      // one caption in its font and alignment, transparent
    MultiLineBox, // lines word-wrapped at the box's right edge, transparent
    BarcodeBox,   // a UPC-A barcode drawn from its caption
    Shape,        // a rectangle outline
    ChartBox,     // a flat chart showing only its background: an image or a gradient with a title
};

// How a chart box shows its background image; the numbers are those the templates store.
enum class BackgroundMode { Stretch = 0, Tile = 1, Centre = 2 };

// The gradient and the rotated right-axis title of a chart box that draws a spine strip.
struct ChartTitle {
    bool gradientShown = true;
    qint32 startColor = Colors::Silver; // at the bottom
    qint32 endColor = Colors::White;    // at the top
    QString caption;
    TextFont font;
    int rotation = 90; // 90: reads from bottom to top; 270: from top to bottom
    bool operator==(const ChartTitle&) const = default;
};

struct ReportComponent {
    QString name;
    ComponentKind kind = ComponentKind::FramedBox;
    ElementRect rect;
    bool visible = true;

    // Picture and chart boxes.
    Picture picture;
    bool stretch = true;      // picture box: stretched to the box
    bool centre = false;      // picture box at its own size: centred rather than from the corner
    bool transparent = false; // picture box: its background is not painted
    BackgroundMode mode = BackgroundMode::Stretch; // chart box
    std::optional<Barcode> barcodePicture;         // chart box showing a rendered barcode
    std::optional<ChartTitle> title;               // chart box drawing a spine strip

    // Text, multi-line and barcode boxes.
    QString caption;
    QStringList lines;
    TextFont font;
    Alignment alignment = Alignment::Left;

    bool operator==(const ReportComponent&) const = default;
};

struct ReportPage {
    QPageSize paper{QPageSize::A4};
    QMarginsF margins; // millimetres
    QString title;     // the print job's name
    std::vector<ReportComponent> components;

    ReportComponent& component(const QString& name);
    const ReportComponent& component(const QString& name) const;
    bool operator==(const ReportPage&) const = default;
};

// The page as the engine prints it: every visible component in the template's order, each as the
// steps of its kind, on paper of the template's size and margins.
Page composeReportPage(const ReportPage& report);
