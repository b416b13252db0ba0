#pragma once

#include <QSettings>
#include <QString>

// The per-user settings store shared by the designer and the blur tool: organisation "Kavrin",
// application "Velmora", group "Set". Absent values read as "ERROR" and -11073, like the INI
// files. Each access opens the store afresh, so a value written by the other program is seen.
class UserSettings {
public:
    static constexpr int kAbsentNumber = -11073;
    static inline const QString kAbsentText = QStringLiteral("ERROR");

    static int readInteger(const QString& name);
    static QString readString(const QString& name);
    // False when the store could not be written.
    static bool writeInteger(const QString& name, int value);
    static bool writeString(const QString& name, const QString& value);

    // The whole per-user store, opened afresh, for windows that keep their own groups in it.
    static QSettings store() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                         QStringLiteral("Velmora"));
    }
};
