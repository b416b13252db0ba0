#include <QApplication>
#include <QImageReader>
#include <QPageSize>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "support/PrintedPixels.h"
#include "support/TestEnvironment.h"

// The program itself, started as a script would start it: `ravelund --export-pdf` and
// `--export-png`, checked with the poppler tools a user would have.
namespace {
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Without any display: no X, no Wayland, no platform chosen.
Run ravelund(const QStringList& arguments, const QString& directory = QDir::currentPath()) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::tempPath());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(directory);
    process.start(QString::fromLocal8Bit(qgetenv("RAVELUND_BUILD_DIR")) + QStringLiteral("/ravelund"),
                  arguments);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QString tool(const char* name) {
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A copy of the default project whose spine gradient ends in light grey instead of white, so
// that both strips show on white paper from end to end; its pictures are the default ones.
QString projectWithVisibleStrips(const QString& folder) {
    QFile source(QDir(TestEnvironment::shippedDataDir()).filePath(QStringLiteral("default.tbd")));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = source.readAll();
    text.replace("LR-Grd-End=16777215", "LR-Grd-End=14737632");
    const QString path = QDir(folder).filePath(QStringLiteral("obal.tbp"));
    QFile project(path);
    if (!project.open(QIODevice::WriteOnly) || project.write(text) != text.size())
        return {};
    return path;
}

double millimetres(int pixels, int dpi) {
    return pixels * 25.4 / dpi;
}

// The smallest rectangle holding every printed pixel.
QRect printedArea(const QImage& image) {
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        int first = -1;
        int last = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (isPrinted(image, x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0)
            area |= QRect(first, y, last - first + 1, 1);
    }
    return area;
}
} // namespace

class TestExport : public QObject {
    Q_OBJECT

private slots:
    void helpWithoutDisplay();
    void failuresEndWithOneLine_data();
    void failuresEndWithOneLine();
    void pdfOfTheDefaultProject();
    void trueSize_data();
    void trueSize();
    void pngOfAProject();
    void discLabelAtTrueSize();
};

void TestExport::helpWithoutDisplay() {
    const Run run = ravelund({QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    for (const char* option : {"--export-pdf", "--export-png", "--dpi", "--disc-label", "--help"})
        QVERIFY2(run.out.contains(QString::fromLatin1(option)), qPrintable(run.out));
}

void TestExport::failuresEndWithOneLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("says");
    QTest::newRow("no output file") << QStringList{"--export-pdf"} << "--export-pdf";
    QTest::newRow("both formats") << QStringList{"--export-pdf", "a.pdf", "--export-png", "a.png"}
                                  << "--export-png";
    QTest::newRow("resolution too low") << QStringList{"--export-pdf", "a.pdf", "--dpi", "5"} << "--dpi";
    QTest::newRow("resolution not a number") << QStringList{"--export-png", "a.png", "--dpi", "x"} << "--dpi";
    QTest::newRow("resolution without export") << QStringList{"--dpi", "300"} << "--dpi";
    QTest::newRow("disc label without export") << QStringList{"--disc-label"} << "--disc-label";
    QTest::newRow("unknown option") << QStringList{"--export-pdf", "a.pdf", "--disk-label"} << "--disk-label";
    QTest::newRow("missing project") << QStringList{"--export-pdf", "a.pdf", "chybí.tbp"} << "chybí.tbp";
    QTest::newRow("unwritable output") << QStringList{"--export-pdf", "/nonexistent/folder/a.pdf"} << "a.pdf";
}

void TestExport::failuresEndWithOneLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, says);
    const Run run = ravelund(arguments);
    QVERIFY2(run.status > 0, qPrintable(run.err));
    QVERIFY2(run.err.endsWith(QLatin1Char('\n')) && run.err.count(QLatin1Char('\n')) == 1,
             qPrintable(run.err));
    QVERIFY2(run.err.contains(says), qPrintable(run.err));
    QVERIFY(!QFileInfo::exists(QStringLiteral("a.pdf")) && !QFileInfo::exists(QStringLiteral("a.png")));
}

void TestExport::pdfOfTheDefaultProject() {
    if (tool("pdftotext").isEmpty() || tool("pdfinfo").isEmpty() || tool("pdffonts").isEmpty())
        QSKIP("poppler-utils are not installed");
    const Run run = ravelund({QStringLiteral("--export-pdf"), QStringLiteral("obal.pdf")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));

    const QString info = output(tool("pdfinfo"), {QStringLiteral("obal.pdf")});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("595 x 842 pts (A4)")), qPrintable(info));
    QFile pdf(QStringLiteral("obal.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.readAll().contains("/ViewerPreferences << /PrintScaling /None >>"));

    // Every font embedded, every one with its Unicode mapping.
    const QStringList fonts =
        output(tool("pdffonts"), {QStringLiteral("obal.pdf")}).split(QLatin1Char('\n')).mid(2);
    int fontCount = 0;
    for (const QString& font : fonts) {
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (columns.size() < 5)
            continue;
        ++fontCount;
        QCOMPARE(columns[columns.size() - 5], QStringLiteral("yes"));
        QCOMPARE(columns[columns.size() - 3], QStringLiteral("yes"));
    }
    QVERIFY(fontCount > 0);

    // The Czech texts of the default project come back exactly, the spine titles included.
    const QString text = output(tool("pdftotext"), {QStringLiteral("obal.pdf"), QStringLiteral("-")});
    for (const char* expected :
         {"NÁZEV ALBA", "Sem napište doplňující text obalu", "Nahráno ve studiu, jaro 2026",
          "Vydavatelství • katalogové číslo", "INTERPRET – NÁZEV ALBA", "Píseň o domově",
          "Poděkování všem, kdo pomohli.", "© 2026 Vydavatel. Všechna práva vyhrazena."})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QCOMPARE(text.count(QStringLiteral("INTERPRET – NÁZEV ALBA")), 3); // back title and both strips
}

void TestExport::trueSize_data() {
    QTest::addColumn<QPoint>("inside");   // a design pixel inside the element, clear of texts
    QTest::addColumn<bool>("horizontal"); // measure across (width) or down (height)
    QTest::addColumn<double>("expected"); // millimetres
    QTest::newRow("front picture width") << QPoint(60, 350) << true << 121.4;
    QTest::newRow("front picture height") << QPoint(60, 350) << false << 120.7;
    QTest::newRow("back picture width") << QPoint(585, 870) << true << 137.1;
    QTest::newRow("back picture height") << QPoint(585, 870) << false << 117.7;
    QTest::newRow("left strip width") << QPoint(64, 620) << true << 6.4;
    QTest::newRow("left strip height") << QPoint(53, 620) << false << 117.7;
    QTest::newRow("right strip width") << QPoint(610, 620) << true << 6.4;
    QTest::newRow("right strip height") << QPoint(599, 620) << false << 117.7;
}

void TestExport::trueSize() {
    QFETCH(QPoint, inside);
    QFETCH(bool, horizontal);
    QFETCH(double, expected);
    if (tool("pdftoppm").isEmpty())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    static QImage page; // one export and one rendering serve every row
    if (page.isNull()) {
        const QString project = projectWithVisibleStrips(QDir::currentPath());
        QVERIFY(!project.isEmpty());
        const Run run = ravelund({QStringLiteral("--export-pdf"), QStringLiteral("velikost.pdf"),
                                  QStringLiteral("--dpi"), QStringLiteral("600"), project});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QProcess::execute(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"),
                                             QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                             QStringLiteral("velikost.pdf"), QStringLiteral("velikost")});
        QImageReader::setAllocationLimit(512); // A4 at 600 dots per inch
        page = QImage(QStringLiteral("velikost.pgm"));
        QVERIFY(!page.isNull());
    }
    // Design pixels at 96 per inch to the rendering's 600.
    const int x = inside.x() * 600 / 96;
    const int y = inside.y() * 600 / 96;
    const double measured = millimetres(runThrough(page, x, y, horizontal), 600);
    QVERIFY2(std::abs(measured - expected) <= 0.2, qPrintable(QStringLiteral("%1 mm").arg(measured)));
}

void TestExport::pngOfAProject() {
    const QString folder = QDir::current().filePath(QStringLiteral("projekt s mezerou"));
    QDir().mkpath(folder);
    const QString project = projectWithVisibleStrips(folder);
    QVERIFY(!project.isEmpty());
    // The project's path split by the shell at its blank is joined again, as on the ordinary
    // command line; the output is taken against the folder the program starts in.
    const QStringList pathParts = project.split(QLatin1Char(' '));
    const Run run = ravelund(QStringList{QStringLiteral("--export-png"), QStringLiteral("obal.png"),
                                         QStringLiteral("--dpi"), QStringLiteral("100")} +
                             pathParts);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QImage image(QStringLiteral("obal.png"));
    QCOMPARE(image.size(), QPageSize(QPageSize::A4).sizePixels(100));
    QCOMPARE(image.dotsPerMeterX(), 3937);
    const double width = millimetres(runThrough(image, 60 * 100 / 96, 350 * 100 / 96, true), 100);
    QVERIFY2(std::abs(width - 121.4) <= 0.3, qPrintable(QString::number(width)));
}

void TestExport::discLabelAtTrueSize() {
    if (tool("pdftoppm").isEmpty() || tool("pdftotext").isEmpty() || tool("pdfinfo").isEmpty())
        QSKIP("poppler-utils are not installed");
    const Run run =
        ravelund({QStringLiteral("--export-pdf"), QStringLiteral("nalepka.pdf"),
                  QStringLiteral("--disc-label"), QStringLiteral("--dpi"), QStringLiteral("600")});
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString info = output(tool("pdfinfo"), {QStringLiteral("nalepka.pdf")});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages: +1\n"))), qPrintable(info));
    QVERIFY2(info.contains(QString::fromUtf8("Tisk nálepky CD")), qPrintable(info));
    const QString text = output(tool("pdftotext"), {QStringLiteral("nalepka.pdf"), QStringLiteral("-")});
    QVERIFY2(text.contains(QString::fromUtf8("NÁZEV ALBA")), qPrintable(text));

    QProcess::execute(tool("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                         QStringLiteral("-singlefile"), QStringLiteral("nalepka.pdf"),
                                         QStringLiteral("nalepka")});
    QImageReader::setAllocationLimit(512);
    const QImage page(QStringLiteral("nalepka.pgm"));
    QVERIFY(!page.isNull());
    // Everything printed is the disc: the picture within its ring, the texts on it. The white
    // round it and the ring mask leave no rim. Down, the 446 pixels of the default disc picture
    // are the 118 mm of the label paper; across, the picture prints four pixels wider, of which
    // the blank at the right leaves two (448 pixels).
    const QRect disc = printedArea(page);
    qInfo("disc %d x %d dots at (%d, %d)", disc.width(), disc.height(), disc.left(), disc.top());
    const double down = millimetres(disc.height(), 600);
    const double across = millimetres(disc.width(), 600);
    QVERIFY2(std::abs(down - 118.0) <= 0.2, qPrintable(QStringLiteral("%1 mm down").arg(down)));
    QVERIFY2(std::abs(across - 448 * 25.4 / 96) <= 0.2,
             qPrintable(QStringLiteral("%1 mm across").arg(across)));
    // Where the label panel's (161, 89) lands, within the picture's smoothed edge.
    QVERIFY2((disc.topLeft() - QPoint(161 * 600 / 96, 89 * 600 / 96)).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2").arg(disc.left()).arg(disc.top())));
    // The centre hole prints white over the picture.
    QVERIFY(!isPrinted(page, 383 * 600 / 96, 311 * 600 / 96));
    QVERIFY(isPrinted(page, 383 * 600 / 96, 500 * 600 / 96));
}

RAVELUND_TEST_MAIN(TestExport)
#include "tst_export.moc"
