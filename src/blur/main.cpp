// The program: the batch mode runs here without Qt; the window lives in a module loaded only
// when it is needed.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "blur/Batch.h"

namespace {

// Where the window module is looked for: beside the program (the build tree) and in the
// installed layout.
std::vector<std::string> windowModuleCandidates() {
    char program[PATH_MAX];
    if (realpath("/proc/self/exe", program) == nullptr)
        return {};
    std::string folder(program);
    folder.erase(folder.find_last_of('/'));
    return {folder + "/zastrel-window.so", folder + "/" ZASTREL_INSTALLED_MODULE_DIR "/zastrel-window.so"};
}

int runWindow(int argc, char** argv) {
    std::string problems;
    for (const std::string& candidate : windowModuleCandidates()) {
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            problems += std::string(problems.empty() ? "" : "; ") + dlerror();
            continue;
        }
        using Entry = int (*)(int, char**);
        if (auto entry = reinterpret_cast<Entry>(dlsym(module, "zastrel_run_window")))
            return entry(argc, argv);
        problems += std::string(problems.empty() ? "" : "; ") + dlerror();
    }
    std::fprintf(stderr, "zastrel: okno nelze otevřít: %s\n", problems.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    if (zastrel::isBatchInvocation(arguments)) {
        std::string message;
        const int status = zastrel::runBatch(arguments, &message);
        if (status != 0)
            std::fprintf(stderr, "zastrel: %s\n", message.c_str());
        return status;
    }
    return runWindow(argc, argv);
}
