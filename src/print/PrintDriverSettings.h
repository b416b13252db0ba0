#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The user's choice of print driver ("Drv") and the built-in driver's resolution correction
// ("LogPx"), kept in the per-user settings and read anew at every use.
class PrintDriverSettings {
public:
    static inline const QString kDriverSetting = QStringLiteral("Drv");
    static inline const QString kCorrectionSetting = QStringLiteral("LogPx");
    // The stored driver is the entry's position in this list.
    enum Driver { FirstReportEngine = 0, SecondReportEngine = 1, BuiltIn = 2 };
    static QStringList driverEntries();

    // -11073 when absent; other values than 0, 1 and 2 select no driver.
    static int driver();
    static void setDriver(int driver);

    // The correction in dots per inch; an absent value, or one below -1000, is replaced by 0
    // first and the setting read again.
    static int correction();
    static void setCorrection(int dotsPerInch);

    // Whether "Jen &přední strana" and "Jen &zadní strana" are offered once the driver dialog is
    // confirmed with `driver` chosen; nullopt leaves them as they are.
    static std::optional<bool> oneSideViewsAfterConfirm(int driver);
};
