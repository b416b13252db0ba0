/*
 * Shows filled report pages on screen in two ways. TemplateWindow is a scroll area around a
 * PaperView that paints the page at a fixed 96 dpi. ReportPreview hands the page to a
 * QPrintPreviewWidget, which paints it through a PDF-format QPrinter at that printer's resolution.
 * Both draw with paintReportPage, so only the resolution passed differs. TemplateWindows creates
 * one window of each kind per template on the first request, keeps it in a fixed slot, and refills
 * and reshows that same window on every later request.
 */
#include "print/ui/TemplateWindows.h"

#include <QAction>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

#include "print/TemplatePrinting.h"

namespace {
// Grey margin, in pixels, left on every side of the paper inside PaperView.
constexpr int kPaperGap = 16;
constexpr double kScreenResolution = 96.0;

// Maximised; where no window manager maximises, as large as the screen anyway.
void showFilling(QWidget& window) {
    // The geometry is set before maximising, so the window already covers the available screen
    // area when the window manager ignores the maximise request. Raising and activating bring a
    // window that is already open to the front on a later fill.
    if (const QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    window.raise();
    window.activateWindow();
}
} // namespace

PaperView::PaperView(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
}

void PaperView::setPage(const Page& page) {
    m_page = page;
    // The widget is the paper plus the gap on both sides. For example, a page of 800 × 1100 pixels
    // at 96 dpi fixes the widget at 832 × 1132, and the scroll area scrolls over it.
    const QSize paper = m_page.size.sizePixels(int(kScreenResolution));
    setFixedSize(paper + QSize(2 * kPaperGap, 2 * kPaperGap));
    update();
}

QRect PaperView::paperRect() const {
    // Uses the same size formula as setPage, offset by the gap, so the rectangle matches the fixed
    // widget size minus its margins.
    return QRect(QPoint(kPaperGap, kPaperGap), m_page.size.sizePixels(int(kScreenResolution)));
}

void PaperView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::gray);
    const QRect paper = paperRect();
    painter.fillRect(paper, Qt::white);
    // The clip keeps the report's drawing inside the paper, and the translation lets
    // paintReportPage draw from the paper's corner as (0, 0).
    painter.setClipRect(paper);
    painter.translate(paper.topLeft());
    paintReportPage(painter, m_page, kScreenResolution, kScreenResolution);
}

TemplateWindow::TemplateWindow(ReportTemplate which, QWidget* parent)
    : QScrollArea(parent), m_view(new PaperView) {
    // The name depends only on the template: the first and second engine covers get their own
    // names, and every other value falls to the CD name.
    setObjectName(which == ReportTemplate::FirstEngineCover    ? QStringLiteral("FrmPredloha")
                  : which == ReportTemplate::SecondEngineCover ? QStringLiteral("FrmPredloha2")
                                                               : QStringLiteral("FrmPredlohaCD"));
    setWindowTitle(templateWindowCaption(which));
    setBackgroundRole(QPalette::Dark);
    // Keeps the paper centred horizontally and at the top when it is smaller than the viewport.
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the view, so the view is deleted with the window.
    setWidget(m_view);
}

void TemplateWindow::showPage(const Page& page) {
    m_view->setPage(page);
    showFilling(*this);
}

ReportPreview::ReportPreview(ReportTemplate which, QWidget* parent)
    : QWidget(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setWindowTitle(previewWindowCaption(which));
    // Full page puts the printer's origin at the paper corner instead of the printable area, which
    // matches PaperView's drawing.
    m_printer->setFullPage(true);
    m_printer->setOutputFormat(QPrinter::PdfFormat); // the preview needs no printer of the system
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    // The preview widget keeps this printer pointer, so m_printer has to live as long as the
    // window; the unique_ptr member ties the two together.
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    layout->addWidget(tools);
    layout->addWidget(m_preview, 1);
    // The preview asks for pages whenever updatePreview runs; paintPages then draws whatever
    // m_page holds at that moment.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintPages);
    // Each zoom lambda uses m_preview as its context object, so its connection ends when the
    // preview is destroyed.
    QAction* zoomIn = tools->addAction(QStringLiteral("Zvětšit"), m_preview, [this] { m_preview->zoomIn(); });
    zoomIn->setObjectName(QStringLiteral("ZoomIn"));
    QAction* zoomOut =
        tools->addAction(QStringLiteral("Zmenšit"), m_preview, [this] { m_preview->zoomOut(); });
    zoomOut->setObjectName(QStringLiteral("ZoomOut"));
    QAction* width =
        tools->addAction(QStringLiteral("Na šířku"), m_preview, [this] { m_preview->fitToWidth(); });
    width->setObjectName(QStringLiteral("FitWidth"));
    QAction* height =
        tools->addAction(QStringLiteral("Na výšku"), m_preview, [this] { m_preview->fitInView(); });
    height->setObjectName(QStringLiteral("FitHeight"));
    // Runs the command most recently stored by showPage; the action stays hidden until such a
    // command is given.
    m_print = tools->addAction(QStringLiteral("Tisk"), this, [this] {
        if (m_printCommand)
            m_printCommand();
    });
    m_print->setObjectName(QStringLiteral("Print"));
    m_print->setVisible(false);
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::showPage(const Page& page, std::function<void()> print) {
    m_page = page;
    m_printCommand = std::move(print);
    m_print->setVisible(bool(m_printCommand));
    // Size, orientation and title are set before updatePreview, so the repaint already uses the
    // new page.
    m_printer->setPageSize(page.size);
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setDocName(page.title);
    m_preview->updatePreview();
    showFilling(*this);
}

void ReportPreview::paintPages(QPrinter* printer) {
    QPainter painter(printer);
    // Drawing at the printer's logical dpi instead of 96 keeps the same layout at the preview
    // printer's high resolution.
    paintReportPage(painter, m_page, printer->logicalDpiX(), printer->logicalDpiY());
}

TemplateWindows::TemplateWindows(UserDialogs& dialogs) : m_dialogs(dialogs) {}

TemplateWindows::~TemplateWindows() = default;

void TemplateWindows::showTemplate(ReportTemplate which, const Page& page) {
    // int(which) indexes three slots, so template values must lie between 0 and 2. A window
    // created here stays in its slot between fills.
    auto& window = m_templates[int(which)];
    if (!window)
        window = std::make_unique<TemplateWindow>(which);
    window->showPage(page);
}

void TemplateWindows::showPreview(ReportTemplate which, const Page& page) {
    auto& window = m_previews[int(which)];
    if (!window)
        window = std::make_unique<ReportPreview>(which);
    std::function<void()> print;
    // The disc label's preview prints what it shows.
    if (which == ReportTemplate::DiscLabel)
        print = [this, page] { printReportPage(m_dialogs, page); };
    // Every template other than the disc label passes an empty command, which hides the print
    // button. The disc label's lambda holds its own copy of the page shown in this call.
    window->showPage(page, std::move(print));
}

TemplateWindow* TemplateWindows::templateWindow(ReportTemplate which) const {
    // Null until that template has been shown at least once.
    return m_templates[int(which)].get();
}

ReportPreview* TemplateWindows::previewWindow(ReportTemplate which) const {
    return m_previews[int(which)].get();
}
