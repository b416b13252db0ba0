// The INI reader as the project and layout readers use it: every kind of read, then a value
// written into the file and saved must read back unchanged, and so must the keys next to it.

#include "FuzzSupport.h"
#include "persist/IniFile.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzSupport::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = FuzzSupport::inputFile(data, size, QStringLiteral("input.ini"));
    IniFile ini(path);
    const QStringList sections{QStringLiteral("SecCD"), QStringLiteral("VzhledOken"), QString()};
    const QStringList keys{QStringLiteral("MTht-Tx"), QStringLiteral("BTo-Tx-L"), QStringLiteral("1IHeight"),
                           QStringLiteral("DataVerze"), QStringLiteral("a")};
    for (const QString& section : sections) {
        ini.keyCount(section);
        for (const QString& key : keys) {
            ini.readString(section, key);
            ini.readUnlimited(section, key);
            ini.readInteger(section, key);
            ini.readBool(section, key);
        }
    }
    IniFile::parseInteger(QString::fromLatin1(FuzzSupport::bytesOf(data, size).left(64)));

    const QString neighbour = ini.readString(QStringLiteral("SecCD"), QStringLiteral("MThn-Tx"));
    const QString value = QStringLiteral("  Stará \"píseň\" = ano; [x] ");
    ini.writeString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx"), value);
    ini.writeInteger(QStringLiteral("VzhledOken"), QStringLiteral("1IHeight"), -11073);
    QString error;
    FUZZ_CHECK(ini.save(&error));
    const IniFile reread(path);
    FUZZ_CHECK(reread.readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")) == value);
    FUZZ_CHECK(reread.readInteger(QStringLiteral("VzhledOken"), QStringLiteral("1IHeight"), 0) == -11073);
    FUZZ_CHECK(reread.readString(QStringLiteral("SecCD"), QStringLiteral("MThn-Tx")) == neighbour);
    return 0;
}
