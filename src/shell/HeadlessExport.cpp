/*
 * Sorts the command line into an ordinary start, help, a usage failure or a headless export, and
 * for an export renders the project's page to a file with no window. runFromCommandLine() calls
 * parse() first. Only for an export does it set the offscreen platform, filter Qt's log, create a
 * QGuiApplication and call exportCover(). exportCover() reads the project through a CoverSession
 * whose dialogs only collect messages. It then composes the cover or disc-label page and writes
 * PDF or PNG at the asked resolution. Every failure comes out as one line on the error output with
 * status kExportFailed or kUsageError.
 */
#include "shell/HeadlessExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <cstdio>

#include "base/UserDialogs.h"
#include "print/CoverPage.h"
#include "print/DiscLabelPage.h"
#include "print/PageExport.h"
#include "shell/CommandLine.h"
#include "shell/CoverSession.h"
#include "shell/StartDirectory.h"

namespace HeadlessExport {
namespace {

const QString kPdfOption = QStringLiteral("--export-pdf");
const QString kPngOption = QStringLiteral("--export-png");
const QString kDpiOption = QStringLiteral("--dpi");
const QString kDiscLabelOption = QStringLiteral("--disc-label");

// A Parsed carrying only the Fail action and its message; the request part stays at its defaults.
Parsed fail(const QString& error) {
    Parsed parsed;
    parsed.action = Parsed::Action::Fail;
    parsed.error = error;
    return parsed;
}

// No window shows a message here: the first one ends the export, and a question is answered as
// cancelled (reading a project asks none).
class CollectedMessages : public UserDialogs {
public:
    QString first;

    // The first message decides the outcome. Returning 0 gives the caller the answer that counts
    // as cancelled here.
    int ShowDotaz(const QString& caption, const QString& question, int) override {
        note(caption + QStringLiteral(": ") + question);
        return 0;
    }
    // The second field is true, so this question is also answered as cancelled.
    ThreeWayAnswer ShowDotaz2(const QString& caption, const QString& question, int) override {
        note(caption + QStringLiteral(": ") + question);
        return {0, true};
    }
    void information(const QString& text) override { note(text); }
    void error(const QString& text) override { note(text); }
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    std::optional<TextFont> chooseFont(const TextFont&) override { return std::nullopt; }
    std::optional<qint32> chooseColor(qint32) override { return std::nullopt; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString askFileMask() override { return QStringLiteral("storno"); }
    std::unique_ptr<PrintJob> choosePrinter() override { return nullptr; }

private:
    // Only the first report is kept, so the one-line failure names the cause rather than later
    // consequences of it.
    void note(const QString& text) {
        if (first.isEmpty())
            first = text;
    }
};

// One line, whatever the message held.
QString oneLine(QString text) {
    // Example: "a\r\nb  c" becomes "a\r b  c", then "a b  c", and simplified() gives "a b c".
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.remove(QLatin1Char('\r'));
    return text.simplified();
}

// Reads the project as the program's start-up does, without touching the settings that only a
// running window uses (the blur tool's hand-over, the driver choice).
bool readProject(CoverSession& session, const QString& projectPath, const CollectedMessages& messages) {
    session.emptyMemos();
    const QString saved = QDir::currentPath();
    // An empty path means the default project "default.tbd" in the session's start directory.
    const QString path = projectPath.isEmpty()
                             ? QDir(session.startDirectory()).filePath(QStringLiteral("default.tbd"))
                             : projectPath;
    // The side files lie beside the project.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    session.ReadProject(path);
    QDir::setCurrent(saved);
    session.applySpineRule(false);
    // Success is judged only by whether anything was reported through the dialogs during reading.
    return messages.first.isEmpty();
}

// A script reads the one line of a failure on the error output; Qt's notes (a missing runtime
// folder, font fallbacks) would only clutter it.
void dropQtNotes(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Every message except a fatal one is dropped; a fatal one is printed as a single line in the
    // same form as the program's own failures.
    if (type == QtFatalMsg)
        std::fprintf(stderr, "ravelund: %s\n", oneLine(text).toLocal8Bit().constData());
}

} // namespace

// Arguments are scanned left to right and the first error wins. So "--dpi x --help" fails on the
// resolution before --help is reached, while "--help --dpi x" prints help.
Parsed parse(const QStringList& arguments) {
    Parsed parsed;
    bool exporting = false;
    bool dpiGiven = false;
    bool discLabelGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            Parsed help;
            help.action = Parsed::Action::Help;
            return help;
        }
        if (argument == kPdfOption || argument == kPngOption) {
            if (exporting)
                return fail(
                    QStringLiteral("Zadejte jen jeden z přepínačů %1 a %2.").arg(kPdfOption, kPngOption));
            // The next argument is taken as the output name as it stands, even when it starts with
            // "--". For example, "--export-pdf --dpi" writes to a file named "--dpi".
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty())
                return fail(QStringLiteral("Za přepínačem %1 chybí jméno výstupního souboru.").arg(argument));
            exporting = true;
            parsed.request.format = argument == kPdfOption ? Format::Pdf : Format::Png;
            parsed.request.output = arguments[++i];
            continue;
        }
        if (argument == kDpiOption) {
            bool ok = false;
            // A missing value or one that is not a number leaves ok false, and a number outside
            // the allowed range fails the same way.
            const int dpi = i + 1 < arguments.size() ? arguments[i + 1].toInt(&ok) : 0;
            if (!ok || dpi < kLowestExportDpi || dpi > kHighestExportDpi)
                return fail(QStringLiteral("Za přepínačem %1 má být rozlišení v bodech na palec od %2 do %3.")
                                .arg(kDpiOption)
                                .arg(kLowestExportDpi)
                                .arg(kHighestExportDpi));
            parsed.request.dpi = dpi;
            dpiGiven = true;
            // Skips the value just consumed, so it is not collected as a project argument.
            ++i;
            continue;
        }
        if (argument == kDiscLabelOption) {
            parsed.request.discLabel = true;
            discLabelGiven = true;
            continue;
        }
        // Everything else, unknown options included, is kept as a part of the project path.
        // Unknown options are checked only when exporting.
        parsed.request.projectArguments << argument;
    }
    if (!exporting) {
        // When both options are given without an export, the message names --dpi.
        if (dpiGiven || discLabelGiven)
            return fail(QStringLiteral("Přepínač %1 platí jen s %2 nebo %3.")
                            .arg(dpiGiven ? kDpiOption : kDiscLabelOption, kPdfOption, kPngOption));
        parsed.action = Parsed::Action::OpenWindow;
        return parsed;
    }
    // Only arguments beginning with "--" count as unknown options, so a single-dash argument is
    // taken as part of the project path.
    for (const QString& argument : std::as_const(parsed.request.projectArguments)) {
        if (argument.startsWith(QLatin1String("--")))
            return fail(QStringLiteral("Neznámý přepínač %1 (seznam vypíše --help).").arg(argument));
    }
    parsed.action = Parsed::Action::Export;
    return parsed;
}

// The placeholders receive the lowest, highest and default resolution.
QString usage() {
    return QStringLiteral(
               "Použití:\n"
               "  ravelund [PROJEKT]\n"
               "      otevře návrh obalu CD (projekt .tbp, jinak výchozí projekt)\n"
               "  ravelund --export-pdf VÝSTUP.pdf [--dpi N] [--disc-label] [PROJEKT]\n"
               "      uloží obal CD jako PDF ve skutečné velikosti, jak jej tiskne vlastní ovladač\n"
               "      tisku (KavrinReport), bez okna a bez tiskárny\n"
               "  ravelund --export-png VÝSTUP.png [--dpi N] [--disc-label] [PROJEKT]\n"
               "      totéž jako obrázek PNG celé stránky\n"
               "\n"
               "Přepínače:\n"
               "  --dpi N        rozlišení v bodech na palec, %1 až %2 (výchozí %3)\n"
               "  --disc-label   místo obalu nálepka na CD (papír CD02, průměr 118 mm)\n"
               "  --help         vypíše tento návod\n"
               "\n"
               "Bez zadaného projektu se použije výchozí projekt \"default.tbd\". Při chybě vypíše\n"
               "jednořádkovou zprávu a skončí s nenulovým kódem.\n")
        .arg(kLowestExportDpi)
        .arg(kHighestExportDpi)
        .arg(kDefaultDpi);
}

int exportCover(const Request& request, const QString& launchDirectory, QString* message) {
    // An absolute output path stays as given; a relative one is taken against the launch
    // directory.
    const QString output = QDir(launchDirectory).absoluteFilePath(request.output);
    const QString project = CommandLine::projectPath(request.projectArguments, launchDirectory);
    // An empty project means the default one. A named one must be an existing file before anything
    // about the start directory is prepared.
    if (!project.isEmpty() && !QFileInfo(project).isFile()) {
        *message = QStringLiteral("Projekt „%1“ neexistuje.").arg(QDir::toNativeSeparators(project));
        return kExportFailed;
    }

    // The current directory is noted here and made current again on every way out below.
    const QString saved = QDir::currentPath();
    StartDirectory::prepare(StartDirectory::userDirectory(),
                            StartDirectory::shippedDirectory(QCoreApplication::applicationDirPath()));
    CollectedMessages messages;
    CoverSession session(messages);
    // Without a named project, the default project must exist in the session's start directory.
    if (project.isEmpty() &&
        !QFileInfo::exists(QDir(session.startDirectory()).filePath(QStringLiteral("default.tbd")))) {
        QDir::setCurrent(saved);
        *message = QStringLiteral("Výchozí projekt „default.tbd“ nebyl nalezen.");
        return kExportFailed;
    }
    const bool read = readProject(session, project, messages);
    QDir::setCurrent(saved);
    if (!read) {
        *message = oneLine(messages.first);
        return kExportFailed;
    }

    // No display to take the design resolution from: the surface's own 96 gives true size.
    const Page page = request.discLabel ? composeDiscLabelPage(session.document().disc)
                                        : composeCoverPage(session.document());
    const PageMapping mapping = builtInDriverMapping(request.dpi, request.dpi, kStandardDesignResolution);
    QString error;
    // Both writers get the same page, mapping and resolution; only the format chooses between
    // them.
    const bool written = request.format == Format::Pdf
                             ? writePagePdf(page, mapping, request.dpi, output, &error)
                             : writePagePng(page, mapping, request.dpi, output, &error);
    if (!written) {
        *message = oneLine(error);
        return kExportFailed;
    }
    return 0;
}

std::optional<int> runFromCommandLine(int argc, char** argv) {
    QStringList arguments;
    // argv[0] is skipped, and each argument is decoded with the local 8-bit encoding.
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const Parsed parsed = parse(arguments);
    switch (parsed.action) {
    case Parsed::Action::OpenWindow:
        // No value tells the caller to go on and start the windows.
        return std::nullopt;
    case Parsed::Action::Help:
        std::fputs(usage().toLocal8Bit().constData(), stdout);
        return 0;
    case Parsed::Action::Fail:
        std::fprintf(stderr, "ravelund: %s\n", oneLine(parsed.error).toLocal8Bit().constData());
        return kUsageError;
    case Parsed::Action::Export:
        break;
    }
    // Relative paths mean the folder the user started in, before the start directory is made current.
    const QString launchDirectory = QDir::currentPath();
    // The variable is set before the QGuiApplication is built, because the platform is chosen
    // then; it overrides any value the user's environment held.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is installed before the application exists, so the platform's start-up notes are
    // already filtered.
    qInstallMessageHandler(dropQtNotes);
    QGuiApplication application(argc, argv);
    // Scanned covers can be large bitmaps, as in the window; the picture decoder sets its own limits.
    QImageReader::setAllocationLimit(1024);
    QString message;
    const int status = exportCover(parsed.request, launchDirectory, &message);
    if (status != 0)
        std::fprintf(stderr, "ravelund: %s\n", message.toLocal8Bit().constData());
    return status;
}

} // namespace HeadlessExport
