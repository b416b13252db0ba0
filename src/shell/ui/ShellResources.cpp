/*
 * Registers the resources once; later calls only reuse the static flag.
 */
#include "shell/ui/ShellResources.h"

#include <QtGlobal>

void loadShellResources() {
    static const bool loaded = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(loaded);
}
