/*
 * Rebuilds a project path that the shell split into several arguments.
 */
#include "shell/CommandLine.h"

#include <QDir>

namespace CommandLine {

QString joinArguments(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments.mid(0, kMaxArguments)) {
        if (!argument.isEmpty())
            parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

QString projectPath(const QStringList& arguments, const QString& launchDirectory) {
    const QString joined = joinArguments(arguments);
    if (joined.isEmpty())
        return {};
    // For example, the arguments My and Cover.tbp with launch folder /home/u give /home/u/My
    // Cover.tbp; an absolute joined path is kept as it is.
    return QDir::cleanPath(QDir(launchDirectory).absoluteFilePath(joined));
}

} // namespace CommandLine
