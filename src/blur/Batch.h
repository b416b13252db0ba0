#pragma once

#include <string>
#include <vector>

namespace zastrel {

// `zastrel --blur R INPUT OUTPUT` blurs without a window and without Qt, so a script pays for
// neither.
bool isBatchInvocation(const std::vector<std::string>& arguments); // arguments[0] is the program

// Runs the batch mode and returns the exit status: 0 done, 1 the picture could not be read,
// blurred or written, 2 a malformed command line. On failure `message` is one line saying why,
// and OUTPUT is left as it was. OUTPUT is a bitmap when it ends in ".bmp", a JPEG of quality 95
// when it ends in ".jpg" or ".jpeg" (any letter case).
int runBatch(const std::vector<std::string>& arguments, std::string* message);

} // namespace zastrel
