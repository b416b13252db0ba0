#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Code page 1250 (Central European), the encoding of the program's files on disk.
QString decodeCp1250(const QByteArray& bytes);
// nullopt when the text holds a character code page 1250 has no place for.
std::optional<QByteArray> encodeCp1250(const QString& text);
