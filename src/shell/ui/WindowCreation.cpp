/*
 * Runs the creation steps in order and stops at the first one that throws a std::exception, after
 * showing kFailureMessage once; exceptions of other types pass on to the caller.
 */
#include "shell/ui/WindowCreation.h"

#include <exception>

#include "base/UserDialogs.h"

namespace WindowCreation {

int createInOrder(const std::vector<std::function<void()>>& steps, UserDialogs& dialogs) {
    int created = 0;
    for (const auto& create : steps) {
        try {
            create();
        } catch (const std::exception&) {
            dialogs.information(kFailureMessage);
            break;
        }
        ++created;
    }
    return created;
}

} // namespace WindowCreation
