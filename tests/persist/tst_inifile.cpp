/*
 * Tests of IniFile as the project and layout readers use it. Each test writes its input file into
 * the working folder, opens it through IniFile and checks what readString, readInteger and
 * readBool return, or the exact bytes that save leaves on disk. Every _data slot fills the rows
 * its namesake runs once per row. The rows pin down the reader's rules: sections and keys match
 * without regard to case, values are trimmed and lose one pair of matching quotes, "ERROR" and
 * -11073 come back for anything absent, and a save picks code page 1250 or UTF-8 by the texts it
 * holds.
 */
#include <QApplication>
#include <QFile>
#include <QTest>

#include "persist/IniFile.h"
#include "base/TextCodec.h"
#include "support/TestEnvironment.h"

namespace {
// Creates or truncates the file and returns its absolute path; the QFile is closed when it goes
// out of scope, so the bytes are on disk before the caller opens the path.
QString writeFile(const QString& name, const QByteArray& bytes) {
    QFile f(name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return QFileInfo(f).absoluteFilePath();
}

// The whole file as raw bytes, so a test compares exactly what save wrote, line endings and
// encoding included.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

class IniFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsValues_data();
    void readsValues();
    void parsesNumbers_data();
    void parsesNumbers();
    void flags_data();
    void flags();
    void writeReplacesInPlaceAndAppendsAtSectionEnd();
    void keepsKeysNotWrittenAgain();
    void newFileListsKeysInWriteOrder();
    void codePage1250OnDisk();
    void textsOutsideCodePage1250SwitchToUtf8AndBack();
    void everyEncodingKeyFollowsTheSave_data();
    void everyEncodingKeyFollowsTheSave();
    void failedSaveLeavesOldFile();
    void valueLineBreaksDoNotSplitTheLine();
    void valuesReadBackAsWritten_data();
    void valuesReadBackAsWritten();
    void manyKeysStayFast();
};

// Each row names the file content, the section and key to read, and the string readString must
// give; "ERROR" is what it returns when no value is found.
void IniFileTest::readsValues_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // CRLF line endings read the same as the LF ones of the other rows.
    QTest::newRow("plain") << QByteArray("[SecCD]\r\nMTht-Tx=Ahoj\r\n") << "SecCD"
                           << "MTht-Tx"
                           << "Ahoj";
    QTest::newRow("key case ignored") << QByteArray("[SecCD]\nMTN-Tx=Velka\n") << "SecCD"
                                      << "MTn-Tx"
                                      << "Velka";
    QTest::newRow("section case ignored") << QByteArray("[seccd]\nA=1\n") << "SecCD"
                                          << "a"
                                          << "1";
    QTest::newRow("absent key") << QByteArray("[SecCD]\nA=1\n") << "SecCD"
                                << "B"
                                << "ERROR";
    QTest::newRow("absent section") << QByteArray("[Other]\nA=1\n") << "SecCD"
                                    << "A"
                                    << "ERROR";
    QTest::newRow("key in another section") << QByteArray("[Other]\nA=1\n[SecCD]\nB=2\n") << "SecCD"
                                            << "A"
                                            << "ERROR";
    QTest::newRow("blanks trimmed") << QByteArray("[S]\n  A  =   x y   \n") << "S"
                                    << "A"
                                    << "x y";
    QTest::newRow("double quotes") << QByteArray("[S]\nA=\" q \"\n") << "S"
                                   << "A"
                                   << " q ";
    QTest::newRow("single quotes") << QByteArray("[S]\nA='q'\n") << "S"
                                   << "A"
                                   << "q";
    // Only the outer pair of quotes is removed, so ""q"" comes back as "q" with its inner quotes.
    QTest::newRow("only one pair") << QByteArray("[S]\nA=\"\"q\"\"\n") << "S"
                                   << "A"
                                   << "\"q\"";
    // Quotes are stripped only when the first and last characters are the same quote character.
    QTest::newRow("mismatched quotes kept") << QByteArray("[S]\nA=\"q'\n") << "S"
                                            << "A"
                                            << "\"q'";
    // A and a are the same key because keys ignore case, and the first of the two wins.
    QTest::newRow("first of duplicates") << QByteArray("[S]\nA=1\na=2\n") << "S"
                                         << "A"
                                         << "1";
    QTest::newRow("equals in value") << QByteArray("[S]\nA=b=c\n") << "S"
                                     << "A"
                                     << "b=c";
    QTest::newRow("empty value") << QByteArray("[S]\nA=\n") << "S"
                                 << "A"
                                 << "";
    // A file without an encoding key is decoded as code page 1250.
    QTest::newRow("code page 1250") << QByteArray("[S]\nA=P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD\n") << "S"
                                    << "A"
                                    << "Příliš žluťoučký";
    // Values are cut to 1023 characters: 1500 x's come back as 1023.
    QTest::newRow("1023 characters at most") << QByteArray("[S]\nA=" + QByteArray(1500, 'x') + "\n") << "S"
                                             << "A" << QString(1023, QLatin1Char('x'));
    QTest::newRow("comment is no key") << QByteArray("[S]\n;A=1\n") << "S"
                                       << "A"
                                       << "ERROR";
    // The explicit length of 12 keeps the NUL bytes inside the array; a header and an empty key
    // made of garbage must not yield key A.
    QTest::newRow("binary garbage") << QByteArray("\x00\x01\xFF[\x00=]\n=\n\x89PNG", 12) << "S"
                                    << "A"
                                    << "ERROR";
}

// Each row overwrites read.ini and opens it anew, so no row sees another row's file.
void IniFileTest::readsValues() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const IniFile ini(writeFile(QStringLiteral("read.ini"), content));
    QCOMPARE(ini.readString(section, key), expected);
}

// 0x, 0X and $ start hexadecimal; anything that does not parse whole or does not fit 32 bits gives
// -11073.
void IniFileTest::parsesNumbers_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("decimal") << "16777215" << 16777215;
    QTest::newRow("negative") << "-13" << -13;
    QTest::newRow("system colour") << "-2147483640" << -2147483640;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("0x") << "0x1F" << 31;
    QTest::newRow("0X") << "0XFF" << 255;
    QTest::newRow("dollar") << "$ff" << 255;
    // A hex value is a 32-bit pattern: 0x80000008 is 2147483656, which as a signed 32-bit int is
    // 2147483656 − 4294967296 = −2147483640.
    QTest::newRow("hex 32-bit pattern") << "0x80000008" << -2147483640;
    QTest::newRow("quoted") << "\"42\"" << 42;
    QTest::newRow("not a number") << "abc" << -11073;
    QTest::newRow("trailing junk") << "12px" << -11073;
    QTest::newRow("empty") << "" << -11073;
    QTest::newRow("just a sign") << "-" << -11073;
    QTest::newRow("just 0x") << "0x" << -11073;
    // Decimal input is range-checked instead: 2147483648 is one above the largest int and is
    // rejected, while the hex row above it is accepted.
    QTest::newRow("above 32 bits") << "2147483648" << -11073;
    QTest::newRow("far above 32 bits") << "99999999999999999999" << -11073;
    QTest::newRow("hex above 32 bits") << "0x100000000" << -11073;
    // Written through long long because an int literal 2147483648 does not fit int before it is
    // negated.
    QTest::newRow("lowest") << "-2147483648" << int(-2147483648LL);
    QTest::newRow("decimal point") << "1.5" << -11073;
}

// The second comparison checks that the default for a missing key is also -11073.
void IniFileTest::parsesNumbers() {
    QFETCH(QString, value);
    QFETCH(int, expected);
    const IniFile ini(writeFile(QStringLiteral("n.ini"), "[S]\nN=" + value.toUtf8() + "\n"));
    QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("N")), expected);
    QCOMPARE(ini.readInteger(QStringLiteral("S"), QStringLiteral("Missing")), -11073);
}

// Any non-zero number is true, hex included; text that is not a number and an absent key are both
// false.
void IniFileTest::flags_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("expected");
    QTest::newRow("1") << QByteArray("F=1") << true;
    QTest::newRow("0") << QByteArray("F=0") << false;
    QTest::newRow("other non-zero") << QByteArray("F=-5") << true;
    QTest::newRow("hex") << QByteArray("F=$1") << true;
    QTest::newRow("text") << QByteArray("F=true") << false;
    QTest::newRow("absent") << QByteArray("G=1") << false;
}

void IniFileTest::flags() {
    QFETCH(QByteArray, line);
    QFETCH(bool, expected);
    const IniFile ini(writeFile(QStringLiteral("f.ini"), "[S]\n" + line + "\n"));
    QCOMPARE(ini.readBool(QStringLiteral("S"), QStringLiteral("F")), expected);
}

// Lookup ignores case, so a/X replaces x=1 in place under the new spelling; new goes after y=2,
// before the blank line that ends [A]; absent section C is appended at the end of the file.
void IniFileTest::writeReplacesInPlaceAndAppendsAtSectionEnd() {
    const QString path = writeFile(QStringLiteral("w.ini"), "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("10"));
    ini.writeString(QStringLiteral("A"), QStringLiteral("new"), QStringLiteral("n"));
    ini.writeString(QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("c"));
    QVERIFY(ini.save());
    QCOMPARE(readBytes(path), QByteArray("[A]\r\nX=10\r\ny=2\r\nnew=n\r\n\r\n[B]\r\nz=3\r\n[C]\r\nc=c\r\n"));
}

// Keys not written in this session survive the save: lowering BTo-Tx-L from 12 to 10 must not
// remove BTo-Tx11 or BTo-Tx12.
void IniFileTest::keepsKeysNotWrittenAgain() {
    const QString path =
        writeFile(QStringLiteral("k.ini"), "[SecCD]\nBTo-Tx-L=12\nBTo-Tx11=eleven\nBTo-Tx12=twelve\n");
    IniFile ini(path);
    ini.writeInteger(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx-L"), 10);
    QVERIFY(ini.save());
    const IniFile again(path);
    QCOMPARE(again.readInteger(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx-L")), 10);
    QCOMPARE(again.readString(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx12")), QStringLiteral("twelve"));
}

// A file that does not exist starts empty; its keys are saved in the order written, each line
// ending in CRLF.
void IniFileTest::newFileListsKeysInWriteOrder() {
    IniFile ini(QStringLiteral("order.ini"));
    ini.writeInteger(QStringLiteral("VzhledOken"), QStringLiteral("1IHeight"), 17);
    ini.writeInteger(QStringLiteral("VzhledOken"), QStringLiteral("1ILeft"), 296);
    QVERIFY(ini.save());
    QCOMPARE(readBytes(QStringLiteral("order.ini")),
             QByteArray("[VzhledOken]\r\n1IHeight=17\r\n1ILeft=296\r\n"));
}

// Kůň fits code page 1250, so the file gets no encoding key and ů and ň are the single bytes F9
// and F2.
void IniFileTest::codePage1250OnDisk() {
    IniFile ini(QStringLiteral("cz.ini"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("T"), QStringLiteral("Kůň"));
    QVERIFY(ini.save());
    QCOMPARE(ini.encoding(), QStringLiteral("windows-1250"));
    QCOMPARE(readBytes(QStringLiteral("cz.ini")), QByteArray("[S]\r\nT=K\xF9\xF2\r\n"));
}

// Japanese text has no code page 1250 form, so the save switches to UTF-8 and records that under
// kEncodingKey in SecCD, which the second block reads back.
void IniFileTest::textsOutsideCodePage1250SwitchToUtf8AndBack() {
    const QString path = QStringLiteral("utf.ini");
    const QString japanese = QStringLiteral("日本語のタイトル 🎵");
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx"), japanese);
        ini.writeString(QStringLiteral("SecCD"), QStringLiteral("MThn-Tx"), QStringLiteral("Kůň"));
        QVERIFY(ini.save());
        QCOMPARE(ini.encoding(), QStringLiteral("UTF-8"));
    }
    {
        IniFile ini(path);
        QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")), japanese);
        QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("MThn-Tx")), QStringLiteral("Kůň"));
        QCOMPARE(ini.readString(QStringLiteral("SecCD"), IniFile::kEncodingKey), QStringLiteral("UTF-8"));
        // Once every text fits code page 1250 again, the file goes back to it.
        ini.writeString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx"), QStringLiteral("Čeština"));
        QVERIFY(ini.save());
        QCOMPARE(ini.encoding(), QStringLiteral("windows-1250"));
    }
    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")), QStringLiteral("Čeština"));
    // The literal is split because \xC8e would be read as one hex escape; C8 and 9A are Č and š in
    // code page 1250.
    QVERIFY(readBytes(path).contains("MTht-Tx=\xC8"
                                     "e\x9Atina\r\n"));
}

// Each row gives a file with an encoding key somewhere other than where the writer puts its own,
// and a text that needs the other encoding.
void IniFileTest::everyEncodingKeyFollowsTheSave_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");
    QFile fixture(QFINDTESTDATA("fixtures/encoding-key-before-sections.ini"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    // Found by fuzzing: an encoding key before the first section, which the reader sees first.
    QTest::newRow("key before the sections, text needs UTF-8") << fixture.readAll() << QStringLiteral("日本語");
    // A Kodovani key in a later section claims UTF-8 while the saved text fits code page 1250.
    QTest::newRow("key in a later section says UTF-8, text fits code page 1250")
        << QByteArray("[SecCD]\r\nMThn-Tx=A\r\n[Jine]\r\nKodovani=UTF-8\r\n") << QStringLiteral("Kůň");
}

// Whichever encoding key a reader meets first, it names the encoding the file was written in.
void IniFileTest::everyEncodingKeyFollowsTheSave() {
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    const QString path = writeFile(QStringLiteral("marked.ini"), file);
    {
        IniFile ini(path);
        ini.writeString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx"), text);
        QVERIFY(ini.save());
    }
    // A fresh reader must decode the text correctly, so every encoding key it might meet has to
    // match what the save wrote.
    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")), text);
}

// The 4096-character value makes the new file larger than the 1024 given to DiskFullSimulation;
// the save must fail, report why and leave the old bytes.
void IniFileTest::failedSaveLeavesOldFile() {
    const QString path = writeFile(QStringLiteral("keep.ini"), "[S]\nA=old\n");
    IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QString(4096, QLatin1Char('n')));
    QString error;
    {
        // Scoped so that the simulation ends before the file is read back.
        const DiskFullSimulation diskFull(1024);
        QVERIFY(!ini.save(&error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("[S]\nA=old\n"));
}

// Line breaks inside a value are written as single spaces, \r\n counting as one break, so the
// value reads back as "one two three" and key B stays its own line.
void IniFileTest::valueLineBreaksDoNotSplitTheLine() {
    IniFile ini(QStringLiteral("nl.ini"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("one\ntwo\r\nthree"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("b"));
    QVERIFY(ini.save());
    const IniFile again(QStringLiteral("nl.ini"));
    QCOMPARE(again.readString(QStringLiteral("S"), QStringLiteral("A")), QStringLiteral("one two three"));
    QCOMPARE(again.readString(QStringLiteral("S"), QStringLiteral("B")), QStringLiteral("b"));
}

// Each value is one that trimming or quote stripping on read would change; save has to write it in
// a form the reader turns back into the same string.
void IniFileTest::valuesReadBackAsWritten_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "text";
    QTest::newRow("leading blanks") << "   indented";
    QTest::newRow("trailing blank") << "3:45 ";
    QTest::newRow("in double quotes") << "\"citát\"";
    QTest::newRow("in single quotes") << "'x'";
    QTest::newRow("one quote") << "\"";
    QTest::newRow("only blanks") << "   ";
    QTest::newRow("quote inside") << "Rock \"n\" Roll";
}

void IniFileTest::valuesReadBackAsWritten() {
    QFETCH(QString, value);
    IniFile ini(QStringLiteral("same.ini"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), value);
    QVERIFY(ini.save());
    QCOMPARE(IniFile(QStringLiteral("same.ini")).readString(QStringLiteral("S"), QStringLiteral("A")), value);
}

void IniFileTest::manyKeysStayFast() {
    // 100 000 keys written and read back must not take quadratic time (the test would time out).
    IniFile ini(QStringLiteral("many.ini"));
    for (int i = 1; i <= 100000; ++i)
        ini.writeString(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx%1").arg(i), QString::number(i));
    // The second section after SecCD means the rewrites of the next loop land in a section that no
    // longer ends the file.
    ini.writeString(QStringLiteral("Other"), QStringLiteral("x"), QStringLiteral("y"));
    for (int i = 1; i <= 100000; ++i)
        ini.writeString(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx%1").arg(i), QString::number(-i));
    QVERIFY(ini.save());
    const IniFile again(QStringLiteral("many.ini"));
    // 100000 keys, not 200000, shows that the rewrites replaced the keys; bto-tx99999 in lower
    // case still finds the rewritten value.
    QCOMPARE(again.keyCount(QStringLiteral("SecCD")), 100000);
    QCOMPARE(again.readInteger(QStringLiteral("SecCD"), QStringLiteral("bto-tx99999")), -99999);
}

RAVELUND_TEST_MAIN(IniFileTest)
#include "tst_inifile.moc"
