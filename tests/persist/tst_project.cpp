/*
 * Tests CoverSession's reading and writing of project files: an INI file with section "SecCD" plus
 * side files holding pictures, named from the project's base name. Each test works in a Folder
 * made current under the temp directory and drives a CoverSession over ScriptedDialogs, whose
 * recorded messages some tests check. Data-driven rows feed hand-written project text to the
 * reader and compare one field, turned into text by describe, with an expected string. Other tests
 * check key order, round trips of every field and of huge texts, and that a failed or interrupted
 * save leaves a complete set of files.
 */
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include "base/TextCodec.h"
#include "cover/SpineStrip.h"
#include "persist/FileReplacement.h"
#include "persist/IniFile.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// The pixel at (0, 0) is set black so the picture is not one flat colour; if the format cannot be
// written the returned bytes stay empty.
QByteArray encodeImage(const QSize& size, QColor color, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.setPixelColor(0, 0, Qt::black);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The extension is given without a dot and tells decode which format the bytes are taken to be.
Picture pictureOf(const QByteArray& bytes, const char* extension) {
    return Picture::decode(bytes, QString::fromLatin1(extension));
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An unopened file reads as empty bytes, so a missing file compares as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A folder made current for one test.
class Folder {
public:
    explicit Folder(const QString& name) : m_path(QDir::temp().filePath(name)) {
        QDir(m_path).removeRecursively();
        QDir().mkpath(m_path);
        m_previous = QDir::currentPath();
        QDir::setCurrent(m_path);
    }
    ~Folder() {
        QDir::setCurrent(m_previous);
        QDir(m_path).removeRecursively();
    }
    // Full path of a file inside the folder, independent of the current directory.
    QString file(const QString& name) const { return QDir(m_path).filePath(name); }
    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_previous;
};

// A document that differs from the defaults in every field a project keeps.
CoverDocument everyFieldChanged() {
    // n counts the elements changed, so each text element gets its own text, alignment, font and
    // rectangle and a swap between two elements would show.
    CoverDocument doc;
    int n = 0;
    auto changeText = [&n](TextElement& t, bool memo) {
        ++n;
        if (memo)
            t.lines =
                QStringList{QStringLiteral("řádek %1").arg(n), QString(), QStringLiteral("  odsazený  ")};
        else
            t.text = QStringLiteral("Text %1 – žluťoučký kůň").arg(n);
        // n % 3 picks the alignment: 0 gives Left, 1 Right, 2 Center.
        t.alignment = n % 3 == 0 ? Alignment::Left : n % 3 == 1 ? Alignment::Right : Alignment::Center;
        // For n = 2 the colour is 0x010203 * 2 = 0x020406 and the style (2 * 5) % 16 = 10; results
        // 13 and 15 are replaced by 1, and the readerQuirks row for style 13 shows that value is
        // not read back.
        t.font = TextFont{QStringLiteral("Face %1").arg(n),
                          7 + n,
                          -(9 + n),
                          n == 4 ? Colors::WindowText : 0x010203 * n,
                          n % 13 == 13                               ? 0
                          : (n * 5) % 16 == 13 || (n * 5) % 16 == 15 ? 1
                                                                     : (n * 5) % 16,
                          200 + n};
        t.rect = ElementRect{10 + n, 600 + n, 50 + n, 12 + n};
    };
    // The order of the calls fixes n: single-line texts first, then the two memos, then the disc
    // texts.
    for (TextElement* t : doc.singleLineTexts())
        changeText(*t, false);
    changeText(doc.BTo, true);
    changeText(doc.BTit, true);
    for (TextElement& t : doc.disc.texts)
        changeText(t, false);

    doc.BckImg.rect = {77, 600, 500, 420};
    doc.IM1.rect = {100, 101, 102, 103};
    doc.IM2.rect = {200, 620, 40, 30};
    doc.disc.IMG1.rect = {150, 80, 420, 421};
    doc.options.TrCl1 = true;
    doc.options.TrCl2 = true;
    doc.options.OrIm1 = true;
    doc.options.OrIm2 = false;

    doc.spine.text = QStringLiteral("Hřbet");
    doc.spine.font =
        TextFont{QStringLiteral("Liberation Serif"), 12, -16, Colors::Navy, StyleItalic | StyleBold, 238};
    doc.spine.firstColor = Colors::Red;
    doc.spine.lastColor = Colors::Green;
    doc.spine.stretchPicture = false;
    doc.spine.placement = SpinePlacement::Left;
    doc.spine.gradientShown = false;

    doc.logo.shown = true;
    doc.logo.text = QStringLiteral("LOGO");
    doc.logo.font = TextFont{QStringLiteral("Arial"), 8, -11, Colors::Maroon, StyleUnderline, 1};
    doc.logo.firstColor = Colors::Silver;
    doc.logo.lastColor = Colors::Grey;
    doc.logo.lineHeight = 4;
    applyLogoLayout(doc.spine, doc.logo);

    doc.CK.number = QStringLiteral("12345678901");
    doc.CK.rect = {420, 700, 150, 80};
    doc.CK.visible = true;

    const QByteArray bmp = encodeImage({30, 20}, Qt::yellow, "BMP");
    const QByteArray jpg = encodeImage({40, 30}, Qt::cyan, "JPG");
    doc.BckImg.picture = pictureOf(jpg, "jpg");
    doc.MainImg.picture = pictureOf(bmp, "bmp");
    doc.IM1.picture = pictureOf(encodeImage({7, 5}, Qt::red, "BMP"), "bmp");
    doc.IM2.picture = pictureOf(encodeImage({9, 5}, Qt::blue, "JPG"), "jpg");
    doc.disc.IMG1.picture = pictureOf(encodeImage({50, 50}, Qt::green, "BMP"), "bmp");
    doc.spine.picture = pictureOf(encodeImage({24, 30}, Qt::magenta, "BMP"), "bmp");
    // Six image sources, one per picture of the project.
    doc.imageSources = {QStringLiteral("/x/back.jpg"),  QStringLiteral("/x/front.bmp"),
                        QStringLiteral("/x/spine.bmp"), QStringLiteral("/x/m1.bmp"),
                        QStringLiteral("/x/m2.jpeg"),   QStringLiteral("/x/disc.bmp")};
    doc.bringMemoLabelsLevel();
    return doc;
}

// Alignment is compared as int so a mismatch prints plain numbers.
void compareTexts(const TextElement& actual, const TextElement& expected) {
    QCOMPARE(actual.text, expected.text);
    QCOMPARE(actual.lines, expected.lines);
    QCOMPARE(int(actual.alignment), int(expected.alignment));
    QCOMPARE(actual.font, expected.font);
    QCOMPARE(actual.rect, expected.rect);
}
} // namespace

class ProjectTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void roundTripKeepsEveryField();
    void writerListsKeysInFileOrder();
    void readerQuirks_data();
    void readerQuirks();
    void sideFileTypes_data();
    void sideFileTypes();
    void badInput_data();
    void badInput();
    void missingDiscPictureKeepsReading();
    void savingOverKeepsOtherKeysAndOldLines();
    void textsOutsideCodePage1250SurviveSaving();
    void unwritableProjectKeepsModified();
    void failedWriteKeepsPreviousProject();
    void failedSaveKeepsThePreviousSet_data();
    void failedSaveKeepsThePreviousSet();
    void interruptedSaveIsCompletedOnRead();
    void hugeTextsRoundTrip();
    void baseNames_data();
    void baseNames();

private:
    // m_dialogs points at the object owned by m_ownedDialogs; init replaces both, so each test
    // starts with no recorded messages.
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<ScriptedDialogs> m_ownedDialogs;
};

void ProjectTest::init() {
    m_ownedDialogs = std::make_unique<ScriptedDialogs>();
    m_dialogs = m_ownedDialogs.get();
    // Both settings are set to the same value before each test so every session starts from the
    // same user settings.
    UserSettings::writeString(QStringLiteral("ImgLR"), QStringLiteral("[none]"));
    UserSettings::writeString(QStringLiteral("ImgLRName"), QStringLiteral("[none]"));
}

void ProjectTest::roundTripKeepsEveryField() {
    const Folder folder(QStringLiteral("roundtrip"));
    const CoverDocument written = everyFieldChanged();
    {
        // The writing session ends before the reading one is created, so the second session sees
        // only what is on disk.
        CoverSession session(*m_dialogs);
        session.document() = written;
        QVERIFY(session.WriteProject(folder.file(QStringLiteral("obal.tbp"))));
    }
    CoverSession session(*m_dialogs);
    session.ReadProject(folder.file(QStringLiteral("obal.tbp")));
    const CoverDocument& read = session.document();

    // Each name is looked up in both documents first, so a name with no element fails the check
    // instead of being dereferenced.
    for (const char* name : {"MTht", "MThn", "MTn", "MTdn", "MTit", "MTdit", "MTdt", "BTht", "BTno", "BTo",
                             "BTit", "BTdt", "BTo2", "BTit2", "TXT1", "txt2", "txt3", "txt4"}) {
        const QString element = QString::fromLatin1(name);
        QVERIFY2(read.textByName(element) && written.textByName(element), name);
        compareTexts(*read.textByName(element), *written.textByName(element));
    }
    for (const char* name : {"MainImg", "BckImg", "IM1", "IM2", "IMG1"}) {
        // pictureByName is called through const_cast because it is reached only through a
        // non-const document here.
        const PictureElement* a = const_cast<CoverDocument&>(read).pictureByName(QString::fromLatin1(name));
        const PictureElement* e =
            const_cast<CoverDocument&>(written).pictureByName(QString::fromLatin1(name));
        QVERIFY2(a->rect == e->rect, name);
        QVERIFY2(a->picture.encoded() == e->picture.encoded(), name);
    }
    QCOMPARE(read.options, written.options);
    QCOMPARE(read.spine.text, written.spine.text);
    QCOMPARE(read.spine.font, written.spine.font);
    QCOMPARE(read.spine.firstColor, written.spine.firstColor);
    QCOMPARE(read.spine.lastColor, written.spine.lastColor);
    QCOMPARE(read.spine.stretchPicture, written.spine.stretchPicture);
    QCOMPARE(int(read.spine.placement), int(written.spine.placement));
    QCOMPARE(read.spine.gradientShown, written.spine.gradientShown);
    QCOMPARE(read.spine.picture.encoded(), written.spine.picture.encoded());
    QCOMPARE(read.spine.CDL, written.spine.CDL);
    QCOMPARE(read.spine.CDR, written.spine.CDR);
    QCOMPARE(read.logo, written.logo);
    QCOMPARE(read.CK, written.CK);
    for (const char* type : {"BckImg", "MainImg", "LR", "IM1", "IM2", "CD"})
        QCOMPARE(read.imageType(QString::fromLatin1(type)),
                 written.imageType(QString::fromLatin1(type)) == QLatin1String("jpeg")
                     ? QStringLiteral("jpeg")
                     : written.imageType(QString::fromLatin1(type)));
}

// Checks the writer's key order by taking, from each line, the text before its first '='.
void ProjectTest::writerListsKeysInFileOrder() {
    const Folder folder(QStringLiteral("order"));
    CoverSession session(*m_dialogs);
    session.document().BTo.lines = {QStringLiteral("a"), QStringLiteral("b")};
    QVERIFY(session.WriteProject(folder.file(QStringLiteral("o.tbp"))));
    QStringList keys;
    // Splitting on '\n' leaves '\r' at the end of values, not of keys; eq > 0 skips the section
    // header and lines without a key.
    for (const QByteArray& line : readFile(folder.file(QStringLiteral("o.tbp"))).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            keys << QString::fromLatin1(line.left(eq));
    }
    // "DataVerze" comes first, then the rectangle keys of the first two elements.
    QCOMPARE(keys.first(), QStringLiteral("DataVerze"));
    QCOMPARE(keys.mid(1, 8), QStringList({"1IHeight", "1ILeft", "1ITop", "1IWidth", "2IHeight", "2ILeft",
                                          "2ITop", "2IWidth"}));
    QVERIFY(keys.indexOf(QStringLiteral("7Width")) < keys.indexOf(QStringLiteral("1BHeight")));
    QVERIFY(keys.indexOf(QStringLiteral("6BWidth")) < keys.indexOf(QStringLiteral("TrCl1")));
    QCOMPARE(keys.mid(keys.indexOf(QStringLiteral("TrCl1")), 10),
             QStringList({"TrCl1", "TrCl2", "GrCl1", "GrCl2", "OrIm1", "OrIm2", "CDLeft", "CDHeight", "CDTop",
                          "CDWidth"}));
    // The key is written as "MTN-Tx" with a capital N, while its charset key is "MTn-CHr", as
    // checked at the end.
    QCOMPARE(keys.mid(keys.indexOf(QStringLiteral("MTN-Tx")), 3),
             QStringList({"MTN-Tx", "MTN-Al", "MTN-Ft"}));
    // Fourteen style-flag keys follow the height key of each text, in this order.
    QCOMPARE(keys.mid(keys.indexOf(QStringLiteral("MTht-Ht")) + 1, 14),
             QStringList({"MTht-FsB", "MTht-FsI", "MTht-FsU", "MTht-FsS", "MTht-FsBI", "MTht-FsBIU",
                          "MTht-FsN", "MTht-FsBU", "MTht-FsBS", "MTht-FsIS", "MTht-FsIU", "MTht-FsSU",
                          "MTht-FsIBS", "MTht-FsIUS"}));
    // A memo writes its line count, then one key per line (two lines were set above), then its
    // alignment.
    QCOMPARE(keys.mid(keys.indexOf(QStringLiteral("BTo-Tx-L")), 4),
             QStringList({"BTo-Tx-L", "BTo-Tx1", "BTo-Tx2", "BTo-Al"}));
    QVERIFY(keys.indexOf(QStringLiteral("TXT4-Width")) < keys.indexOf(QStringLiteral("BTo-Tx-L")));
    QVERIFY(keys.indexOf(QStringLiteral("BTit-FsIUS")) < keys.indexOf(QStringLiteral("MTht-CHr")));
    QCOMPARE(keys.mid(keys.indexOf(QStringLiteral("LR-Grd")), 5),
             QStringList({"LR-Grd", "LR-ImgRoz", "LR-Txt", "LR-Grd-Strt", "LR-Grd-End"}));
    QCOMPARE(
        keys.mid(keys.indexOf(QStringLiteral("DataVerze2")), 7),
        QStringList({"DataVerze2", "CKText", "CK-Left", "CK-Top", "CK-Height", "CK-Width", "CK-Visible"}));
    // The six image-type keys close the file.
    QCOMPARE(keys.mid(keys.size() - 6),
             QStringList({"Img1Type", "Img2Type", "Img3Type", "Img4Type", "Img5Type", "Img6Type"}));
    QVERIFY(keys.contains(QStringLiteral("MTn-CHr")));
}

// Each row holds the project lines placed under "[SecCD]", a check of the form "element.field"
// handled by describe, and the expected text.
void ProjectTest::readerQuirks_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    // v adds both version marks; charsets need "1-3" and the barcode "1-4", as the rows show.
    const QByteArray v = "DataVerze=1-3\nDataVerze2=1-4\n";
    // The three rows show the MTn text key is found whatever the case of its letters.
    QTest::newRow("MTn written with capital N") << QByteArray("MTN-Tx=velké N") << "MTn.text"
                                                << "velké N";
    QTest::newRow("MTn in lower case") << QByteArray("mtn-tx=malé") << "MTn.text"
                                       << "malé";
    QTest::newRow("MTn as the reader asks") << QByteArray("MTn-Tx=přesně") << "MTn.text"
                                            << "přesně";
    // An absent text key reads as "ERROR", and an absent colour key as -11073.
    QTest::newRow("absent text reads ERROR") << QByteArray("X=1") << "MTht.text"
                                             << "ERROR";
    QTest::newRow("absent colour applies -11073") << QByteArray("X=1") << "MTht.color"
                                                  << "-11073";
    QTest::newRow("quotes removed") << QByteArray("BTht-Tx=\"  v uvozovkách  \"") << "BTht.text"
                                    << "  v uvozovkách  ";
    QTest::newRow("blanks trimmed") << QByteArray("BTht-Tx=   mezery   ") << "BTht.text"
                                    << "mezery";
    // Colours accept hex with "0x" (0xFF = 255) or "$" ($8000 = 32768); a word such as "red" gives
    // -11073 like an absent key.
    QTest::newRow("hex colour 0x") << QByteArray("MTht-Cl=0xFF") << "MTht.color"
                                   << "255";
    QTest::newRow("hex colour $") << QByteArray("MTht-Cl=$8000") << "MTht.color"
                                  << "32768";
    QTest::newRow("colour not a number") << QByteArray("MTht-Cl=red") << "MTht.color"
                                         << "-11073";
    // The exact word "Right" gives alignment 1; per their names, the rows with "center" and
    // "Justify" keep the alignment the element already had.
    QTest::newRow("alignment word exact") << QByteArray("MTht-Al=Right") << "MTht.alignment"
                                          << "1";
    QTest::newRow("alignment other case kept") << QByteArray("MTht-Al=center") << "MTht.alignment"
                                               << "2";
    QTest::newRow("alignment unknown kept") << QByteArray("BTht-Al=Justify") << "BTht.alignment"
                                            << "0";
    // Three flags are true; per the row name, the true flag the reader checks last decides, giving
    // 14.
    QTest::newRow("last true style flag wins")
        << QByteArray("MTht-FsB=1\nMTht-FsIUS=1\nMTht-FsN=1") << "MTht.style"
        << "14";
    QTest::newRow("no style flag keeps the style") << QByteArray("MTht-FsB=0\nMTht-FsI=0") << "MTht.style"
                                                   << "0";
    // With all four LR flags zero no flag is true, so the spine font's style stays 1.
    QTest::newRow("style 13 written all zero reads unchanged")
        << QByteArray("LR-FsB=0\nLR-FsI=0\nLR-FsU=0\nLR-FsS=0") << "LR.style"
        << "1";
    // The count limits the lines: with 2, "BTo-Tx3" is ignored and the lines join as "a|b".
    QTest::newRow("memo count lower than lines")
        << QByteArray("BTo-Tx-L=2\nBTo-Tx1=a\nBTo-Tx2=b\nBTo-Tx3=c") << "BTo.lines"
        << "a|b";
    // Lines named by the count but missing read as "ERROR", like an absent text.
    QTest::newRow("memo lines missing read ERROR") << QByteArray("BTo-Tx-L=3\nBTo-Tx1=a") << "BTo.lines"
                                                   << "a|ERROR|ERROR";
    // A count of 0 gives no lines even though "BTit-Tx1" is present; an empty list joins to "".
    QTest::newRow("memo count zero") << QByteArray("BTit-Tx-L=0\nBTit-Tx1=x") << "BTit.lines"
                                     << "";
    // After reading, BTo2's text is BTo's lines joined with '\n'.
    QTest::newRow("memo label level") << QByteArray("BTo-Tx-L=2\nBTo-Tx1=a\nBTo-Tx2=b") << "BTo2.text"
                                      << "a\nb";
    // Charset keys are read only after "DataVerze=1-3", and BTo's only when "MTht-CHr" is present
    // too, otherwise BTo's charset is 1; "1-2" counts as no mark.
    QTest::newRow("charsets need version 1-3") << QByteArray("MTht-CHr=5") << "MTht.charset"
                                               << "0";
    QTest::newRow("charsets with version 1-3") << v + "MTht-CHr=5\nBTo-CHr=7"
                                               << "BTo.charset"
                                               << "7";
    QTest::newRow("charsets need MTht-CHr") << v + "BTo-CHr=7"
                                            << "BTo.charset"
                                            << "1";
    QTest::newRow("old version mark ignored") << QByteArray("DataVerze=1-2\nMTht-CHr=5") << "MTht.charset"
                                              << "0";
    // Without "DataVerze2=1-4" the barcode keys are ignored and CK.number stays 02394243051.
    QTest::newRow("barcode needs 1-4") << QByteArray("CKText=999") << "CK.number"
                                       << "02394243051";
    QTest::newRow("barcode with 1-4") << v + "CKText=999\nCK-Visible=1"
                                      << "CK.visible"
                                      << "1";
    // Rectangle keys are read only when both "1IHeight" and "1Height" exist; otherwise MTht's left
    // stays 79, and once read a missing rectangle key gives -11073.
    QTest::newRow("rectangles need 1IHeight and 1Height") << QByteArray("1Height=5\n1Left=7") << "MTht.left"
                                                          << "79";
    QTest::newRow("rectangles with both") << QByteArray("1IHeight=5\n1Height=5\n1Left=7") << "MTht.left"
                                          << "7";
    QTest::newRow("rectangle key missing is -11073") << QByteArray("1IHeight=5\n1Height=5") << "MTdt.left"
                                                     << "-11073";
    // Disc texts are read only with version 1-3; without it TXT1 keeps the text "TXT1".
    QTest::newRow("disc texts need 1-3") << QByteArray("1IHeight=5\n1Height=5\nTXT1-Tx=disk") << "TXT1.text"
                                         << "TXT1";
    // The key "TXT2-Tx" fills the element named "txt2".
    QTest::newRow("disc texts with 1-3") << v + "1IHeight=5\n1Height=5\nTXT2-Tx=disk"
                                         << "txt2.text"
                                         << "disk";
    // CDAlTxt absent gives Center, 1 gives Right and 3 gives Left, as describe names them.
    QTest::newRow("CDAlTxt absent centres") << QByteArray("X=1") << "spine.placement"
                                            << "center";
    QTest::newRow("CDAlTxt 1 left strip on top") << QByteArray("CDAlTxt=1") << "spine.placement"
                                                 << "right";
    QTest::newRow("CDAlTxt 3 left strip at bottom") << QByteArray("CDAlTxt=3") << "spine.placement"
                                                    << "left";
    // "preset" means the value readerQuirks sets before reading, so 0 leaves the logo shown, while
    // -1 or an absent key hide it.
    QTest::newRow("CDTxt2 0 leaves the logo") << QByteArray("CDTxt2=0") << "logo.shown"
                                              << "preset";
    QTest::newRow("CDTxt2 -1 hides the logo") << QByteArray("CDTxt2=-1") << "logo.shown"
                                              << "0";
    QTest::newRow("CDTxt2 absent hides the logo") << QByteArray("X=1") << "logo.shown"
                                                  << "0";
    QTest::newRow("CDTxt2Txt absent is empty") << QByteArray("CDTxt2=1") << "logo.text"
                                               << "";
    // A stored ".jpeg" is reported as ".jpg".
    QTest::newRow("jpeg type counts as jpg") << QByteArray("Img1Type=.jpeg") << "type.BckImg"
                                             << ".jpg";
    // With start 255 and end 0 the left half runs 0 to 255 and the right half 255 to 0.
    QTest::newRow("gradient colours mirrored")
        << QByteArray("LR-Grd-Strt=255\nLR-Grd-End=0") << "spine.colors"
        << "left 0->255 right 255->0";
}

namespace {
// The check splits at the first '.' into element and field; spine, logo, CK, type and LR are
// handled before the text elements, and unknown names return a message that makes the comparison
// fail readably.
QString describe(const CoverDocument& doc, const QString& check) {
    const QString element = check.section(QLatin1Char('.'), 0, 0);
    const QString field = check.section(QLatin1Char('.'), 1);
    if (element == QLatin1String("spine")) {
        if (field == QLatin1String("placement"))
            return doc.spine.placement == SpinePlacement::Center ? QStringLiteral("center")
                   : doc.spine.placement == SpinePlacement::Left ? QStringLiteral("left")
                                                                 : QStringLiteral("right");
        // Any spine field other than placement reports the four gradient colours.
        return QStringLiteral("left %1->%2 right %3->%4")
            .arg(doc.spine.leftStartColor())
            .arg(doc.spine.leftEndColor())
            .arg(doc.spine.rightStartColor())
            .arg(doc.spine.rightEndColor());
    }
    if (element == QLatin1String("logo"))
        return field == QLatin1String("text") ? doc.logo.text : QString::number(doc.logo.shown);
    if (element == QLatin1String("CK"))
        return field == QLatin1String("number") ? doc.CK.number : QString::number(doc.CK.visible);
    if (element == QLatin1String("type"))
        return doc.imageType(field);
    // "LR" reports the spine font's style.
    if (element == QLatin1String("LR"))
        return QString::number(doc.spine.font.style);
    const TextElement* t = doc.textByName(element);
    if (!t)
        return QStringLiteral("no element ") + element;
    if (field == QLatin1String("text"))
        return t->text;
    if (field == QLatin1String("lines"))
        return t->lines.join(QLatin1Char('|'));
    if (field == QLatin1String("color"))
        return QString::number(t->font.color);
    if (field == QLatin1String("style"))
        return QString::number(t->font.style);
    if (field == QLatin1String("charset"))
        return QString::number(t->font.charset);
    if (field == QLatin1String("alignment"))
        return QString::number(int(t->alignment));
    if (field == QLatin1String("left"))
        return QString::number(t->rect.left);
    return QStringLiteral("unknown check");
}
} // namespace

void ProjectTest::readerQuirks() {
    QFETCH(QByteArray, content);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    const Folder folder(QStringLiteral("quirks"));
    // Fixtures are written as the program writes them, in code page 1250.
    writeFile(folder.file(QStringLiteral("q.tbp")),
              *encodeCp1250(QString::fromUtf8("[SecCD]\n" + content + "\n")));
    CoverSession session(*m_dialogs);
    // shown is set true first so a row can tell whether reading left it or cleared it.
    session.document().logo.shown = true;
    session.ReadProject(folder.file(QStringLiteral("q.tbp")));
    // "preset" is turned into the value set above.
    if (expected == QLatin1String("preset"))
        expected = QStringLiteral("1");
    QCOMPARE(describe(session.document(), check), expected);
}

// The side file p.im1 holds the back picture whose type key is "Img1Type"; a row gives its bytes,
// the type stored in the project, the type expected in the file afterwards and whether the picture
// is taken.
void ProjectTest::sideFileTypes_data() {
    QTest::addColumn<QByteArray>("sideFile");
    QTest::addColumn<QString>("storedType"); // empty: no type key
    QTest::addColumn<QString>("typeAfter");
    QTest::addColumn<bool>("loads");

    const QByteArray bmp = encodeImage({8, 6}, Qt::yellow, "BMP");
    const QByteArray jpg = encodeImage({8, 6}, Qt::yellow, "JPG");
    QTest::newRow("bitmap as .bmp") << bmp << ".bmp"
                                    << ".bmp" << true;
    QTest::newRow("jpeg as .jpg") << jpg << ".jpg"
                                  << ".jpg" << true;
    // When the stored type disagrees with the bytes, the content decides and the stored type is
    // rewritten.
    QTest::newRow("jpeg under .bmp is probed") << jpg << ".bmp"
                                               << ".jpg" << true;
    QTest::newRow("bitmap under .jpg is probed") << bmp << ".jpg"
                                                 << ".bmp" << true;
    QTest::newRow("type absent becomes probed") << bmp << ""
                                                << ".bmp" << true;
    // A type without a dot is kept as it is while the bytes are decoded by their content.
    QTest::newRow("type without dot decodes by content") << jpg << "jpeg"
                                                         << "jpeg" << true;
    // Bytes that are no picture leave the previous picture; with a type it stays, without one
    // ".ERR" is stored.
    QTest::newRow("not a picture keeps the picture") << QByteArray("plain text, not a picture") << ".bmp"
                                                     << ".bmp" << false;
    QTest::newRow("not a picture without type") << QByteArray("junk") << ""
                                                << ".ERR" << false;
}

void ProjectTest::sideFileTypes() {
    QFETCH(QByteArray, sideFile);
    QFETCH(QString, storedType);
    QFETCH(QString, typeAfter);
    QFETCH(bool, loads);
    const Folder folder(QStringLiteral("sidefiles"));
    QByteArray project = "[SecCD]\n";
    // An empty storedType writes no type key at all.
    if (!storedType.isEmpty())
        project += "Img1Type=" + storedType.toLatin1() + "\n";
    writeFile(folder.file(QStringLiteral("p.tbp")), project);
    writeFile(folder.file(QStringLiteral("p.im1")), sideFile);

    CoverSession session(*m_dialogs);
    const Picture before = session.document().BckImg.picture;
    session.ReadProject(folder.file(QStringLiteral("p.tbp")));
    // The type is read from the project file after ReadProject, so these rows check that reading
    // writes the probed type back.
    const IniFile ini(folder.file(QStringLiteral("p.tbp")));
    QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("Img1Type")), typeAfter);
    // GetImageType is compared with the last four characters: ".bmp" and ".ERR" whole, and "jpeg"
    // for the row without a dot.
    QCOMPARE(session.GetImageType(QStringLiteral("BckImg")), typeAfter.right(4));
    if (loads)
        QCOMPARE(session.document().BckImg.picture.encoded(), sideFile);
    else
        QCOMPARE(session.document().BckImg.picture.encoded(), before.encoded());
    // No row, not even an unreadable picture, shows a message.
    QVERIFY(m_dialogs->messages().isEmpty());
}

void ProjectTest::badInput_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("section only") << QByteArray("[SecCD]\n");
    QTest::newRow("truncated mid-key") << QByteArray("[SecCD]\r\nDataVerze=1-3\r\n1IHeight=17\r\n1ILe");
    // Binary bytes followed by 4096 zero bytes, with no section header.
    QTest::newRow("binary") << QByteArray::fromHex("89504e470d0a1a0a0000000d49484452") +
                                   QByteArray(4096, '\0');
    QTest::newRow("huge memo count") << QByteArray("[SecCD]\nBTo-Tx-L=2147483647\nBTit-Tx-L=99999999999\n");
    QTest::newRow("huge and negative numbers")
        << QByteArray("[SecCD]\nDataVerze=1-3\n1IHeight=1\n1Height=1\n1Left=2147483647\n1Width=-2147483648\n"
                      "MTht-Ht=-2147483648\nMTht-Sz=2147483647\nCDTxt2=1\nCDTxt2Line=2147483647\nCDAlTxt=99\n"
                      "CK-Width=-5\nMTht-CHr=-1\n");
    QTest::newRow("not numbers") << QByteArray(
        "[SecCD]\n1IHeight=x\n1Height=y\nMTht-Cl=blue\nBTo-Tx-L=many\n");
    // 2 << 20 is 2 MiB of 'a' on one line.
    QTest::newRow("line of 2 MB") << QByteArray("[SecCD]\nMTht-Tx=" + QByteArray(2 << 20, 'a') + "\n");
}

void ProjectTest::badInput() {
    QFETCH(QByteArray, content);
    const Folder folder(QStringLiteral("bad"));
    writeFile(folder.file(QStringLiteral("bad.tbp")), content);
    // bad.im2 holds 100 'x' bytes, a side file that is no picture.
    writeFile(folder.file(QStringLiteral("bad.im2")), QByteArray(100, 'x'));
    CoverSession session(*m_dialogs);
    session.ReadProject(folder.file(QStringLiteral("bad.tbp")));
    // Whatever the file held, the document can be drawn and written back.
    QVERIFY(session.document().BTo.lines.size() < 100000);
    QVERIFY(session.WriteProject(folder.file(QStringLiteral("again.tbp"))));
    CoverSession again(*m_dialogs);
    again.ReadProject(folder.file(QStringLiteral("again.tbp")));
    // The re-read text is compared with the first IniFile::kReadLimit characters of the text read
    // from the bad file; for a shorter text left() returns it whole.
    QCOMPARE(again.document().MTht.text, session.document().MTht.text.left(IniFile::kReadLimit));
}

void ProjectTest::missingDiscPictureKeepsReading() {
    const Folder folder(QStringLiteral("nodisc"));
    writeFile(folder.file(QStringLiteral("n.tbp")), "[SecCD]\nDataVerze2=1-4\nCKText=111\nBTdt-Tx=konec\n");
    CoverSession session(*m_dialogs);
    const Picture before = session.document().disc.IMG1.picture;
    const ElementRect rect = session.document().disc.IMG1.rect;
    // Without a disc picture file, reading goes on past it: the barcode and "BTdt-Tx" keys after
    // it are still read, while the picture and its rectangle stay.
    session.ReadProject(folder.file(QStringLiteral("n.tbp")));
    QCOMPARE(session.document().disc.IMG1.picture.encoded(), before.encoded());
    QCOMPARE(session.document().disc.IMG1.rect, rect);
    QCOMPARE(session.document().BTdt.text, QStringLiteral("konec"));
    QCOMPARE(session.document().CK.number, QStringLiteral("111"));

    // With the default disc picture present (in any letter case) it is taken, at its own place.
    writeFile(folder.file(QStringLiteral("DEFAULT.IM6")), encodeImage({4, 4}, Qt::red, "BMP"));
    // The second read finds "DEFAULT.IM6" though written in upper case, and puts the disc picture
    // at the rectangle the test expects.
    session.ReadProject(folder.file(QStringLiteral("n.tbp")));
    QCOMPARE(session.document().disc.IMG1.picture.encoded(),
             readFile(folder.file(QStringLiteral("DEFAULT.IM6"))));
    QCOMPARE(session.document().disc.IMG1.rect, (ElementRect{314, 102, 438, 438}));
}

// Writing twelve lines, adding a key of our own, then writing ten lines shows a save over a file
// keeps foreign keys and the now unused "BTo-Tx11" and "BTo-Tx12".
void ProjectTest::savingOverKeepsOtherKeysAndOldLines() {
    const Folder folder(QStringLiteral("over"));
    CoverSession session(*m_dialogs);
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("skladba %1").arg(i);
    session.setMemoLines(&CoverDocument::BTo, twelve);
    const QString path = folder.file(QStringLiteral("o.tbp"));
    QVERIFY(session.WriteProject(path));
    IniFile extra(path);
    extra.writeString(QStringLiteral("SecCD"), QStringLiteral("MyOwnKey"), QStringLiteral("kept"));
    QVERIFY(extra.save());

    session.setMemoLines(&CoverDocument::BTo, twelve.mid(0, 10));
    QVERIFY(session.WriteProject(path));
    const IniFile ini(path);
    QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("MyOwnKey")), QStringLiteral("kept"));
    // The count becomes 10, so the reader below takes ten lines and ignores the stale twelfth.
    QCOMPARE(ini.readInteger(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx-L")), 10);
    QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("BTo-Tx12")),
             QStringLiteral("skladba 12"));
    CoverSession reader(*m_dialogs);
    reader.ReadProject(path);
    QCOMPARE(reader.document().BTo.lines, twelve.mid(0, 10));
}

// Texts outside code page 1250 are written so that they read back unchanged.
void ProjectTest::textsOutsideCodePage1250SurviveSaving() {
    const Folder folder(QStringLiteral("utf8"));
    CoverSession session(*m_dialogs);
    session.document().MTht.text = QStringLiteral("東京の夜 🎶");
    session.setMemoLines(&CoverDocument::BTo, {QStringLiteral("01 Ωmega"), QStringLiteral("02 Čeština")});
    QVERIFY(session.WriteProject(folder.file(QStringLiteral("u.tbp"))));
    CoverSession reader(*m_dialogs);
    reader.ReadProject(folder.file(QStringLiteral("u.tbp")));
    QCOMPARE(reader.document().MTht.text, QStringLiteral("東京の夜 🎶"));
    QCOMPARE(reader.document().BTo.lines, session.document().BTo.lines);

    // Czech texts alone keep the file in code page 1250, which older readers expect.
    session.document().MTht.text = QStringLiteral("Příliš žluťoučký kůň");
    session.setMemoLines(&CoverDocument::BTo, {QStringLiteral("úpěl ďábelské ódy")});
    QVERIFY(session.WriteProject(folder.file(QStringLiteral("c.tbp"))));
    // For the Czech-only texts the raw bytes are matched, one byte per character followed by CRLF,
    // rather than UTF-8.
    QVERIFY(readFile(folder.file(QStringLiteral("c.tbp")))
                .contains("MTht-Tx=P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n"));
}

void ProjectTest::unwritableProjectKeepsModified() {
    const Folder folder(QStringLiteral("unwritable"));
    CoverSession session(*m_dialogs);
    session.FNoSave();
    // The subfolder does not exist, so the write cannot create the file.
    const QString path = folder.file(QStringLiteral("missing-folder/x.tbp"));
    QVERIFY(!session.WriteProject(path));
    // Exactly one message, naming the full path, is shown.
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Unable to write to ") + path});
    QVERIFY(session.isModified());
}

void ProjectTest::failedWriteKeepsPreviousProject() {
    const Folder folder(QStringLiteral("diskfull"));
    const QString path = folder.file(QStringLiteral("d.tbp"));
    CoverSession session(*m_dialogs);
    session.document().MTht.text = QStringLiteral("původní");
    QVERIFY(session.WriteProject(path));
    const QByteArray before = readFile(path);

    // 2000 long lines make the new file much larger than the old one plus the 100 bytes
    // DiskFullSimulation allows.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QStringLiteral("dlouhý řádek obsahu číslo %1").arg(i);
    session.setMemoLines(&CoverDocument::BTo, many);
    {
        const DiskFullSimulation diskFull(before.size() + 100);
        QVERIFY(!session.WriteProject(path));
    }
    // The failed write leaves the previous project byte for byte.
    QCOMPARE(readFile(path), before);
}

void ProjectTest::failedSaveKeepsThePreviousSet_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("disk full at a side file") << "disk full";
    QTest::newRow("a side file cannot be replaced") << "folder in the way";
}

// Both rows check that a save failing at a side file leaves the project and its two side files as
// before, reports one message, and leaves no new file beside them.
void ProjectTest::failedSaveKeepsThePreviousSet() {
    QFETCH(QString, failure);
    const Folder folder(QStringLiteral("previousset"));
    const QString path = folder.file(QStringLiteral("s.tbp"));
    CoverSession session(*m_dialogs);
    session.document().MTht.text = QStringLiteral("původní");
    session.document().BckImg.picture = pictureOf(encodeImage({30, 20}, Qt::yellow, "BMP"), "bmp");
    session.document().MainImg.picture = pictureOf(encodeImage({20, 30}, Qt::green, "BMP"), "bmp");
    QVERIFY(session.WriteProject(path));
    const QStringList names{QStringLiteral("s.tbp"), QStringLiteral("s.im1"), QStringLiteral("s.im2")};
    QList<QByteArray> before;
    for (const QString& name : names)
        before << readFile(folder.file(name));
    // Hidden entries are listed too, so a leftover hidden file from the failed save would show.
    const QStringList filesBefore =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    session.document().MTht.text = QStringLiteral("nový");
    session.document().MainImg.picture = pictureOf(encodeImage({20, 30}, Qt::red, "BMP"), "bmp");
    bool written = true;
    if (failure == QLatin1String("disk full")) {
        // The project file and the small side files fit; the large back picture does not.
        session.document().BckImg.picture = pictureOf(encodeImage({1000, 750}, Qt::blue, "BMP"), "bmp");
        // The 1000×750 bitmap is far over the 1 MiB allowed, while the project file and the other
        // side files are small.
        const DiskFullSimulation diskFull(1 << 20);
        written = session.WriteProject(path);
    } else {
        // The front moving picture's side file cannot replace a folder of its name; it comes
        // after the back and front pictures, which are replaced by then.
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("s.im4/x"))));
        session.document().IM1.picture = pictureOf(encodeImage({7, 5}, Qt::red, "BMP"), "bmp");
        written = session.WriteProject(path);
    }
    QVERIFY(!written);
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().startsWith(QStringLiteral("Nelze zapsat soubor ")));
    for (qsizetype i = 0; i < names.size(); ++i)
        QVERIFY2(readFile(folder.file(names[i])) == before[i], qPrintable(names[i]));
    // Nothing of the failed save is left beside the project.
    QStringList filesAfter =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // s.im4 is the folder this test made, so it is dropped before comparing.
    filesAfter.removeAll(QStringLiteral("s.im4"));
    QCOMPARE(filesAfter, filesBefore);
}

void ProjectTest::interruptedSaveIsCompletedOnRead() {
    const Folder folder(QStringLiteral("interrupted"));
    const QString path = folder.file(QStringLiteral("i.tbp"));
    CoverSession session(*m_dialogs);
    session.document().MTht.text = QStringLiteral("staré");
    session.document().BckImg.picture = pictureOf(encodeImage({30, 20}, Qt::yellow, "BMP"), "bmp");
    QVERIFY(session.WriteProject(path));

    // A save that ended, as if killed, after its new files were written and the set decided,
    // with the back picture already in place and the project file not yet.
    const QByteArray newPicture = encodeImage({30, 20}, Qt::red, "BMP");
    {
        // FileReplacement stages the new project and back picture, and prepare runs; then the back
        // picture's staged file is moved in by hand, leaving the project file old and its staged
        // copy waiting.
        FileReplacement files(path);
        QVERIFY(
            files.stage(path, *encodeCp1250(QStringLiteral("[SecCD]\r\nMTht-Tx=nové\r\nImg1Type=.bmp\r\n"))));
        QVERIFY(files.stage(folder.file(QStringLiteral("i.im1")), newPicture));
        QVERIFY(files.prepare());
        const QString side = folder.file(QStringLiteral("i.im1"));
        QVERIFY(QFile::remove(side));
        QVERIFY(QFile::rename(FileReplacement::stagedPath(side), side));
    }
    // The project file still holds the old text when reading starts.
    QCOMPARE(readFile(path).contains("nové"), false);

    CoverSession reader(*m_dialogs);
    // Reading finishes the replacement: the new text and picture are read and only the two files
    // of the set remain.
    QVERIFY(reader.ReadProject(path));
    QCOMPARE(reader.document().MTht.text, QStringLiteral("nové"));
    QCOMPARE(reader.document().BckImg.picture.encoded(), newPicture);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("i.im1"), QStringLiteral("i.tbp")}));
    QVERIFY(m_dialogs->messages().isEmpty());
}

void ProjectTest::hugeTextsRoundTrip() {
    const Folder folder(QStringLiteral("huge"));
    CoverSession session(*m_dialogs);
    // 10 << 20 is 10 MiB of 'x' followed by " konec", far over any single read limit.
    const QString line = QString(10 << 20, QLatin1Char('x')) + QStringLiteral(" konec");
    session.document().MTht.text = line;
    QStringList lines;
    for (int i = 1; i <= 100000; ++i)
        lines << QStringLiteral("%1 skladba").arg(i);
    // One memo line of 3000 characters sits among 100000 short ones.
    lines[5] = QString(3000, QLatin1Char('y'));
    session.setMemoLines(&CoverDocument::BTo, lines);
    QVERIFY(session.WriteProject(folder.file(QStringLiteral("h.tbp"))));

    CoverSession reader(*m_dialogs);
    reader.ReadProject(folder.file(QStringLiteral("h.tbp")));
    // Sizes are compared first so a mismatch reports two numbers instead of printing the text.
    QCOMPARE(reader.document().MTht.text.size(), line.size());
    QVERIFY(reader.document().MTht.text == line);
    QCOMPARE(reader.document().BTo.lines, lines);

    // A reader that knows nothing of the length key still reads the first 1023 characters.
    const IniFile ini(folder.file(QStringLiteral("h.tbp")));
    QCOMPARE(ini.readString(QStringLiteral("SecCD"), QStringLiteral("MTht-Tx")), line.left(1023));
}

// The side file name is the project path with its last four characters replaced by ".im1":
// "obal.cd" gives "oba.im1" and "obal" gives ".im1".
void ProjectTest::baseNames_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sideFile");
    QTest::newRow("tbp") << "obal.tbp"
                         << "obal.im1";
    QTest::newRow("two-letter extension") << "obal.cd"
                                          << "oba.im1";
    QTest::newRow("no extension") << "obal"
                                  << ".im1";
}

void ProjectTest::baseNames() {
    QFETCH(QString, file);
    QFETCH(QString, sideFile);
    const Folder folder(QStringLiteral("base"));
    CoverSession session(*m_dialogs);
    // The back picture is set so that a .im1 side file is written.
    session.document().BckImg.picture = pictureOf(encodeImage({3, 3}, Qt::gray, "BMP"), "bmp");
    QVERIFY(session.WriteProject(folder.file(file)));
    QVERIFY(QFile::exists(folder.file(sideFile)));
}

RAVELUND_TEST_MAIN(ProjectTest)
#include "tst_project.moc"
