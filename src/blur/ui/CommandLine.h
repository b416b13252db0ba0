#pragma once

#include <QString>
#include <QStringList>

namespace zastrel {

// The exchange path: the arguments 1 to 100 (arguments[0] is the program) joined with one blank,
// empty ones skipped, so a path with blanks arrives whole with or without quotes.
QString exchangePathFromArguments(const QStringList& arguments);

} // namespace zastrel
