/*
 * Keeps single named values in the group "Set" of the application's settings store, opening a
 * fresh store for each call. Absent or unparsable numbers read as kAbsentNumber and absent texts
 * as kAbsentText.
 */
#include "persist/UserSettings.h"

#include <QSettings>

#include "persist/IniFile.h"

namespace {
constexpr auto kGroup = "Set";

} // namespace

int UserSettings::readInteger(const QString& name) {
    QSettings store = UserSettings::store();
    store.beginGroup(QLatin1String(kGroup));
    const QVariant v = store.value(name);
    if (!v.isValid())
        return kAbsentNumber;
    return IniFile::parseInteger(v.toString()).value_or(kAbsentNumber);
}

QString UserSettings::readString(const QString& name) {
    QSettings store = UserSettings::store();
    store.beginGroup(QLatin1String(kGroup));
    const QVariant v = store.value(name);
    return v.isValid() ? v.toString() : kAbsentText;
}

namespace {
// Syncing before checking the status makes the result report whether the value reached storage.
bool write(const QString& name, const QVariant& value) {
    QSettings store = UserSettings::store();
    store.beginGroup(QLatin1String(kGroup));
    store.setValue(name, value);
    store.endGroup();
    store.sync();
    return store.status() == QSettings::NoError;
}
} // namespace

bool UserSettings::writeInteger(const QString& name, int value) {
    return write(name, value);
}

bool UserSettings::writeString(const QString& name, const QString& value) {
    return write(name, value);
}
