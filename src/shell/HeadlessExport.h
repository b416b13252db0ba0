#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The cover as a file without a window, for users without a printer and for scripts:
//   ravelund --export-pdf OUT.pdf [--dpi N] [--disc-label] [PROJECT]
//   ravelund --export-png OUT.png [--dpi N] [--disc-label] [PROJECT]
// The page is the built-in print driver's (with --disc-label the disc label's page instead of
// the cover's), at N dots per inch (600 unless given), of the project
// named (its path may be split into several arguments, as on the ordinary command line) or of the
// default project. It runs on the offscreen platform and ends with status 0, or with a one-line
// message and a non-zero status. `--help` lists the options and needs no display.
namespace HeadlessExport {

enum class Format { Pdf, Png };

struct Request {
    Format format = Format::Pdf;
    QString output;
    int dpi = 600;
    bool discLabel = false;
    QStringList projectArguments;
};

struct Parsed {
    enum class Action { OpenWindow, Help, Export, Fail };
    Action action = Action::OpenWindow;
    Request request;
    QString error; // for Fail
};

inline constexpr int kDefaultDpi = 600;
// Exit statuses: the export failed; the command line was wrong.
inline constexpr int kExportFailed = 1;
inline constexpr int kUsageError = 2;

// What the command line (without the program name) asks for. Without any of the export options
// or --help it is the ordinary start with an optional project.
Parsed parse(const QStringList& arguments);
QString usage();

// Exports as asked; needs a running QGuiApplication. Relative paths are taken against
// `launchDirectory`, the folder the program was started in. Returns the exit status; `message`
// gets what went wrong.
int exportCover(const Request& request, const QString& launchDirectory, QString* message);

// Handles --help and the exports before any window system is needed: the exit status, or nothing
// when the program is to start its windows.
std::optional<int> runFromCommandLine(int argc, char** argv);

} // namespace HeadlessExport
