/*
 * Checks how LayoutFile writes and reads the element rectangles of a CoverDocument as sixty keys
 * in the section "VzhledOken" of a window-position file. init gives each test an empty "layouts"
 * folder under the current directory. The helpers build a document whose rectangles all differ,
 * read and write raw bytes, and list the expected key order. The tests compare the saved text line
 * by line, read it back through IniFile and LayoutFile::load, and load malformed contents to see
 * which rectangle fields end up at the absent marker.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include "persist/IniFile.h"
#include "persist/LayoutFile.h"
#include "support/TestEnvironment.h"

namespace {
// A rectangle field whose key is missing or unreadable ends up as kAbsent after load, so
// kAllAbsent is the result for an element with none of its four keys, as the "no file" row shows.
constexpr int kAbsent = IniFile::kAbsentNumber;
const ElementRect kAllAbsent{kAbsent, kAbsent, kAbsent, kAbsent};

// The keys of a window-position file in the order it lists them.
QStringList expectedKeyOrder() {
    // The prefix loop is the outer one, so each element's four keys stay together in the order
    // Height, Left, Top, Width, as in 1IHeight, 1ILeft, 1ITop, 1IWidth; fifteen prefixes times
    // four words give 60 keys.
    QStringList keys;
    for (const char* prefix :
         {"1I", "2I", "1", "2", "3", "4", "5", "6", "7", "1B", "2B", "3B", "4B", "5B", "6B"})
        for (const char* word : {"Height", "Left", "Top", "Width"})
            keys << QLatin1String(prefix) + QLatin1String(word);
    return keys;
}

// Every one of the fifteen rectangles different from the defaults and from each other.
CoverDocument documentWithDistinctRectangles() {
    CoverDocument doc;
    LayoutFile::Rectangles rects;
    // The fields are left, top, width and height, so i = 2 gives {102, 604, 36, 12}; each field
    // grows with i, which keeps any two rectangles unequal and lets a mix-up between elements
    // show.
    for (int i = 0; i < LayoutFile::kElementCount; ++i)
        rects[size_t(i)] = ElementRect{100 + i, 600 + 2 * i, 30 + 3 * i, 10 + i};
    // apply puts the fifteen rectangles into the document's elements in the order of the array.
    LayoutFile::apply(doc, rects);
    return doc;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    // An open failure gives empty bytes, so a missing file fails the caller's checks instead of
    // throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // On failure QVERIFY returns from this helper only.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

// Needed so ElementRect can be a column of the data table and be fetched with QFETCH.
Q_DECLARE_METATYPE(ElementRect)

// Window-position files: the 60 keys of section "VzhledOken", written and read back.
class LayoutFileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void newFileHoldsSixtyKeysInOrder();
    void saveAndLoadRestoreEveryRectangle();
    void savingOverAFileKeepsItsOtherKeys();
    void valuesThatCannotBeRead_data();
    void valuesThatCannotBeRead();
    void loadChangesOnlyTheFifteenRectangles();

private:
    // The folder init empties; every test builds its file paths inside it.
    QString m_folder;
};

void LayoutFileTest::init() {
    m_folder = QDir::current().filePath(QStringLiteral("layouts"));
    // Removing the folder before recreating it means no file from an earlier test can be read, and
    // a path that was never written does not exist.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
}

void LayoutFileTest::newFileHoldsSixtyKeysInOrder() {
    const QString path = QDir(m_folder).filePath(QStringLiteral("nove.pos"));
    QString error;
    QVERIFY2(LayoutFile::save(path, CoverDocument(), &error), qPrintable(error));

    const QByteArray bytes = readAll(path);
    QVERIFY(bytes.endsWith("\r\n"));
    // The file ends with a line break, so the split leaves one empty element after it, which is
    // then dropped.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line break
    // 61 lines are the section header plus the 60 keys.
    QCOMPARE(lines.size(), 61);
    QCOMPARE(lines.first(), QStringLiteral("[VzhledOken]"));
    // With the default rectangles the front moving picture's height comes first.
    QCOMPARE(lines.at(1), QStringLiteral("1IHeight=17"));

    // Only a key of letters and digits with a plain decimal value, optionally negative, matches,
    // so a hex, quoted or padded value written by save fails this check.
    static const QRegularExpression decimalPair(QStringLiteral("^([0-9A-Za-z]+)=(-?[0-9]+)$"));
    QStringList keys;
    // mid(1) skips the section header line.
    for (const QString& line : lines.mid(1)) {
        const auto match = decimalPair.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(line));
        keys << match.captured(1);
    }
    QCOMPARE(keys, expectedKeyOrder());
    // The back picture's keys close the file with the default rectangle 78, 609, 518, 445.
    QCOMPARE(lines.mid(57), (QStringList{QStringLiteral("6BHeight=445"), QStringLiteral("6BLeft=78"),
                                         QStringLiteral("6BTop=609"), QStringLiteral("6BWidth=518")}));
}

void LayoutFileTest::saveAndLoadRestoreEveryRectangle() {
    const QString path = QDir(m_folder).filePath(QStringLiteral("tam.pos"));
    const CoverDocument saved = documentWithDistinctRectangles();
    QVERIFY(LayoutFile::save(path, saved));

    CoverDocument loaded;
    // A default document must differ from the saved one, or a load that changed nothing would
    // still pass the loop below.
    QVERIFY(LayoutFile::rectanglesOf(loaded) != LayoutFile::rectanglesOf(saved));
    LayoutFile::load(path, loaded);
    const auto expected = LayoutFile::rectanglesOf(saved);
    const auto actual = LayoutFile::rectanglesOf(loaded);
    // On a mismatch the message names the element through kElements, which is indexed like the
    // rectangles.
    for (size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(actual[i] == expected[i], LayoutFile::kElements[i].element);
    // The memos' rectangles are the stored ones, not those of their display labels.
    QCOMPARE(loaded.BTo.rect, saved.BTo.rect);
    QCOMPARE(loaded.BTit.rect, saved.BTit.rect);
}

void LayoutFileTest::savingOverAFileKeepsItsOtherKeys() {
    const QString path = QDir(m_folder).filePath(QStringLiteral("stary.pos"));
    // The old file has a section before and after the layout section, a key of its own in
    // "VzhledOken", and two layout keys in another letter case ("1ILEFT", "6bwidth").
    writeAll(path, "[Poznamky]\r\nAutor=Jana\r\n"
                   "[VzhledOken]\r\nPopis=moje pozice\r\n1ILEFT=5\r\n6bwidth=1\r\n"
                   "[Jine]\r\nKlic=42\r\n");
    const CoverDocument doc = documentWithDistinctRectangles();
    QVERIFY(LayoutFile::save(path, doc));

    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("Poznamky"), QStringLiteral("Autor")), QStringLiteral("Jana"));
    QCOMPARE(ini.readString(QStringLiteral("VzhledOken"), QStringLiteral("Popis")),
             QStringLiteral("moje pozice"));
    QCOMPARE(ini.readInteger(QStringLiteral("Jine"), QStringLiteral("Klic")), 42);
    // Keys in another letter case are the same keys: replaced, not doubled.
    QCOMPARE(ini.keyCount(QStringLiteral("VzhledOken")), 61);
    // The key written as "1ILEFT" now holds IM1's left edge, and "6bwidth" BckImg's width, so the
    // prefixes 1I and 6B belong to these two elements.
    QCOMPARE(ini.readInteger(QStringLiteral("VzhledOken"), QStringLiteral("1ILeft")), doc.IM1.rect.left);
    QCOMPARE(ini.readInteger(QStringLiteral("VzhledOken"), QStringLiteral("6BWidth")), doc.BckImg.rect.width);

    CoverDocument loaded;
    LayoutFile::load(path, loaded);
    QCOMPARE(LayoutFile::rectanglesOf(loaded), LayoutFile::rectanglesOf(doc));
}

// Each row gives whether to create the file, its bytes, and what load must leave in the first and
// last elements of the file.
void LayoutFileTest::valuesThatCannotBeRead_data() {
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ElementRect>("IM1");    // first element of the file
    QTest::addColumn<ElementRect>("BckImg"); // last element of the file

    // someBack is the rectangle spelled by the four back keys below: left 78, top 609, width 518,
    // height 445.
    const ElementRect someBack{78, 609, 518, 445};
    const QByteArray back = "6BHeight=445\r\n6BLeft=78\r\n6BTop=609\r\n6BWidth=518\r\n";

    QTest::newRow("no file") << false << QByteArray() << kAllAbsent << kAllAbsent;
    QTest::newRow("empty file") << true << QByteArray() << kAllAbsent << kAllAbsent;
    QTest::newRow("keys in another section")
        << true << "[SecCD]\r\n1IHeight=17\r\n1ILeft=296\r\n" + back << kAllAbsent << kAllAbsent;
    // "1ITo" has no '=' and no value, so Top and Width stay absent while Height 17 and Left 296
    // are read.
    QTest::newRow("truncated inside a key")
        << true << QByteArray("[VzhledOken]\r\n1IHeight=17\r\n1ILeft=296\r\n1ITo")
        << ElementRect{296, kAbsent, kAbsent, 17} << kAllAbsent;
    // The cut-off value "29" is still a whole number, so Left reads as 29.
    QTest::newRow("truncated inside a value")
        << true << QByteArray("[VzhledOken]\r\n1IHeight=17\r\n1ILeft=29")
        << ElementRect{29, kAbsent, kAbsent, 17} << kAllAbsent;
    // "abc", "12px", an empty value and "1 2" are all refused, while the back keys after them
    // still read.
    QTest::newRow("not numbers")
        << true << "[VzhledOken]\r\n1IHeight=abc\r\n1ILeft=12px\r\n1ITop=\r\n1IWidth=1 2\r\n" + back
        << kAllAbsent << someBack;
    // 99999999999 and -2147483649 lie outside 32-bit int and 0x1FFFFFFFF needs 33 bits, so they
    // are absent; 2147483647, the largest int, is accepted as Top.
    QTest::newRow("beyond 32 bits")
        << true
        << "[VzhledOken]\r\n1IHeight=99999999999\r\n1ILeft=-2147483649\r\n1ITop=2147483647\r\n"
           "1IWidth=0x1FFFFFFFF\r\n" +
               back
        << ElementRect{kAbsent, 2147483647, kAbsent, kAbsent} << someBack;
    // 0x1F gives Height 31 and 0X10 gives Left 16 with either case of x; 0xffffffff is read as a
    // 32-bit pattern, giving -1; a bare "0x" is absent.
    QTest::newRow("hexadecimal")
        << true << "[VzhledOken]\r\n1IHeight=0x1F\r\n1ILeft=0X10\r\n1ITop=0xffffffff\r\n1IWidth=0x\r\n" + back
        << ElementRect{16, -1, kAbsent, 31} << someBack;
    // "-5" gives Height -5, "  +7 " is trimmed and takes its plus sign as 7, the quotes around
    // "12" are removed, and "--3" is refused.
    QTest::newRow("signs and blanks")
        << true << "[VzhledOken]\r\n1IHeight=-5\r\n1ILeft=  +7 \r\n1ITop=\"12\"\r\n1IWidth=--3\r\n" + back
        << ElementRect{7, 12, kAbsent, -5} << someBack;
    // The length 27 is passed because the bytes hold zeros, which would end a plain C string
    // early; nothing in them forms a readable section.
    QTest::newRow("binary garbage") << true
                                    << QByteArray("\x00\xff[Vzhled\x00Oken]\n=\n\n==1IHeight\r\r\n", 27)
                                    << kAllAbsent << kAllAbsent;
}

void LayoutFileTest::valuesThatCannotBeRead() {
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, content);
    QFETCH(ElementRect, IM1);
    QFETCH(ElementRect, BckImg);
    const QString path = QDir(m_folder).filePath(QStringLiteral("vadny.pos"));
    // For the "no file" row nothing is written, and init has emptied the folder, so the path does
    // not exist.
    if (fileExists)
        writeAll(path, content);

    CoverDocument doc;
    LayoutFile::load(path, doc);
    QCOMPARE(doc.IM1.rect, IM1);
    QCOMPARE(doc.BckImg.rect, BckImg);
    // Every element between them lacks its keys in all rows.
    QCOMPARE(doc.MTht.rect, kAllAbsent);
    QCOMPARE(doc.BTo.rect, kAllAbsent);
}

// Checks that load touches only the rectangle fields of the fifteen elements.
void LayoutFileTest::loadChangesOnlyTheFifteenRectangles() {
    const QString path = QDir(m_folder).filePath(QStringLiteral("tam.pos"));
    QVERIFY(LayoutFile::save(path, documentWithDistinctRectangles()));
    CoverDocument doc;
    // A text and memo lines unlike the defaults would show up if load reset or overwrote them.
    doc.MTht.text = QStringLiteral("Název");
    doc.BTo.lines = QStringList{QStringLiteral("01 Skladba")};
    // The copy is taken before load, so expected keeps the texts and the starting rectangles.
    CoverDocument expected = doc;
    LayoutFile::load(path, doc);
    // Only the rectangles that were saved are applied to the copy, so the whole-document
    // comparison below fails on any other field load changed.
    LayoutFile::apply(expected, LayoutFile::rectanglesOf(documentWithDistinctRectangles()));
    // Texts, fonts, the front picture, the spine, the barcode and the memo labels stay.
    QCOMPARE(doc, expected);
    // BTo2 and MainImg are not among the fifteen, so their rectangles must keep the default.
    QCOMPARE(doc.BTo2.rect, CoverDocument().BTo2.rect);
    QCOMPARE(doc.MainImg.rect, CoverDocument().MainImg.rect);
}

RAVELUND_TEST_MAIN(LayoutFileTest)
#include "tst_layoutfile.moc"
