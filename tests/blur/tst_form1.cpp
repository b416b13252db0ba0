// The window driven as a user would: start on an exchange file, blur with typed radii, save by the
// exchange file's ending, and the hand-shake value written on every close, after the save.

#include <QSettings>
#include <QTest>

#include "ToolTestSupport.h"
#include "blur/ui/Form1.h"
#include "blur/ui/Handshake.h"
#include "blur/ui/PictureImage.h"
#include "blur/ui/RadiusSpinBox.h"
#include "blur/ui/ToolDialogs.h"

using namespace zastrel;
using namespace zastrel::testing;

namespace {

// Answers each open or save with the next queued path, or with an empty path, meaning cancelled,
// when none is left. Every request and message is recorded so the test can check it.
class ScriptedDialogs : public ToolDialogs {
public:
    QStringList openAnswers;
    QStringList saveAnswers;
    QList<FileRequest> requests;
    QStringList informations;
    QStringList errors;

    QString openFile(const FileRequest& request) override {
        requests << request;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFile(const FileRequest& request) override {
        requests << request;
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void information(const QString& text) override { informations << text; }
    void error(const QString& text) override { errors << text; }
};

QString workFile(const QString& name) {
    return QDir::current().filePath(name);
}

// Writes Set/Num in the native user settings under these names; sync() puts the value on disk
// before a window starts.
void setHandshake(int value) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                    QStringLiteral("Velmora"));
    store.setValue(QStringLiteral("Set/Num"), value);
    store.sync();
}

// Saves a 53×41 noise picture to the working folder and returns it as loaded back, so comparisons
// use what the file holds, including any JPEG loss.
QImage savedPicture(const QString& name, ExchangeFormat format = ExchangeFormat::Bitmap) {
    const QImage picture = makePicture(53, 41, Pattern::Noise);
    QString error;
    if (!savePictureImage(picture, workFile(name), format, &error))
        qFatal("%s", qPrintable(error));
    return loadPictureImage(workFile(name), &error);
}

// A shown window that has run its start-up.
struct Started {
    ScriptedDialogs dialogs;
    std::unique_ptr<Form1> window;

    explicit Started(const QStringList& arguments) {
        window = std::make_unique<Form1>(QStringList{QStringLiteral("zastrel")} + arguments, dialogs);
        window->show();
        // One round of event processing after show, so anything queued by showing the window is
        // handled before the test looks at it.
        QCoreApplication::processEvents();
    }
};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void startLoadsTheJoinedPath();
    void startWithMissingFileShowsTheError();
    void blurUsesTheTypedRadius_data();
    void blurUsesTheTypedRadius();
    void blurNeedsA24BitPicture_data();
    void blurNeedsA24BitPicture();
    void saveToExchangeFileThenClose_data();
    void saveToExchangeFileThenClose();
    void failedSaveKeepsTheWindowAndTheDesignerWaiting();
    void withoutExchangePathSaveAsksAndStays();
    void closeIsRefusedWhileTheSettingsCannotBeWritten();
};

void TestForm1::init() {
    // Every test starts with Num = 1, so a 0 afterwards can only come from the window.
    setHandshake(1);
}

void TestForm1::startLoadsTheJoinedPath() {
    QDir().mkpath(workFile(QStringLiteral("Moje obrazky")));
    const QImage picture = savedPicture(QStringLiteral("Moje obrazky/a.bmp"));
    // The path arrives as three arguments, one of them empty, and the test expects the window to
    // join them into "Moje obrazky/a.bmp".
    Started started({workFile(QStringLiteral("Moje")), QString(), QStringLiteral("obrazky/a.bmp")});
    QCOMPARE(started.window->exchangePath(), workFile(QStringLiteral("Moje obrazky/a.bmp")));
    QVERIFY(started.dialogs.errors.isEmpty());
    QCOMPARE(started.window->picture(), picture);
    QCOMPARE(started.window->windowTitle(), QStringLiteral("Rozmazání obrázku 1.1"));

    // Opening another picture does not change where the result goes.
    savedPicture(QStringLiteral("other.bmp"));
    started.dialogs.openAnswers << workFile(QStringLiteral("other.bmp"));
    started.window->ToolButton1Click();
    QCOMPARE(started.window->picture().size(), QSize(53, 41));
    QCOMPARE(started.window->exchangePath(), workFile(QStringLiteral("Moje obrazky/a.bmp")));
    QCOMPARE(started.dialogs.requests.constLast().filter,
             QStringLiteral("Vše (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|Bitmapy (*.bmp)|*.bmp|Jpeg Soubory "
                            "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Všechny soubory (*.*)|*.*"));
}

void TestForm1::startWithMissingFileShowsTheError() {
    Started started({workFile(QStringLiteral("missing.bmp"))});
    QCOMPARE(started.dialogs.errors.size(), 1);
    QVERIFY(started.dialogs.errors.first().contains(QStringLiteral("missing.bmp")));
    QVERIFY(started.window->picture().isNull());
    QVERIFY(started.window->isVisible());
}

void TestForm1::blurUsesTheTypedRadius_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("radius");
    // The rows cover the default radius of 5, a non-number taken as 1, zero leaving the picture
    // unchanged, a negative taken as positive, and 15 taken as typed.
    QTest::newRow("default") << QString() << 5;
    QTest::newRow("in range") << "3" << 3;
    QTest::newRow("not a number counts as 1") << "abc" << 1;
    QTest::newRow("0 changes nothing") << "0" << 0;
    QTest::newRow("negative acts as positive") << "-7" << 7;
    QTest::newRow("above the range, as typed") << "15" << 15;
}

void TestForm1::blurUsesTheTypedRadius() {
    QFETCH(QString, typed);
    QFETCH(int, radius);
    const QImage picture = savedPicture(QStringLiteral("typed.bmp"));
    Started started({workFile(QStringLiteral("typed.bmp"))});
    if (!typed.isEmpty()) {
        // selectAll makes the typed text replace the field's default instead of adding to it.
        started.window->radiusField()->selectAll();
        QTest::keyClicks(started.window->radiusField(), typed);
    }
    started.window->BitBtn1Click();
    // No information message means the blur was accepted, since a refused picture is reported
    // through information.
    QVERIFY(started.dialogs.informations.isEmpty());
    // The result must match the reference blur at the expected radius pixel for pixel.
    QCOMPARE(started.window->picture(), referenceBlurred(picture, radius));
    // A second press blurs the blurred picture again.
    started.window->BitBtn1Click();
    QCOMPARE(started.window->picture(), referenceBlurred(referenceBlurred(picture, radius), radius));
}

void TestForm1::blurNeedsA24BitPicture_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("no picture") << QString();
    QTest::newRow("grey JPEG") << "grey.jpg";
    QTest::newRow("8-bit bitmap") << "indexed.bmp";
}

void TestForm1::blurNeedsA24BitPicture() {
    QFETCH(QString, file);
    // A grey picture saved both as JPEG and as an 8-bit indexed bitmap gives two files that lack
    // 24-bit depth.
    QImage grey = makePicture(20, 10, Pattern::Gradient).convertToFormat(QImage::Format_Grayscale8);
    QString error;
    QVERIFY(savePictureImage(grey, workFile(QStringLiteral("grey.jpg")), ExchangeFormat::Jpeg, &error));
    QVERIFY(
        grey.convertToFormat(QImage::Format_Indexed8).save(workFile(QStringLiteral("indexed.bmp")), "BMP"));

    Started started(file.isEmpty() ? QStringList() : QStringList{workFile(file)});
    QVERIFY2(started.dialogs.errors.isEmpty(), qPrintable(started.dialogs.errors.join('\n')));
    const QImage before = started.window->picture();
    // With no argument, the window starts with no picture at all.
    QCOMPARE(before.isNull(), file.isEmpty());
    started.window->BitBtn1Click();
    QCOMPARE(started.dialogs.informations,
             QStringList{QStringLiteral("Obrázek nemá 24-bitovou hloubku barev")});
    // A refused blur leaves the picture unchanged.
    QCOMPARE(started.window->picture(), before);
}

void TestForm1::saveToExchangeFileThenClose_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("written");
    QTest::newRow(".bmp") << "exchange.bmp" << int(ExchangeFormat::Bitmap);
    QTest::newRow(".BMP") << "EXCHANGE.BMP" << int(ExchangeFormat::Bitmap);
    QTest::newRow(".jpg") << "exchange.jpg" << int(ExchangeFormat::Jpeg);
    QTest::newRow(".JPG") << "exchange.JPG" << int(ExchangeFormat::Jpeg);
    QTest::newRow(".jpeg") << "exchange.jpeg" << int(ExchangeFormat::Jpeg);
    // The ending is matched without a dot, so "Cestajpeg" is still written as JPEG.
    QTest::newRow("jpeg without a dot") << "Cestajpeg" << int(ExchangeFormat::Jpeg);
    QTest::newRow(".png is left as it was") << "exchange.png" << int(ExchangeFormat::Nothing);
}

void TestForm1::saveToExchangeFileThenClose() {
    QFETCH(QString, file);
    QFETCH(int, written);
    // Files ending in bmp are prepared as bitmaps and all others as JPEG, including the .png row,
    // which only checks that nothing is written.
    const ExchangeFormat sent = file.endsWith(QLatin1String("bmp"), Qt::CaseInsensitive)
                                    ? ExchangeFormat::Bitmap
                                    : ExchangeFormat::Jpeg;
    savedPicture(file, sent);
    // original is kept to show that a .png exchange file is left untouched.
    const QByteArray original = readAll(workFile(file));
    Started started({workFile(file)});
    QVERIFY(!started.window->picture().isNull());
    started.window->BitBtn1Click();
    const QImage blurred = started.window->picture();
    started.window->ToolButton2Click();

    QVERIFY(started.dialogs.errors.isEmpty());
    QVERIFY(!started.window->isVisible());
    // After the save, the window closes and Num is 0.
    QCOMPARE(storedHandshakeValue(), 0);
    QString error;
    switch (ExchangeFormat(written)) {
    case ExchangeFormat::Bitmap:
        QCOMPARE(loadPictureImage(workFile(file), &error), blurred);
        break;
    case ExchangeFormat::Jpeg:
        // JPEG output is compared by bytes against a file saved the same way, because the decoded
        // JPEG differs from the blurred picture.
        QVERIFY(savePictureImage(blurred, workFile(QStringLiteral("expected.jpg")), ExchangeFormat::Jpeg,
                                 &error));
        QCOMPARE(readAll(workFile(file)), readAll(workFile(QStringLiteral("expected.jpg"))));
        break;
    case ExchangeFormat::Nothing:
        QCOMPARE(readAll(workFile(file)), original);
        break;
    }
}

// The designer takes "Num" = 0 to mean the file is complete, so a save that fails must not close.
void TestForm1::failedSaveKeepsTheWindowAndTheDesignerWaiting() {
    const QString folder = workFile(QStringLiteral("vanishing"));
    QDir().mkpath(folder);
    savedPicture(QStringLiteral("vanishing/exchange.bmp"));
    Started started({folder + QStringLiteral("/exchange.bmp")});
    // Removing the folder after start-up makes the save fail when the window tries to close.
    QVERIFY(QDir(folder).removeRecursively());
    started.window->ToolButton2Click();
    QCOMPARE(started.dialogs.errors.size(), 1);
    QVERIFY(started.dialogs.errors.first().contains(QStringLiteral("exchange.bmp")));
    QVERIFY(started.window->isVisible());
    // Num stays 1, so the designer keeps waiting for the file.
    QCOMPARE(storedHandshakeValue(), 1);
}

void TestForm1::withoutExchangePathSaveAsksAndStays() {
    const QImage picture = savedPicture(QStringLiteral("chosen.jpg"), ExchangeFormat::Jpeg);
    Started started({});
    started.window->ToolButton2Click();
    QCOMPARE(started.dialogs.informations.size(), 1); // nothing to save yet

    started.dialogs.openAnswers << workFile(QStringLiteral("chosen.jpg"));
    started.window->ToolButton1Click();
    // A JPEG opened through the dialog becomes a 24-bit picture, and opening it does not set the
    // exchange path.
    QVERIFY(isBitmap24(started.window->picture()));
    QVERIFY(started.window->exchangePath().isEmpty());
    started.dialogs.saveAnswers << workFile(QStringLiteral("saved.bmp"));
    started.window->ToolButton2Click();
    // Without an exchange path, saving asks for a bitmap file and writes it, then the window stays
    // open with Num unchanged.
    QCOMPARE(started.dialogs.requests.constLast().filter, QStringLiteral("Bitmapy (*.bmp)|*.bmp"));
    QCOMPARE(started.dialogs.requests.constLast().defaultSuffix, QStringLiteral("bmp"));
    QString error;
    QCOMPARE(loadPictureImage(workFile(QStringLiteral("saved.bmp")), &error), started.window->picture());
    QVERIFY(started.window->isVisible());
    QCOMPARE(storedHandshakeValue(), 1);

    // Num = 0 is written only when the window closes.
    QVERIFY(started.window->close());
    QCOMPARE(storedHandshakeValue(), 0);
}

void TestForm1::closeIsRefusedWhileTheSettingsCannotBeWritten() {
    Started started({});
    // A file where the settings folder should be makes the store unwritable.
    const QString settingsFolder = configHome() + QStringLiteral("/Kavrin");
    const QString moved = configHome() + QStringLiteral("/Kavrin.moved");
    // The real settings folder is moved aside and a plain file takes its name, so the store cannot
    // create its folder.
    QVERIFY(QDir().rename(settingsFolder, moved));
    QVERIFY(writeAll(settingsFolder, "in the way"));
    // The window refuses to close and reports one error while Num cannot be written.
    QVERIFY(!started.window->close());
    QCOMPARE(started.dialogs.errors.size(), 1);
    QVERIFY(started.window->isVisible());

    // Restoring the folder lets the next close succeed and write Num = 0.
    QVERIFY(QFile::remove(settingsFolder));
    QVERIFY(QDir().rename(moved, settingsFolder));
    QVERIFY(started.window->close());
    QCOMPARE(storedHandshakeValue(), 0);
}

// The isolated home exists before QApplication, so the settings paths and the working folder are
// both temporary.
ZASTREL_TEST_MAIN(TestForm1)
#include "tst_form1.moc"
