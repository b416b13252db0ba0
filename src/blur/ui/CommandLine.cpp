/*
 * Joins the arguments after the program name into one exchange path, skipping empty ones and
 * ignoring any after the hundredth.
 */
#include "blur/ui/CommandLine.h"

namespace zastrel {

QString exchangePathFromArguments(const QStringList& arguments) {
    constexpr int kLastJoined = 100;
    QStringList parts;
    for (int i = 1; i < arguments.size() && i <= kLastJoined; ++i) {
        if (!arguments[i].isEmpty())
            parts << arguments[i];
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace zastrel
