#pragma once

// The shell's icons and pictures live in a resource file of a static library; the linker keeps
// them only when something refers to them, which this does. Call before using ":/icons/...".
void loadShellResources();
