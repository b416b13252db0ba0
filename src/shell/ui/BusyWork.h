#pragma once

#include <functional>

// Runs long work (decoding or converting a large picture) on a thread of its own while the
// windows go on painting; the pointer shows busy and input waits until the work is done, so no
// command runs in between. Returns when the work has ended.
void runWhileBusy(const std::function<void()>& work);
