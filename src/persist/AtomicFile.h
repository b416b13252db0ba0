#pragma once

#include <QByteArray>
#include <QString>

// Writes `bytes` to a new file beside `path` and renames it into place, so that `path` holds
// either its old content or all of the new one. False, with `error` set, when anything failed.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);
