#pragma once

#include <QString>

namespace zastrel {

// The designer starts the tool with "Num" = 1 in the per-user settings it shares with it and
// waits for "Num" = 0, which the tool writes as the last thing before its window closes. Only the
// window writes it; the command-line batch mode leaves the settings alone.
// False, with a message, when the store could not be written.
bool signalToolClosed(QString* error);

// The value as stored, or -11073 when absent (the designer's convention); for tests.
int storedHandshakeValue();

} // namespace zastrel
