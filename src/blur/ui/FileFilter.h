#pragma once

#include <QString>

namespace zastrel {

// Turns a filter written as "Description|pattern;pattern|Description|pattern" into Qt's
// "Description (pattern pattern);;Description (pattern)". "*.*" becomes "*" so that names without
// a dot are listed too.
QString qtFileFilter(const QString& pairs);

} // namespace zastrel
