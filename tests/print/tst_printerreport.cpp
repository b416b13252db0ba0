// The support mail of "&Informovat o chybě": the report's text, the mail link that carries it
// whatever the printer names hold, the status texts, and how CUPS values become the report's
// device settings and status flags.

#include <QApplication>
#include <QUrlQuery>
#include <QtTest>
#include <limits>

#include "persist/UserSettings.h"
#include "print/CupsPrinterInformation.h"
#include "print/SupportMail.h"
#include "support/TestEnvironment.h"

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PrinterDeviceSettings)

namespace {

// Opens the same native user-scope store that init clears before every test, so no row sees a
// setting written by an earlier one.
QSettings userSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Kavrin"_s, u"Velmora"_s);
}

// The device settings and status stay at their defaults, so every device line reads 0 and the
// status reads " -idle", as reportOnTwoPrinters spells out in full.
PrinterInformation twoPrinters() {
    PrinterInformation printers;
    printers.printers = QStringList{u"A"_s, u"B"_s};
    printers.defaultPrinter = u"B"_s;
    return printers;
}

// The body's query item as the mail program reads it back, and every item the link holds.
QList<std::pair<QString, QString>> queryItems(const QUrl& url) {
    // Fully decoded, the items hold the exact text, so they compare equal to the body string
    // itself rather than to its escaped form.
    return QUrlQuery(url).queryItems(QUrl::FullyDecoded);
}

} // namespace

class TestPrinterReport : public QObject {
    Q_OBJECT

private slots:
    // Clearing before each test keeps the supportAddress rows independent: the "not set" row only
    // sees the default if no earlier row's address is left behind.
    void init() { userSettings().clear(); }

    void statusText_data();
    void statusText();
    void reportOnTwoPrinters();
    void deviceValuesInTheirOrder();
    void ntPlatform();
    void noPrinter();
    void namesCannotBreakTheLink_data();
    void namesCannotBreakTheLink();
    void supportAddress_data();
    void supportAddress();

    void cupsResolution_data();
    void cupsResolution();
    void cupsDeviceSettings_data();
    void cupsDeviceSettings();
    void cupsStatus_data();
    void cupsStatus();
};

// ---- Status text

void TestPrinterReport::statusText_data() {
    QTest::addColumn<quint32>("flags");
    QTest::addColumn<QString>("text");
    // No flag at all gives " -idle" with its leading space, while bit 7 alone gives an empty
    // string: a bit with no text adds nothing, yet it still keeps " -idle" away.
    QTest::newRow("no flag") << 0u << u" -idle"_s;
    QTest::newRow("bits 0 and 4") << (1u << 0 | 1u << 4) << u"-paused-paper out"_s;
    QTest::newRow("off line alone") << (1u << 7) << QString();
    QTest::newRow("only bits without text") << (1u << 7 | 1u << 15 | 1u << 25 | 1u << 31) << QString();
    // Bits with no text do not hide the ones that have one: bits 7 and 30 add nothing, and only
    // "-power save" shows.
    QTest::newRow("power save among untold bits") << (1u << 7 | 1u << 24 | 1u << 30) << u"-power save"_s;
    // With all 32 bits set, every text is joined in one fixed order, each with a leading "-". That
    // order, not the order in which bits or reasons arrive, decides the text, as the CUPS rows
    // below rely on.
    QTest::newRow("every bit")
        << std::numeric_limits<quint32>::max()
        << u"-paused-error-pending deletion-paper jam-paper out-manual feed-paper problem-io "
           u"active-busy-printing"
           "-output bin full-not available-waiting-processing-warming up-toner low-no toner-page punt"
           "-user intervention-out of memory-door open-server unknown-power save"_s;
}

void TestPrinterReport::statusText() {
    QFETCH(quint32, flags);
    QFETCH(QString, text);
    QCOMPARE(PrinterStatus::text(flags), text);
}

// ---- Report and link

void TestPrinterReport::reportOnTwoPrinters() {
    // The body is a prompt, three line breaks, the platform line, "List:" with one printer per
    // line, a blank line, then DefPrnter, the fifteen device values and Status, each as
    // Name=value. The last line has no line break after it.
    const SupportMail mail = SupportMail::forPrinters(twoPrinters(), u"podpora@kavrin.cz"_s);
    QCOMPARE(mail.body, u"Zde popište chybu: \n\n\nPlatforma NT nepřítomna\nList:\nA\nB\n\nDefPrnter=B\n"
                        "SpecVersion=0\nDriverVersion=0\nDriverExtra=0\nScale=0\nPrintQuality=0\nColor=0\n"
                        "Duplex=0\nYResloution=0\nTTOption=0\nCollate=0\nLogPixels=0\nDisplayFlags=0\n"
                        "ICM Method=0\nICM Intent=0\nStatus= -idle"_s);
    // Spaces and line breaks as the program always wrote them; "=" and the Czech letters now
    // encoded too, the letters as UTF-8.
    QCOMPARE(mail.link(),
             u"mailto:podpora@kavrin.cz?Subject=Informace%20z%20QXN1.60&Body="
             "Zde%20popi%C5%A1te%20chybu:%20%0A%0A%0APlatforma%20NT%20nep%C5%99%C3%ADtomna"
             "%0AList:%0AA%0AB%0A%0ADefPrnter%3DB"
             "%0ASpecVersion%3D0%0ADriverVersion%3D0%0ADriverExtra%3D0%0AScale%3D0%0APrintQuality%3D0"
             "%0AColor%3D0%0ADuplex%3D0%0AYResloution%3D0%0ATTOption%3D0%0ACollate%3D0%0ALogPixels%3D0"
             "%0ADisplayFlags%3D0%0AICM%20Method%3D0%0AICM%20Intent%3D0%0AStatus%3D%20-idle"_s);
    // What reaches the desktop is the same link.
    QVERIFY(mail.url().isValid());
    // The desktop receives the encoded URL, so its bytes must match link() character for
    // character, or the mail program would get a different text from the one checked above.
    QCOMPARE(QString::fromLatin1(mail.url().toEncoded()), mail.link());
    QCOMPARE(mail.url().scheme(), u"mailto"_s);
    QCOMPARE(mail.url().path(), u"podpora@kavrin.cz"_s);
    // Decoding the link gives back exactly two items, and the Body item equals the unescaped
    // report, so no character was lost or changed by encoding.
    QCOMPARE(queryItems(mail.url()), (QList<std::pair<QString, QString>>{
                                         {u"Subject"_s, u"Informace z QXN1.60"_s}, {u"Body"_s, mail.body}}));
}

// Extreme values show that each field is printed as plain signed decimal: the qint32 minimum as
// -2147483648, the maximum as 2147483647. Status bits 0 and 4 show that the status text replaces "
// -idle".
void TestPrinterReport::deviceValuesInTheirOrder() {
    PrinterInformation printers = twoPrinters();
    PrinterDeviceSettings& d = printers.device;
    d.specVersion = 65535;
    d.driverVersion = 2;
    d.driverExtra = 3;
    d.scale = -100;
    d.printQuality = -4;
    d.color = 2;
    d.duplex = 3;
    d.yResolution = 1200;
    d.ttOption = 4;
    d.collate = 1;
    d.logPixels = 96;
    d.displayFlags = std::numeric_limits<qint32>::min();
    d.icmMethod = 7;
    d.icmIntent = std::numeric_limits<qint32>::max();
    printers.status = 1u << 0 | 1u << 4;
    const SupportMail mail = SupportMail::forPrinters(printers, u"podpora@kavrin.cz"_s);
    const QStringList lines = mail.body.split(u'\n');
    // Slicing after the DefPrnter line checks the order of the fifteen device lines as well as
    // their values.
    QCOMPARE(lines.mid(lines.indexOf(u"DefPrnter=B"_s) + 1),
             (QStringList{u"SpecVersion=65535"_s, u"DriverVersion=2"_s, u"DriverExtra=3"_s, u"Scale=-100"_s,
                          u"PrintQuality=-4"_s, u"Color=2"_s, u"Duplex=3"_s, u"YResloution=1200"_s,
                          u"TTOption=4"_s, u"Collate=1"_s, u"LogPixels=96"_s, u"DisplayFlags=-2147483648"_s,
                          u"ICM Method=7"_s, u"ICM Intent=2147483647"_s, u"Status=-paused-paper out"_s}));
    // A minus sign stays unescaped in the link, and "=" becomes %3D.
    QVERIFY(mail.link().contains(u"%0APrintQuality%3D-4%0A"_s));
    // The space inside "paper out" is encoded as %20 in the link, never as "+".
    QVERIFY(mail.link().endsWith(u"%0AStatus%3D-paused-paper%20out"_s));
}

void TestPrinterReport::ntPlatform() {
    PrinterInformation printers = twoPrinters();
    printers.ntPlatform = true;
    // Only the platform line differs from the non-NT report, and the lines before and after it
    // stay the same.
    QVERIFY(SupportMail::reportBody(printers).startsWith(
        u"Zde popište chybu: \n\n\nPlatforma NT přítomna\nList:\n"_s));
}

void TestPrinterReport::noPrinter() {
    // With no printers, "List:" is followed directly by the blank separator line, and DefPrnter
    // has an empty value. The rest of the report is still written in full.
    const QString body = SupportMail::reportBody(PrinterInformation{});
    QVERIFY(body.contains(u"\nList:\n\nDefPrnter=\nSpecVersion=0\n"_s));
    QVERIFY(body.endsWith(u"\nICM Intent=0\nStatus= -idle"_s));
}

void TestPrinterReport::namesCannotBreakTheLink_data() {
    QTest::addColumn<QString>("name");
    // Each row's name holds characters that could end or extend a mailto link: query and fragment
    // marks, ampersands, percent escapes, "+", CR/LF, quotes and angle brackets, and characters
    // outside code page 1250.
    QTest::newRow("header after a question mark") << u"Tiskárna?Cc=cizi@example.com&Bcc=x"_s;
    QTest::newRow("body cut by an ampersand") << u"HP & Canon&Body=jiný text"_s;
    QTest::newRow("fragment") << u"Kancelář #2"_s;
    QTest::newRow("percent escapes") << u"Tiskárna %0A%26 100%"_s;
    QTest::newRow("plus as a space") << u"A+B"_s;
    QTest::newRow("line breaks") << u"první\r\nTo: cizi@example.com"_s;
    QTest::newRow("slashes and quotes") << u"\\\\server/queue \"x\" 'y' <z>"_s;
    QTest::newRow("beyond code page 1250") << u"Drucker €ß 打印机 🖨"_s;
}

void TestPrinterReport::namesCannotBreakTheLink() {
    QFETCH(QString, name);
    PrinterInformation printers = twoPrinters();
    printers.printers << name;
    printers.defaultPrinter = name;
    const SupportMail mail = SupportMail::forPrinters(printers, u"podpora@kavrin.cz"_s);
    const QString link = mail.link();
    // Every character of the link must be printable ASCII above space: line breaks, spaces and
    // non-ASCII letters may appear only as percent escapes.
    for (const QChar c : link)
        QVERIFY2(c.unicode() > 0x20 && c.unicode() < 0x7f, qPrintable(link));
    for (const char* raw : {" ", "#", "+", "\"", "<", ">", "\\"})
        QVERIFY2(!link.contains(QLatin1String(raw)), raw);
    // Exactly one "?" and one "&" means that only the separators before Subject and Body are left
    // raw, whatever the name contains.
    QCOMPARE(link.count(u'?'), 1);
    QCOMPARE(link.count(u'&'), 1);
    QCOMPARE(QString::fromLatin1(mail.url().toEncoded()), link);
    QCOMPARE(mail.url().path(), u"podpora@kavrin.cz"_s);
    QCOMPARE(queryItems(mail.url()), (QList<std::pair<QString, QString>>{
                                         {u"Subject"_s, u"Informace z QXN1.60"_s}, {u"Body"_s, mail.body}}));
    // The name reaches the body unchanged, so the escaping happens only when the link is built.
    QVERIFY(mail.body.contains(u"\nDefPrnter="_s + name + u"\nSpecVersion=0"_s));
}

void TestPrinterReport::supportAddress_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("address");
    // A missing or blank setting falls back to the default address, and surrounding spaces are
    // trimmed from a stored one.
    QTest::newRow("not set") << QVariant() << u"podpora@kavrin.cz"_s;
    QTest::newRow("empty") << QVariant(u"  "_s) << u"podpora@kavrin.cz"_s;
    QTest::newRow("set") << QVariant(u" servis@example.cz "_s) << u"servis@example.cz"_s;
    // An address with its own "?Bcc=" is kept verbatim as the mailto path: the "?" is escaped, so
    // the link still has only the Subject and Body items.
    QTest::newRow("with a header of its own")
        << QVariant(u"servis@example.cz?Bcc=x@y.cz"_s) << u"servis@example.cz?Bcc=x@y.cz"_s;
}

void TestPrinterReport::supportAddress() {
    QFETCH(QVariant, stored);
    QFETCH(QString, address);
    // An invalid variant marks the "not set" row, whose store stays as init left it.
    if (stored.isValid())
        UserSettings::writeString(SupportMail::kAddressSetting, stored.toString());
    QCOMPARE(SupportMail::configuredAddress(), address);
    const SupportMail mail = SupportMail::forPrinters(twoPrinters(), SupportMail::configuredAddress());
    QCOMPARE(mail.url().path(), address);
    QCOMPARE(queryItems(mail.url()).size(), 2);
    // The path part of the link is the address passed through SupportMail::encode, with the same
    // escaping the body gets.
    QVERIFY(mail.link().startsWith(u"mailto:"_s + SupportMail::encode(address) + u"?Subject="_s));
}

// ---- From CUPS values

void TestPrinterReport::cupsResolution_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // A single number sets both axes, and "AxB" gives x first. "118dpcm" is converted per inch:
    // 118 × 2.54 = 299.72, which rounds to 300.
    QTest::newRow("square") << u"300dpi"_s << 300 << 300;
    QTest::newRow("two axes") << u"600x1200dpi"_s << 600 << 1200;
    QTest::newRow("per centimetre") << u"118dpcm"_s << 300 << 300;
    QTest::newRow("letter case") << u"720x360DPI"_s << 720 << 360;
    // Values beyond the record's 16-bit range are clamped to 32767 on each axis, including a
    // nine-digit number that would overflow once converted from per-centimetre.
    QTest::newRow("beyond the record") << u"99999x40000dpi"_s << 32767 << 32767;
    QTest::newRow("huge digits") << u"999999999dpcm"_s << 32767 << 32767;
    // Text without a "dpi" or "dpcm" unit, a keyword, or an empty string gives (0, 0).
    QTest::newRow("no unit") << u"300"_s << 0 << 0;
    QTest::newRow("keyword") << u"High"_s << 0 << 0;
    QTest::newRow("empty") << QString() << 0 << 0;
}

void TestPrinterReport::cupsResolution() {
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    QCOMPARE(CupsMapping::resolution(text), std::make_pair(x, y));
}

void TestPrinterReport::cupsDeviceSettings_data() {
    using Values = QHash<QString, QString>;
    QTest::addColumn<Values>("ipp");
    QTest::addColumn<Values>("ppd");
    QTest::addColumn<QList<int>>("expected"); // quality, y resolution, colour, duplex, collate

    QTest::newRow("nothing known") << Values{} << Values{} << QList<int>{0, 0, 0, 0, 0};
    // Resolution "600x1200dpi" fills print quality with the x value 600 and y resolution with
    // 1200. Monochrome maps to colour 1, two-sided-short-edge to duplex 3, and collated copies to
    // collate 1.
    QTest::newRow("IPP defaults") << Values{{u"printer-resolution"_s, u"600x1200dpi"_s},
                                            {u"print-color-mode"_s, u"monochrome"_s},
                                            {u"sides"_s, u"two-sided-short-edge"_s},
                                            {u"multiple-document-handling"_s,
                                             u"separate-documents-collated-copies"_s}}
                                  << Values{} << QList<int>{600, 1200, 1, 3, 1};
    // When both sources give a value, IPP wins field by field: 300dpi sets both 300s, "color"
    // gives 2, one-sided gives 1 and uncollated gives 0, even though every PPD value differs.
    QTest::newRow("IPP before PPD") << Values{{u"printer-resolution"_s, u"300dpi"_s},
                                              {u"print-color-mode"_s, u"color"_s},
                                              {u"sides"_s, u"one-sided"_s},
                                              {u"multiple-document-handling"_s,
                                               u"separate-documents-uncollated-copies"_s}}
                                    << Values{{u"Resolution"_s, u"1200dpi"_s},
                                              {u"ColorModel"_s, u"Gray"_s},
                                              {u"Duplex"_s, u"DuplexTumble"_s},
                                              {u"Collate"_s, u"True"_s}}
                                    << QList<int>{300, 300, 2, 1, 0};
    // Without IPP values the PPD fills every field: 600x300dpi, CMYK gives 2, DuplexNoTumble gives
    // 2, and Collate True gives 1.
    QTest::newRow("PPD only") << Values{}
                              << Values{{u"Resolution"_s, u"600x300dpi"_s},
                                        {u"ColorModel"_s, u"CMYK"_s},
                                        {u"Duplex"_s, u"DuplexNoTumble"_s},
                                        {u"Collate"_s, u"True"_s}}
                              << QList<int>{600, 300, 2, 2, 1};
    // ColorModel KGray gives 1 even though ColorDevice says True, so the model takes precedence.
    // Duplex None gives 1, the same value as one-sided.
    QTest::newRow("PPD grey, no duplex")
        << Values{}
        << Values{{u"ColorModel"_s, u"KGray"_s}, {u"Duplex"_s, u"None"_s}, {u"ColorDevice"_s, u"True"_s}}
        << QList<int>{0, 0, 1, 1, 0};
    // "auto" colour has no fixed value, so it is resolved from color-supported: true gives 2,
    // false gives 1.
    QTest::newRow("automatic colour on a colour printer")
        << Values{{u"print-color-mode"_s, u"auto"_s}, {u"color-supported"_s, u"true"_s}} << Values{}
        << QList<int>{0, 0, 2, 0, 0};
    QTest::newRow("automatic colour on a grey printer")
        << Values{{u"print-color-mode"_s, u"auto"_s}, {u"color-supported"_s, u"false"_s}} << Values{}
        << QList<int>{0, 0, 1, 0, 0};
    // With no ColorModel, ColorDevice alone decides the colour: False gives 1.
    QTest::newRow("PPD colour device")
        << Values{} << Values{{u"ColorDevice"_s, u"False"_s}} << QList<int>{0, 0, 1, 0, 0};
    // An IPP resolution that cannot be parsed does not block the PPD one: "draft" falls through to
    // 360dpi on both axes.
    QTest::newRow("resolution unreadable in IPP")
        << Values{{u"printer-resolution"_s, u"draft"_s}} << Values{{u"Resolution"_s, u"360dpi"_s}}
        << QList<int>{360, 360, 0, 0, 0};
}

void TestPrinterReport::cupsDeviceSettings() {
    using Values = QHash<QString, QString>;
    QFETCH(Values, ipp);
    QFETCH(Values, ppd);
    QFETCH(QList<int>, expected);
    CupsPrinterValues values;
    values.ipp = ipp;
    values.ppd = ppd;
    PrinterDeviceSettings wanted;
    // The expected list is narrowed to qint16, the width of these device fields.
    wanted.printQuality = qint16(expected[0]);
    wanted.yResolution = qint16(expected[1]);
    wanted.color = qint16(expected[2]);
    wanted.duplex = qint16(expected[3]);
    wanted.collate = qint16(expected[4]);
    // Everything CUPS has no counterpart for stays 0.
    QCOMPARE(CupsMapping::deviceSettings(values), wanted);
}

void TestPrinterReport::cupsStatus_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("reasons");
    QTest::addColumn<QString>("text");
    // State 3 gives " -idle", 4 gives printing and 5 gives paused. A reason named "none" adds
    // nothing.
    QTest::newRow("idle") << 3 << QStringList{u"none"_s} << u" -idle"_s;
    QTest::newRow("printing") << 4 << QStringList{u"none"_s} << u"-printing"_s;
    QTest::newRow("stopped") << 5 << QStringList{u"paused"_s} << u"-paused"_s;
    // "media-empty-error" sets both the error flag and paper out, so its suffix also counts.
    QTest::newRow("paper out while stopped")
        << 5 << QStringList{u"paused"_s, u"media-empty-error"_s} << u"-paused-error-paper out"_s;
    // A "-report" or "-warning" suffix is dropped before matching, so "toner-low-report" and
    // "cover-open-warning" still set their flags, and no error flag is added.
    QTest::newRow("warnings and reports")
        << 3 << QStringList{u"toner-low-report"_s, u"cover-open-warning"_s} << u"-toner low-door open"_s;
    QTest::newRow("off line has no text") << 3 << QStringList{u"offline-report"_s} << QString();
    // An unrecognised warning is ignored and the state alone decides the text. An unrecognised
    // "-error" reason still sets the generic error flag.
    QTest::newRow("unknown reason") << 3 << QStringList{u"cups-missing-filter-warning"_s} << u" -idle"_s;
    QTest::newRow("unknown error") << 3 << QStringList{u"other-error"_s} << u"-error"_s;
    // The output follows the fixed flag order: "printing" from state 4 falls between paper jam and
    // output bin full, and "no toner" comes from the marker-supply warning.
    QTest::newRow("jam, no toner, bin full")
        << 4 << QStringList{u"media-jam-error"_s, u"marker-supply-empty-warning"_s, u"output-area-full"_s}
        << u"-error-paper jam-printing-output bin full-no toner"_s;
}

void TestPrinterReport::cupsStatus() {
    QFETCH(int, state);
    QFETCH(QStringList, reasons);
    QFETCH(QString, text);
    // The CUPS state and reasons are first turned into the same bit flags the status text reads,
    // so these rows also test that mapping through its visible text.
    QCOMPARE(PrinterStatus::text(CupsMapping::statusFlags(state, reasons)), text);
}

RAVELUND_TEST_MAIN(TestPrinterReport)
#include "tst_printerreport.moc"
