#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <csignal>
#include <sys/types.h>

#include "persist/UserSettings.h"
#include "shell/BlurHandshake.h"
#include "shell/CoverSession.h"
#include "shell/PictureCommands.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

// The setting the designer and the tool signal with: 1 while a tool is open, 0 once it has closed.
const QString kNum = QStringLiteral("Num");
// Long enough for the stand-in and the real tool on a loaded machine.
constexpr int kToolTimeoutMs = 60000;

// Vertical stripes four pixels wide, with columns 0 to 3 blue, 4 to 7 red and so on, so the red
// channel jumps by 240 at every fourth column.
QImage stripes(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 4) % 2 ? qRgb(250, 20, 10) : qRgb(10, 30, 240));
    return image;
}

// How much neighbouring columns differ along a row: blurring the stripes makes it smaller.
int edgeStrength(const QImage& image) {
    // For an unblurred bitmap 96 pixels wide, the boundaries at x = 4, 8, ..., 92 give 23 jumps of
    // 240, a sum of 5520. After JPEG encoding the sum is only close to this.
    int sum = 0;
    const int y = image.height() / 2;
    for (int x = 1; x < image.width(); ++x)
        sum += qAbs(qRed(image.pixel(x, y)) - qRed(image.pixel(x - 1, y)));
    return sum;
}

} // namespace

// Lets PictureKind serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PictureKind)

// The designer's side of blurring the back picture, with the real blur tool run through a
// stand-in for its window, an isolated settings store and a project "Cesta.tbp" in the start
// directory.
class BlurHandshakeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void blurredPictureComesBack_data();
    void blurredPictureComesBack();
    void pickedUpByTheTimerWhileTheToolCloses();
    void secondStartWhileRunning_data();
    void secondStartWhileRunning();
    void toolCannotStart();
    void toolEndsWithoutThePicture_data();
    void toolEndsWithoutThePicture();
    void exchangeFileLost();
    void usersFileIsNeverWrittenOver();
    void exchangeNames_data();
    void exchangeNames();

private:
    // Writes a picture into the pictures folder and opens it as the back picture. It then clears
    // the modified flag and the undo history, so the tests see only what the blur changes.
    void openBack(const QString& name, const QByteArray& bytes);
    void startBlur(const QByteArray& mode, int lingerMs = 0);
    BlurHandshake& blur() { return m_commands->blur(); }
    QStringList startedWith() const;

    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<PictureCommands> m_commands;
    // The start and current directory, which holds the project and the exchange files.
    QString m_start;
    QString m_pictures;
    QString m_log;
};

void BlurHandshakeTest::init() {
    m_start = QDir::temp().filePath(QStringLiteral("start"));
    m_pictures = QDir::temp().filePath(QStringLiteral("obrázky"));
    QDir(m_start).removeRecursively();
    QDir(m_pictures).removeRecursively();
    QDir().mkpath(m_start);
    QDir().mkpath(m_pictures);
    TestEnvironment::seedStartDirectory(m_start);
    QDir::setCurrent(m_start);
    m_log = QDir::temp().filePath(QStringLiteral("stand-in.log"));
    QFile::remove(m_log);
    qputenv("BLUR_STAND_IN_LOG", QFile::encodeName(m_log));
    qputenv("ZASTREL_PROGRAM", ZASTREL_PROGRAM);
    // Cleared here so that a "Num" of 1 left by an earlier run cannot make a blur refuse to start.
    UserSettings::writeInteger(kNum, 0);

    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_commands = std::make_unique<PictureCommands>(*m_session);
    blur().setToolProgram(QStringLiteral(BLUR_STAND_IN));
    // The project names the exchange file.
    QVERIFY(m_session->WriteProject(QDir(m_start).filePath(QStringLiteral("Cesta.tbp"))));
    QCOMPARE(m_session->baseName(), QStringLiteral("Cesta"));
}

void BlurHandshakeTest::cleanup() {
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    QVERIFY(m_dialogs->allAnswered());
    // A tool still alive, as in the wait and linger cases, is killed so that it does not outlive
    // the test. A process id of 0 means there is none.
    if (const qint64 pid = blur().toolProcessId())
        ::kill(pid_t(pid), SIGKILL);
    m_commands.reset();
    m_session.reset();
    // Leaves the start directory so that the next init can remove it and create it again.
    QDir::setCurrent(QDir::tempPath());
}

void BlurHandshakeTest::openBack(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(m_pictures).filePath(name);
    writeFile(path, bytes);
    m_dialogs->answerOpenFile(path);
    m_commands->openBackground(2);
    QVERIFY(m_dialogs->messages().isEmpty());
    m_session->setModified(false);
    m_session->clearUndoHistory();
}

void BlurHandshakeTest::startBlur(const QByteArray& mode, int lingerMs) {
    qputenv("BLUR_STAND_IN_MODE", mode);
    qputenv("BLUR_STAND_IN_LINGER", QByteArray::number(lingerMs));
    blur().Rozmazatobrzek1Click();
}

QStringList BlurHandshakeTest::startedWith() const {
    return QString::fromUtf8(readFile(m_log)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void BlurHandshakeTest::blurredPictureComesBack_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("convert");
    QTest::addColumn<QString>("exchange");
    QTest::addColumn<PictureKind>("kind");
    QTest::addColumn<bool>("blurred");
    QTest::newRow("JPEG") << "mlyn.jpg" << false << "Cesta.jpg" << PictureKind::Jpeg << true;
    QTest::newRow("bitmap") << "mlyn.bmp" << false << "Cesta.bmp" << PictureKind::Bitmap << true;
    QTest::newRow(".jpeg, type without a dot")
        << "foto.jpeg" << false << "Cestajpeg" << PictureKind::Jpeg << true;
    // Converted, the bitmap holds JPEG data: the exchange file is named by them, so that the
    // designer reads it back (the tool does not blur grey pictures).
    QTest::newRow("bitmap in black and white")
        << "mlyn.bmp" << true << "Cesta.jpg" << PictureKind::Jpeg << false;
}

// The whole round: "Num" 1 while the tool works, the exchange file in the current directory,
// the blurred picture back as one undo step, the file gone and "Num" 0.
void BlurHandshakeTest::blurredPictureComesBack() {
    QFETCH(QString, source);
    QFETCH(bool, convert);
    QFETCH(QString, exchange);
    QFETCH(PictureKind, kind);
    QFETCH(bool, blurred);
    const bool bitmap = source.endsWith(QLatin1String("bmp"));
    openBack(source, encodeWithQt(stripes(QSize(96, 64)), bitmap ? "BMP" : "JPG"));
    // The conversion's undo step is dropped, so the single step counted below belongs to the blur.
    if (convert) {
        m_commands->blackAndWhite(2);
        m_session->clearUndoHistory();
    }
    const Picture before = m_session->document().BckImg.picture;
    QSignalSpy ended(&blur(), &BlurHandshake::ended);

    startBlur("blur");
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('\n'))));
    QVERIFY(blur().isRunning());
    // Polling runs every 500 ms while the tool is open, and the session already counts as
    // modified.
    QCOMPARE(blur().timer().interval(), 500);
    QVERIFY(m_session->isModified());

    QVERIFY(ended.wait(kToolTimeoutMs));
    QCOMPARE(startedWith(), QStringList{QDir(m_start).filePath(exchange)});
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(QLatin1Char('\n'))));
    const Picture& after = m_session->document().BckImg.picture;
    QCOMPARE(after.kind(), kind);
    QCOMPARE(after.size(), before.size());
    QVERIFY(!blur().isRunning());
    QVERIFY(!QFile::exists(QDir(m_start).filePath(exchange)));
    QCOMPARE(UserSettings::readInteger(kNum), 0);
    QCOMPARE(m_session->document().options.GrCl2, convert);
    if (!blurred) {
        QVERIFY(after == before);
        QVERIFY(!m_session->canUndo());
        return;
    }
    // Blurring the four-pixel stripes at least halves the red jumps across the middle row.
    QVERIFY(edgeStrength(after.image()) < edgeStrength(before.image()) / 2);
    QCOMPARE(int(m_session->history().undoCount()), 1);
    m_session->undo();
    QVERIFY(m_session->document().BckImg.picture == before);
}

// A tool that writes 0 and stays open a while: the 500 ms timer sees the 0 and picks the
// picture up before the tool has ended.
void BlurHandshakeTest::pickedUpByTheTimerWhileTheToolCloses() {
    openBack(QStringLiteral("mlyn.jpg"), encodeWithQt(stripes(QSize(64, 48)), "JPG"));
    const Picture before = m_session->document().BckImg.picture;
    QSignalSpy ended(&blur(), &BlurHandshake::ended);
    startBlur("blur", kToolTimeoutMs);
    QVERIFY(ended.wait(kToolTimeoutMs));
    // A nonzero process id shows the tool had not yet ended when the picture was picked up.
    QVERIFY(blur().toolProcessId() != 0);
    QVERIFY(!(m_session->document().BckImg.picture == before));
    QVERIFY(!QFile::exists(QDir(m_start).filePath(QStringLiteral("Cesta.jpg"))));
    QVERIFY(!blur().isRunning());
}

void BlurHandshakeTest::secondStartWhileRunning_data() {
    QTest::addColumn<bool>("startedHere");
    QTest::newRow("the tool started here still open") << true;
    QTest::newRow("another designer's tool") << false;
}

// While "Num" is 1 a second blur says so and starts nothing.
void BlurHandshakeTest::secondStartWhileRunning() {
    QFETCH(bool, startedHere);
    openBack(QStringLiteral("mlyn.jpg"), encodeWithQt(stripes(QSize(32, 32)), "JPG"));
    if (startedHere) {
        startBlur("wait");
        QVERIFY(blur().toolProcessId() != 0);
        QTRY_COMPARE_WITH_TIMEOUT(startedWith().size(), 1, kToolTimeoutMs);
    } else {
        UserSettings::writeInteger(kNum, 1);
    }
    const QStringList started = startedWith();
    const qint64 tool = blur().toolProcessId();
    // The second start must only show the message: no new log line, the same process id and "Num"
    // unchanged. isRunning stays true only for the tool started here.
    startBlur("wait");
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Program pro rozmazávání obrázku je již spuštěn")});
    QCOMPARE(startedWith(), started);
    QCOMPARE(blur().toolProcessId(), tool);
    QCOMPARE(blur().isRunning(), startedHere);
    QCOMPARE(UserSettings::readInteger(kNum), 1);
}

void BlurHandshakeTest::toolCannotStart() {
    openBack(QStringLiteral("mlyn.jpg"), encodeWithQt(stripes(QSize(32, 32)), "JPG"));
    const Picture before = m_session->document().BckImg.picture;
    // The program path does not exist, so the start fails. The test expects one message, "Num"
    // still 0, no exchange file left and the session unmodified, unlike after a successful start.
    blur().setToolProgram(QDir(m_start).filePath(QStringLiteral("není-tu")));
    startBlur("blur");
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().constFirst().startsWith(QStringLiteral("Program pro rozmazávání obrázku")),
             qPrintable(m_dialogs->messages().constFirst()));
    QCOMPARE(UserSettings::readInteger(kNum), 0);
    QVERIFY(!blur().isRunning());
    QVERIFY(!QFile::exists(QDir(m_start).filePath(QStringLiteral("Cesta.jpg"))));
    QVERIFY(m_session->document().BckImg.picture == before);
    QVERIFY(!m_session->isModified());
}

void BlurHandshakeTest::toolEndsWithoutThePicture_data() {
    QTest::addColumn<QByteArray>("mode");
    QTest::newRow("crashes") << QByteArray("crash");
    QTest::newRow("killed") << QByteArray("wait");
}

// The tool ends with "Num" still 1: the designer sees its process end, stops polling, puts
// "Num" back to 0 and keeps the back picture.
void BlurHandshakeTest::toolEndsWithoutThePicture() {
    QFETCH(QByteArray, mode);
    openBack(QStringLiteral("mlyn.jpg"), encodeWithQt(stripes(QSize(32, 32)), "JPG"));
    const Picture before = m_session->document().BckImg.picture;
    QSignalSpy ended(&blur(), &BlurHandshake::ended);
    startBlur(mode);
    if (mode == "wait") {
        QTRY_VERIFY_WITH_TIMEOUT(blur().toolProcessId() != 0, kToolTimeoutMs);
        QCOMPARE(UserSettings::readInteger(kNum), 1);
        ::kill(pid_t(blur().toolProcessId()), SIGKILL);
    }
    // The QTRY loop above runs the event loop, so ended may already have been recorded, and
    // waiting again would wait for a second emission.
    QVERIFY(ended.size() == 1 || ended.wait(kToolTimeoutMs));
    QVERIFY(!blur().isRunning());
    QCOMPARE(UserSettings::readInteger(kNum), 0);
    QVERIFY(m_session->document().BckImg.picture == before);
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(!QFile::exists(QDir(m_start).filePath(QStringLiteral("Cesta.jpg"))));
    QVERIFY(!m_session->canUndo());
    // Nothing stands in the way of the next blur.
    startBlur("blur");
    QVERIFY(ended.wait(kToolTimeoutMs));
    QVERIFY(!(m_session->document().BckImg.picture == before));
}

// "Num" back to 0 without the file: the loader's message, the timer stopped, the picture kept.
void BlurHandshakeTest::exchangeFileLost() {
    openBack(QStringLiteral("mlyn.jpg"), encodeWithQt(stripes(QSize(32, 32)), "JPG"));
    const Picture before = m_session->document().BckImg.picture;
    QSignalSpy ended(&blur(), &BlurHandshake::ended);
    startBlur("lose");
    QVERIFY(ended.wait(kToolTimeoutMs));
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(!blur().isRunning());
    QVERIFY(m_session->document().BckImg.picture == before);
    QCOMPARE(UserSettings::readInteger(kNum), 0);
}

// The back picture's own file, named like the project, is not the exchange file: another name
// with the same last four characters is, and the user's file stays as it was.
void BlurHandshakeTest::usersFileIsNeverWrittenOver() {
    // The user's picture sits in the start directory under the very name the exchange file would
    // otherwise take.
    const QByteArray own = encodeWithQt(stripes(QSize(48, 32)), "JPG");
    const QString usersFile = QDir(m_start).filePath(QStringLiteral("Cesta.jpg"));
    writeFile(usersFile, own);
    m_dialogs->answerOpenFile(usersFile);
    m_commands->openBackground(2);
    const Picture before = m_session->document().BckImg.picture;
    QSignalSpy ended(&blur(), &BlurHandshake::ended);
    startBlur("blur");
    QVERIFY(ended.wait(kToolTimeoutMs));
    QCOMPARE(startedWith().size(), 1);
    const QString exchange = startedWith().constFirst();
    QVERIFY(exchange != usersFile);
    QVERIFY(exchange.endsWith(QLatin1String(".jpg")));
    QCOMPARE(QFileInfo(exchange).absolutePath(), m_start);
    QCOMPARE(readFile(usersFile), own);
    QVERIFY(!QFile::exists(exchange));
    QVERIFY(!(m_session->document().BckImg.picture == before));
}

void BlurHandshakeTest::exchangeNames_data() {
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << QStringList() << ".jpg"
                          << "Cesta.jpg";
    QTest::newRow("type without a dot") << QStringList() << "jpeg"
                                        << "Cestajpeg";
    QTest::newRow("taken") << QStringList{"Cesta.jpg"} << ".jpg"
                           << "Cesta~1.jpg";
    QTest::newRow("taken in another letter case") << QStringList{"CESTA.BMP", "cesta~1.bmp"} << ".bmp"
                                                  << "Cesta~2.bmp";
    QTest::newRow("taken, no dot") << QStringList{"Cestajpeg"} << "jpeg"
                                   << "Cesta~1jpeg";
}

void BlurHandshakeTest::exchangeNames() {
    QFETCH(QStringList, present);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    // The test uses a folder of its own, so only the names listed in present exist there.
    const QString folder = QDir::temp().filePath(QStringLiteral("výměna"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const QString& name : present)
        writeFile(QDir(folder).filePath(name), "x");
    QCOMPARE(BlurHandshake::exchangeFilePath(folder, QStringLiteral("Cesta"), type),
             QDir(folder).filePath(expected));
}

RAVELUND_TEST_MAIN(BlurHandshakeTest)
#include "tst_blurhandshake.moc"
