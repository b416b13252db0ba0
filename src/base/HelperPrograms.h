#pragma once

#include <QString>

// Programs that come with the designer and are installed beside it (the blur tool, the metafile
// converter). A program that is not the designer (a test, a benchmark) finds them in the folder
// named by the environment variable RAVELUND_PROGRAM_DIR.
namespace HelperPrograms {

// The full path of the program `name`, or an empty string when it is nowhere to be found.
QString find(const QString& name);

} // namespace HelperPrograms
