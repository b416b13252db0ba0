/*
 * Checks the windows that show a composed report page: a template window drawing the page on its
 * paper, a preview window whose toolbar actions depend on the template, and a template window that
 * is kept after closing. Each test builds its own ScriptedDialogs and a TemplateWindows over them,
 * shows a page for one ReportTemplate, then fetches the window made for that template and inspects
 * it.
 */
#include <QAction>
#include <QApplication>
#include <QPrintPreviewWidget>
#include <QtTest>

#include "print/FirstEngineTemplates.h"
#include "print/SecondEngineTemplate.h"
#include "print/ui/TemplateWindows.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

// The template and preview windows show the filled page as the engine prints it.
namespace {
// Fills the disc label template from a default CoverDocument's disc, with IMG1's picture replaced
// by an 8 by 8 all-black image, so that the label square draws dark and the pixel probes can tell
// picture from paper.
Page discLabelPage() {
    ReportPage label = discLabelTemplate();
    DiscLabel disc = CoverDocument().disc;
    QImage black(8, 8, QImage::Format_RGB32);
    black.fill(Qt::black);
    disc.IMG1.picture = Picture::fromImage(black);
    fillDiscLabelTemplate(label, disc);
    return composeReportPage(label);
}
} // namespace

class TestTemplateWindows : public QObject {
    Q_OBJECT

private slots:
    void templateWindowShowsThePageOnItsPaper();
    void previewOffersItsButtons_data();
    void previewOffersItsButtons();
    void windowsAreKeptForTheRun();
};

void TestTemplateWindows::templateWindowShowsThePageOnItsPaper() {
    ScriptedDialogs dialogs;
    TemplateWindows windows(dialogs);
    windows.showTemplate(ReportTemplate::DiscLabel, discLabelPage());
    TemplateWindow* window = windows.templateWindow(ReportTemplate::DiscLabel);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    PaperView& view = window->paper();
    // The paper rectangle has the size of a JIS B5 page at 96 dpi, the page's own size rather than
    // the window's.
    QCOMPARE(view.paperRect().size(), QPageSize(QPageSize::JisB5).sizePixels(96));
    const QImage shot = view.grab().toImage();
    const QPoint paper = view.paperRect().topLeft();
    // The label picture inside the label square, white paper under the mask left of it, grey
    // beside the paper.
    QVERIFY(qGray(shot.pixel(paper + QPoint(300, 300))) < 64);
    QCOMPARE(QColor(shot.pixel(paper + QPoint(100, 300))), QColor(Qt::white));
    // paper - QPoint(4, -300) is paper + (-4, 300): four pixels left of the paper's edge, at the
    // same height as the other two probes.
    QCOMPARE(QColor(shot.pixel(paper - QPoint(4, -300))), QColor(Qt::gray));
}

void TestTemplateWindows::previewOffersItsButtons_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("printButton");
    QTest::newRow("cover") << int(ReportTemplate::FirstEngineCover) << u"Náhled před tiskem"_s << false;
    QTest::newRow("disc label") << int(ReportTemplate::DiscLabel) << u"Náhled"_s << true;
}

void TestTemplateWindows::previewOffersItsButtons() {
    QFETCH(int, which);
    QFETCH(QString, caption);
    QFETCH(bool, printButton);
    ScriptedDialogs dialogs;
    TemplateWindows windows(dialogs);
    // Both rows show the same disc label page, so only the row's template decides the caption and
    // whether Print is shown.
    windows.showPreview(ReportTemplate(which), discLabelPage());
    ReportPreview* preview = windows.previewWindow(ReportTemplate(which));
    QVERIFY(preview);
    QCOMPARE(preview->windowTitle(), caption);
    QCOMPARE(preview->preview().pageCount(), 1);
    // The zoom and fit actions are looked up by object name and must be visible in both rows.
    for (const char* name : {"ZoomIn", "ZoomOut", "FitWidth", "FitHeight"})
        QVERIFY2(preview->findChild<QAction*>(QLatin1String(name))->isVisible(), name);
    QAction* print = preview->findChild<QAction*>(u"Print"_s);
    QCOMPARE(print->isVisible(), printButton);
    const qreal before = preview->preview().zoomFactor();
    preview->findChild<QAction*>(u"ZoomIn"_s)->trigger();
    QVERIFY(preview->preview().zoomFactor() > before);
    // With Print shown, the scripted dialogs are told to cancel the printer dialog; allAnswered
    // then proves that triggering Print really asked for it.
    if (printButton) {
        dialogs.cancelPrinter();
        print->trigger();
        QVERIFY(dialogs.allAnswered());
    }
}

void TestTemplateWindows::windowsAreKeptForTheRun() {
    ScriptedDialogs dialogs;
    TemplateWindows windows(dialogs);
    windows.showTemplate(ReportTemplate::FirstEngineCover, composeReportPage(firstEngineCoverTemplate()));
    TemplateWindow* first = windows.templateWindow(ReportTemplate::FirstEngineCover);
    QCOMPARE(first->windowTitle(), u"Předloha HyperReport"_s);
    first->close();
    windows.showTemplate(ReportTemplate::FirstEngineCover, composeReportPage(secondEngineCoverTemplate()));
    // Closing only hides the window: showing the same template again returns the same object,
    // visible again, with its paper now the A4 size of the other engine's page.
    QCOMPARE(windows.templateWindow(ReportTemplate::FirstEngineCover), first);
    QVERIFY(first->isVisible());
    QCOMPARE(first->paper().paperRect().size(), QPageSize(QPageSize::A4).sizePixels(96));
}

RAVELUND_TEST_MAIN(TestTemplateWindows)
#include "tst_templatewindows.moc"
