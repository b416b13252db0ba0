/*
 * Writes and reads the one handshake value in the per-user native settings store that the tool
 * shares with the designer, under the group and key below.
 */
#include "blur/ui/Handshake.h"

#include <QDir>
#include <QSettings>

namespace zastrel {

namespace {
// The store the designer keeps its per-user settings in.
const QString kOrganisation = QStringLiteral("Kavrin");
const QString kApplication = QStringLiteral("Velmora");
const QString kGroup = QStringLiteral("Set");
const QString kKey = QStringLiteral("Num");
} // namespace

bool signalToolClosed(QString* error) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    store.beginGroup(kGroup);
    store.setValue(kKey, 0);
    store.endGroup();
    // sync() writes the value now, so that status() reports a failure here instead of the error
    // being lost when the store is destroyed.
    store.sync();
    if (store.status() == QSettings::NoError)
        return true;
    *error = QStringLiteral("Nastavení „%1“ nelze zapsat.").arg(QDir::toNativeSeparators(store.fileName()));
    return false;
}

int storedHandshakeValue() {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, kOrganisation, kApplication);
    bool ok = false;
    const int value = store.value(kGroup + QLatin1Char('/') + kKey).toInt(&ok);
    // When the key is absent or is not an integer, -11073 is returned.
    return ok ? value : -11073;
}

} // namespace zastrel
