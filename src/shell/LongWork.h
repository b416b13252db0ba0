#pragma once

#include <QString>
#include <functional>

#include "cover/Picture.h"

// Work that takes long (decoding or converting a large picture) is handed to a runner, which the
// window sets: it runs the work on a thread of its own while the window goes on painting under a
// busy pointer. The work touches no document and no window. Without a runner it runs at once.
using WorkRunner = std::function<void(const std::function<void()>& work)>;

void runLongWork(const WorkRunner& runner, const std::function<void()>& work);

// Reads a picture file (Picture::load) through the runner. Metafiles are read where the caller
// runs: their drawing object belongs to the thread that made it.
Picture loadPictureFile(const WorkRunner& runner, const QString& path, QString* error);
