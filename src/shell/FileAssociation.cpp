/*
 * Registers the program's file type for the current user by writing three files under the data
 * home: the icon, a shared-mime-info package and a desktop entry. Each path is the data home plus
 * a fixed subfolder and a class constant. write() compares each file's bytes with the wanted
 * content and rewrites only those that differ. It stops at the first failure. Afterwards it passes
 * the cache tools for the files that changed to a runner, which by default starts them detached.
 * execArgument() turns the executable path into the Exec value of the desktop entry.
 */
#include "shell/FileAssociation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

#include "persist/AtomicFile.h"

namespace {

// True when the file already holds exactly `content`.
bool holds(const QString& path, const QByteArray& content) {
    // A missing or unreadable file counts as different, so it gets written.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The size is compared first, so a file of another length is never read whole.
    return file.size() == content.size() && file.readAll() == content;
}

// Writes `content` unless the file holds it already; true when it wrote.
bool writeIfDifferent(const QString& path, const QByteArray& content, QString* error) {
    // Returning false with `error` left empty means "already in place"; the caller tells this
    // apart from a failure only by the error text.
    if (holds(path, content))
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    QString reason;
    // mkpath also succeeds when the folder exists already, so a second run only fails here on a
    // real problem.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Nelze vytvořit adresář %1.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // The reason given by writeFileAtomically is appended to the user message.
    if (!writeFileAtomically(path, content, &reason)) {
        *error = QStringLiteral("Nelze zapsat soubor %1: %2").arg(QDir::toNativeSeparators(path), reason);
        return false;
    }
    return true;
}

void runIfInstalled(const FileAssociation::ToolRunner& runTool, const QString& tool, const QString& folder) {
    // findExecutable searches PATH and gives an empty string when the tool is not there, so a
    // missing tool is skipped without an error.
    const QString program = QStandardPaths::findExecutable(tool);
    if (!program.isEmpty())
        runTool(program, {folder});
}

} // namespace

void FileAssociation::startDetached(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Both output streams go to the null device, so the detached tool prints nothing into the
    // program's own output.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.startDetached();
}

FileAssociation::FileAssociation(QString dataHome, QString executable, QByteArray iconSvg)
    : m_dataHome(std::move(dataHome)), m_executable(std::move(executable)), m_iconSvg(std::move(iconSvg)) {}

QString FileAssociation::mimePackagePath() const {
    return m_dataHome + QStringLiteral("/mime/packages/") + kMimePackageName;
}

QString FileAssociation::desktopEntryPath() const {
    return m_dataHome + QStringLiteral("/applications/") + kDesktopEntryName;
}

QString FileAssociation::iconPath() const {
    return m_dataHome + QStringLiteral("/icons/hicolor/scalable/apps/") + kIconName + QStringLiteral(".svg");
}

// %1 becomes the MIME type and %2 the icon name; the glob line ties "*.tbp" to that type.
QByteArray FileAssociation::mimePackage() {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"%1\">\n"
                          "    <comment>Tamberk CD project</comment>\n"
                          "    <comment xml:lang=\"cs\">Projekt obalu CD (Tamberk CD)</comment>\n"
                          "    <sub-class-of type=\"text/plain\"/>\n"
                          "    <icon name=\"%2\"/>\n"
                          "    <glob pattern=\"*.tbp\"/>\n"
                          "  </mime-type>\n"
                          "</mime-info>\n")
        .arg(kMimeType, kIconName)
        .toUtf8();
}

// Example: "/a$b" holds '$', so it is quoted as "/a\$b"; the desktop-entry pass then doubles that
// backslash, and the file holds "/a\\$b" in quotes.
QString FileAssociation::execArgument(const QString& program) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString argument = program;
    const bool quote =
        std::any_of(program.begin(), program.end(), [](QChar c) { return reserved.contains(c); });
    if (quote) {
        QString quoted;
        for (const QChar c : program) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        // Only the four characters special inside double quotes get a backslash; spaces and the
        // other reserved characters are protected by the quotes alone.
        argument = QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    // A literal percent sign is doubled; then the value is a desktop-entry string, whose own
    // escapes apply on top (a backslash is written twice, control characters as \n, \t, \r).
    argument.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // This must follow the quoting so its backslashes are doubled too, and precede the \n, \t and
    // \r replacements so their backslashes are not doubled.
    argument.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    argument.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    argument.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    argument.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return argument;
}

// %f stays literal for the desktop to fill with the opened file; StartupWMClass is the
// executable's bare file name.
QByteArray FileAssociation::desktopEntry() const {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Tamberk CD\n"
                          "GenericName=Návrh obalů CD\n"
                          "Comment=Návrh a tisk obalů a nálepek CD\n"
                          "Exec=%1 %f\n"
                          "Icon=%2\n"
                          "MimeType=%3;\n"
                          "Categories=Graphics;Publishing;\n"
                          "Terminal=false\n"
                          "StartupNotify=true\n"
                          "StartupWMClass=%4\n")
        .arg(execArgument(m_executable), kIconName, kMimeType, QFileInfo(m_executable).fileName())
        .toUtf8();
}

// The icon, MIME package and desktop entry are written in this order, and an error skips the later
// writes. The tools still run for whatever had changed before the failure; a changed icon alone
// starts no tool.
FileAssociation::Outcome FileAssociation::write(const ToolRunner& runTool) const {
    Outcome outcome;
    QString error;
    outcome.iconChanged = writeIfDifferent(iconPath(), m_iconSvg, &error);
    if (error.isEmpty())
        outcome.mimeChanged = writeIfDifferent(mimePackagePath(), mimePackage(), &error);
    if (error.isEmpty())
        outcome.desktopEntryChanged = writeIfDifferent(desktopEntryPath(), desktopEntry(), &error);
    outcome.error = error;

    if (outcome.mimeChanged)
        runIfInstalled(runTool, QStringLiteral("update-mime-database"), m_dataHome + QStringLiteral("/mime"));
    if (outcome.desktopEntryChanged)
        runIfInstalled(runTool, QStringLiteral("update-desktop-database"),
                       m_dataHome + QStringLiteral("/applications"));
    return outcome;
}
