/*
 * Reads and writes the print driver choice and the resolution correction directly in the per-user
 * settings, with no cached copy, and maps a driver to whether the one-side views are offered.
 */
#include "print/PrintDriverSettings.h"

#include "persist/UserSettings.h"

namespace {
// The smallest correction accepted as stored.
constexpr int kLowestCorrection = -1000;
} // namespace

QStringList PrintDriverSettings::driverEntries() {
    return {QStringLiteral("HyperReport (do verze 1.4)"),
            QStringLiteral("QuickReport (ze starších verzí tamberke)"),
            QStringLiteral("KavrinReport (náš ovladač tisku)")};
}

int PrintDriverSettings::driver() {
    return UserSettings::readInteger(kDriverSetting);
}

void PrintDriverSettings::setDriver(int driver) {
    UserSettings::writeInteger(kDriverSetting, driver);
}

int PrintDriverSettings::correction() {
    const int stored = UserSettings::readInteger(kCorrectionSetting);
    // For example, a stored -1500 is out of range: 0 is written, and whatever the settings then
    // return is the result.
    if (stored >= kLowestCorrection)
        return stored;
    UserSettings::writeInteger(kCorrectionSetting, 0);
    return UserSettings::readInteger(kCorrectionSetting);
}

void PrintDriverSettings::setCorrection(int dotsPerInch) {
    UserSettings::writeInteger(kCorrectionSetting, dotsPerInch);
}

std::optional<bool> PrintDriverSettings::oneSideViewsAfterConfirm(int driver) {
    // FirstReportEngine offers the one-side views and the other two drivers withdraw them. Any
    // other value, such as the absent -11073, returns nullopt and leaves them unchanged.
    switch (driver) {
    case FirstReportEngine:
        return true;
    case SecondReportEngine:
    case BuiltIn:
        return false;
    default:
        return std::nullopt;
    }
}
