#pragma once

#include <QScrollArea>
#include <QWidget>
#include <memory>

#include "print/Page.h"
#include "print/TemplateDisplay.h"

class QPrinter;
class QPrintPreviewWidget;
class UserDialogs;

// The filled page as the engine prints it: white paper of the page's size on grey, at 96 pixels
// per inch.
class PaperView : public QWidget {
    Q_OBJECT
public:
    explicit PaperView(QWidget* parent = nullptr);
    void setPage(const Page& page);
    const Page& page() const { return m_page; }
    // Where the paper lies in the view.
    QRect paperRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Page m_page;
};

// A report template's window (`FrmPredloha`, `FrmPredloha2`, `FrmPredlohaCD`): maximised, grey,
// showing the filled page.
class TemplateWindow : public QScrollArea {
    Q_OBJECT
public:
    explicit TemplateWindow(ReportTemplate which, QWidget* parent = nullptr);
    void showPage(const Page& page);
    PaperView& paper() { return *m_view; }

private:
    PaperView* m_view;
};

// The engine's preview window: the page drawn by the same painter as on paper, with zoom in,
// zoom out, fit to width and fit to height, and, where given, print.
class ReportPreview : public QWidget {
    Q_OBJECT
public:
    ReportPreview(ReportTemplate which, QWidget* parent = nullptr);
    ~ReportPreview() override;
    // Shows the page; `print` is what the print button does (none: no print button).
    void showPage(const Page& page, std::function<void()> print = {});
    QPrintPreviewWidget& preview() { return *m_preview; }

private:
    void paintPages(QPrinter* printer);

    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget* m_preview;
    QAction* m_print;
    std::function<void()> m_printCommand;
    Page m_page;
};

// The template and preview windows of the run: created at first use and kept, each fill showing
// in the same window again.
class TemplateWindows : public TemplateDisplay {
public:
    explicit TemplateWindows(UserDialogs& dialogs);
    ~TemplateWindows() override;
    void showTemplate(ReportTemplate which, const Page& page) override;
    void showPreview(ReportTemplate which, const Page& page) override;
    TemplateWindow* templateWindow(ReportTemplate which) const;
    ReportPreview* previewWindow(ReportTemplate which) const;

private:
    UserDialogs& m_dialogs;
    std::unique_ptr<TemplateWindow> m_templates[3];
    std::unique_ptr<ReportPreview> m_previews[3];
};
