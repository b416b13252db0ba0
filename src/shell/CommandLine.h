#pragma once

#include <QString>
#include <QStringList>

// The designer's command line is `ravelund [project path]`. A path with blanks that the shell
// split into several arguments is put back together.
namespace CommandLine {

// Only this many arguments after the program name take part in the path.
inline constexpr int kMaxArguments = 100;

// Joins the arguments (without the program name) with single blanks: the first kMaxArguments,
// empty ones skipped. Empty when there is nothing to join.
QString joinArguments(const QStringList& arguments);

// The project the user meant: the joined arguments, a relative path taken against the folder the
// program was started in (before the program makes its own start directory current). Empty when
// the program was started without a path.
QString projectPath(const QStringList& arguments, const QString& launchDirectory);

} // namespace CommandLine
