#pragma once

#include <QString>
#include <QStringList>

namespace zastrel {

// The exchange path: the arguments 1 to 100 (arguments[0] is the program) joined with one blank,
// empty ones skipped, so a path with blanks arrives whole with or without quotes.
QString exchangePathFromArguments(const QStringList& arguments);

// `zastrel --blur R INPUT OUTPUT`: blurs without a window.
bool isBatchInvocation(const QStringList& arguments);
// Runs the batch mode and returns the exit status: 0 done, 1 the picture could not be read,
// blurred or written, 2 a malformed command line. On failure `message` is one line saying why;
// OUTPUT is then left as it was.
int runBatch(const QStringList& arguments, QString* message);

} // namespace zastrel
