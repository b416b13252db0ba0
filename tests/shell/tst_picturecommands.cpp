/*
 * Runs the picture commands of the front and back menus against a fresh CoverSession, with
 * ScriptedDialogs giving the file answers and recording every request, message and question. init
 * builds the dialogs, then the session on them, then the commands on the session, so each holds a
 * reference to the one made before it. Each case writes its pictures into a separate pictures
 * folder, queues the dialog answer, runs one command and checks the element's picture and
 * rectangle, the options, the image sources, the modified flag and the undo history. Side 1 always
 * stands for the front and 2 for the back. Two helpers call libjpeg directly and give a reference
 * for the grey conversion that does not go through JpegCodec.
 */
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <jpeglib.h>

#include "cdlabel/ui/FrmCD.h"
#include "cover/JpegCodec.h"
#include "cover/ui/FrmNzvCD.h"
#include "shell/CoverSession.h"
#include "shell/PictureCommands.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

namespace {

using Command = void (PictureCommands::*)(int);

// A picture with distinct colours in each corner, so that a turned or shifted copy shows.
QImage patternImage(QSize size) {
    // RGB32 stores one 32-bit pixel per point. Red follows x and green follows y, both by integer
    // division, and blue alternates in a checkerboard. For a 64 x 48 image, pixel (32, 24) gets
    // red 32*255/64 = 127, green 24*255/48 = 127 and blue 200, because 32+24 is even.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb((x * 255) / size.width(), (y * 255) / size.height(), (x + y) % 2 ? 40 : 200));
    return image;
}

// libjpeg itself, without the program's codec in between: the luminance channel of a JPEG.
QImage libjpegGrey(const QByteArray& jpeg) {
    // Both structs are value-initialised, and libjpeg's standard error manager is attached before
    // jpeg_create_decompress, which needs err set.
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    // The output colour space can only be changed between jpeg_read_header and
    // jpeg_start_decompress. Grayscale output keeps only the luminance channel, one byte per
    // pixel, which matches Format_Grayscale8.
    info.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&info);
    QImage image(int(info.output_width), int(info.output_height), QImage::Format_Grayscale8);
    // Each call decodes one scanline straight into the matching QImage row. libjpeg fills only
    // output_width bytes, so the row padding QImage adds is left alone.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    // finish and destroy release libjpeg's state. The QImage owns its own pixels, so it outlives
    // that state.
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

// libjpeg's encoding of an image at quality 100 with its default settings.
QByteArray libjpegEncode(const QImage& source) {
    // A Grayscale8 source is encoded as one component. Any other format is first converted to
    // RGB888, so each row is packed R, G, B bytes, as JCS_RGB expects.
    const bool grey = source.format() == QImage::Format_Grayscale8;
    const QImage image = grey ? source : source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // jpeg_mem_dest lets libjpeg allocate the output buffer and grow it. buffer and size are final
    // only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space to choose the stored colour space, so it has to come
    // after the input fields are set. Quality 100 is then applied with the baseline-forcing flag
    // set.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is a non-const pointer, but jpeg_write_scanlines only reads the row, so the
        // const scanline is cast for the call.
        JSAMPROW row = const_cast<uchar*>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The bytes are copied out before the compressor is destroyed. The libjpeg-allocated buffer is
    // released with std::free only after that copy.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

// Expected as the first dialog of a default-picture command when default.imd is missing from the
// start directory.
const QString kDefaultRenameMessage =
    QStringLiteral("Nelze přejmenovat obrázek Default.imd na Default.bmp !");
// Pixel size of the shipped default picture, checked after it is loaded into a slot.
const QSize kDefaultPictureSize(459, 456);

} // namespace

// Registering Command and ElementRect lets member-function pointers and rectangles serve as QTest
// data columns.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(ElementRect)

// The picture commands of the front and back menus on a session in a start directory holding
// the shipped files, with scripted dialog answers.
class PictureCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void openBackground_data();
    void openBackground();
    void openBackgroundShowsTheNewPictureStretched();
    void openDialogsKeepTheirLastFile();
    void defaultPicture_data();
    void defaultPicture();
    void openMovingPicture_data();
    void openMovingPicture();
    void sizeByPicture_data();
    void sizeByPicture();
    void moveToThePage_data();
    void moveToThePage();
    void ownSizeAndTransparency_data();
    void ownSizeAndTransparency();
    void blackAndWhiteAndBack_data();
    void blackAndWhiteAndBack();
    void blackAndWhiteMatchesLibjpeg_data();
    void blackAndWhiteMatchesLibjpeg();
    void blackAndWhiteRefusesOtherKinds();
    void picturesSaveAndReload();
    void mainWindowItems();

private:
    // Writes the bytes under m_pictures, not the start directory, and returns the full path for a
    // dialog answer.
    QString fixture(const QString& name, const QByteArray& bytes);

    // Declared first, so it is destroyed last; the session and commands hold references to it.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<PictureCommands> m_commands;
    // Both folders are deleted and made anew for each case, so no file from an earlier case is
    // seen.
    QString m_start;
    QString m_pictures;
};

void PictureCommandsTest::init() {
    // The folder names are fixed under the temp directory. Removing them first clears anything an
    // aborted run left behind.
    m_start = QDir::temp().filePath(QStringLiteral("start"));
    m_pictures = QDir::temp().filePath(QStringLiteral("obrázky"));
    QDir(m_start).removeRecursively();
    QDir(m_pictures).removeRecursively();
    QDir().mkpath(m_start);
    QDir().mkpath(m_pictures);
    // Puts the shipped files, default.imd among them, into the start directory. defaultPicture
    // relies on that file being there.
    TestEnvironment::seedStartDirectory(m_start);
    // Clears the folders the dialogs remember, so the first file request of a case offers no
    // previous file.
    TestEnvironment::forgetDialogFolders();
    // Several cases check that the current directory is still m_start after a command, so it is
    // set here.
    QDir::setCurrent(m_start);
    // The order matters: the session takes the dialogs and the commands take the session by
    // reference.
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_commands = std::make_unique<PictureCommands>(*m_session);
}

void PictureCommandsTest::cleanup() {
    // unexpected lists dialog calls that had no scripted answer. They are joined into the failure
    // text.
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    // Fails when a queued answer was never used, which shows that a command skipped a dialog it
    // was expected to open.
    QVERIFY(m_dialogs->allAnswered());
    // The commands go before the session they refer to.
    m_commands.reset();
    m_session.reset();
    // Leaves m_start before the next init deletes it.
    QDir::setCurrent(QDir::tempPath());
}

QString PictureCommandsTest::fixture(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(m_pictures).filePath(name);
    writeFile(path, bytes);
    return path;
}

void PictureCommandsTest::openBackground_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // PictureKind::None marks a refused or cancelled open: the element must keep its default
    // picture.
    QTest::addColumn<int>("kind");     // PictureKind the element holds afterwards; None: unchanged
    QTest::addColumn<QString>("type"); // the slot's picture type afterwards

    const QImage image = patternImage(QSize(64, 48));
    QTest::newRow("front JPEG") << 1 << "foto.jpg" << encodeWithQt(image, "JPG") << int(PictureKind::Jpeg)
                                << ".jpg";
    QTest::newRow("back bitmap") << 2 << "foto.bmp" << encodeWithQt(image, "BMP") << int(PictureKind::Bitmap)
                                 << ".bmp";
    QTest::newRow("back .jpeg, type without a dot")
        << 2 << "foto.jpeg" << encodeWithQt(image, "JPG") << int(PictureKind::Jpeg) << "jpeg";
    QTest::newRow("front icon") << 1 << "ikona.ico"
                                << encodeWithQt(image.convertToFormat(QImage::Format_ARGB32), "ICO")
                                << int(PictureKind::Icon) << ".ico";
    // PNG is not among the accepted extensions, so this file is refused with one message.
    QTest::newRow("unknown extension refused")
        << 1 << "foto.png" << encodeWithQt(image, "PNG") << int(PictureKind::None) << ".bmp";
    // Only the first 300 bytes of a JPEG are kept, which makes a cut-off file that the load
    // refuses.
    QTest::newRow("damaged JPEG refused")
        << 2 << "vadná.jpg" << encodeWithQt(image, "JPG").left(300) << int(PictureKind::None) << ".bmp";
    // An empty name writes no fixture and answers the dialog with an empty path, which is a cancel
    // and brings no message.
    QTest::newRow("cancelled") << 1 << "" << QByteArray() << int(PictureKind::None) << ".bmp";
}

// Open background: the picture, its source name and type, the conversion tick cleared, the
// modified flag, one undo step; a refused file leaves everything as it was.
void PictureCommandsTest::openBackground() {
    QFETCH(int, side);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QString, type);

    CoverDocument& doc = m_session->document();
    // Front uses MainImg and image source index 1; back uses BckImg and index 0.
    PictureElement& element = side == 1 ? doc.MainImg : doc.BckImg;
    const Picture before = element.picture;
    QVERIFY(!before.isNull()); // the default picture
    const QString slotName = side == 1 ? QStringLiteral("MainImg") : QStringLiteral("BckImg");
    const QString path = name.isEmpty() ? QString() : fixture(name, bytes);
    m_dialogs->answerOpenFile(path);
    // A case counts as refused only when a file was chosen and still left kind None. A cancel
    // gives no message.
    const bool refused = !path.isEmpty() && kind == int(PictureKind::None);
    // Per the expected count below, this signal fires once for the front whenever a path was
    // chosen, even when the file is then refused, and never for the back.
    QSignalSpy chosen(m_commands.get(), &PictureCommands::frontBackgroundChosen);

    m_commands->openBackground(side);

    QCOMPARE(m_dialogs->fileRequests.size(), 1);
    const UserDialogs::FileRequest& request = m_dialogs->fileRequests.constFirst();
    QCOMPARE(request.title, QStringLiteral("Otevřít obrázek..."));
    // The filter is one string of description|pattern pairs separated by '|'.
    QCOMPARE(request.filter,
             QStringLiteral("Vše (*.jpeg;*.jpg;*.bmp)|*.jpeg;*.jpg;*.bmp|JPEG Image File "
                            "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmapy (*.bmp)|*.bmp|Všechny soubory (*.*)|*.*"));
    QVERIFY(request.picturePreview);
    QCOMPARE(QDir::currentPath(), m_start);
    // The slot's type stays ".bmp" when nothing was loaded; for a .jpeg file it is "jpeg", without
    // the dot.
    QCOMPARE(m_session->GetImageType(slotName), type);
    QCOMPARE(chosen.size(), side == 1 && !path.isEmpty() ? 1 : 0);
    if (kind == int(PictureKind::None)) {
        QVERIFY(element.picture == before);
        QVERIFY(!m_session->isModified());
        QVERIFY(!m_session->canUndo());
        QCOMPARE(m_dialogs->messages().size(), refused ? 1 : 0);
        return;
    }
    QVERIFY(m_dialogs->messages().isEmpty());
    QCOMPARE(int(element.picture.kind()), kind);
    // The picture keeps the file's own bytes, not a re-encoding of them.
    QCOMPARE(element.picture.encoded(), bytes);
    QCOMPARE(doc.imageSources[side == 1 ? 1 : 0], path);
    QVERIFY(m_session->isModified());
    // The open is exactly one undo step, and undoing it brings back the earlier picture.
    QCOMPARE(int(m_session->history().undoCount()), 1);
    m_session->undo();
    QVERIFY(element.picture == before);
}

void PictureCommandsTest::openBackgroundShowsTheNewPictureStretched() {
    CoverDocument& doc = m_session->document();
    // Own size and the grey conversion are switched on for the front through the session. The
    // history is then cleared, so the open is the only undo step.
    m_session->toggleOwnSize(1);
    QVERIFY(doc.options.OrIm1);
    // A converted background, opened anew, is no longer converted.
    m_session->toggleBlackAndWhite(1);
    QVERIFY(doc.options.GrCl1);
    m_session->clearUndoHistory();
    m_dialogs->answerOpenFile(
        fixture(QStringLiteral("a.bmp"), encodeWithQt(patternImage(QSize(8, 8)), "BMP")));
    m_commands->openBackground(1);
    // Opening a background clears both ticks. Undo restores them as well, which shows they belong
    // to the same undo step as the picture.
    QVERIFY(!doc.options.OrIm1);
    QVERIFY(!doc.options.GrCl1);
    QCOMPARE(doc.MainImg.picture.size(), QSize(8, 8));
    QCOMPARE(int(m_session->history().undoCount()), 1);
    m_session->undo();
    QVERIFY(doc.options.OrIm1);
    QVERIFY(doc.options.GrCl1);
}

// Each dialog offers the file last chosen in it; the background and moving-picture dialogs keep
// theirs apart.
void PictureCommandsTest::openDialogsKeepTheirLastFile() {
    // Two distinct files of different sizes, so each dialog's remembered file can be told apart.
    const QString first =
        fixture(QStringLiteral("první.bmp"), encodeWithQt(patternImage(QSize(5, 5)), "BMP"));
    const QString second =
        fixture(QStringLiteral("druhý.bmp"), encodeWithQt(patternImage(QSize(6, 6)), "BMP"));
    m_dialogs->answerOpenFile(first);
    m_commands->openBackground(1);
    m_dialogs->answerOpenFile(second);
    m_commands->openMovingPicture(2);
    m_dialogs->answerOpenFile(QString());
    m_commands->openBackground(2);
    m_dialogs->answerOpenFile(QString());
    m_commands->openMovingPicture(1);
    // Request 0 offers nothing, after forgetDialogFolders. Request 2 (background, back) offers the
    // file chosen in request 0 (background, front). Request 3 (moving picture, front) offers the
    // one from request 1 (moving picture, back). So the background dialog shares one memory across
    // sides, and so does the moving-picture dialog.
    QCOMPARE(m_dialogs->fileRequests.size(), 4);
    QCOMPARE(m_dialogs->fileRequests[0].selectedFile, QString());
    QCOMPARE(m_dialogs->fileRequests[2].selectedFile, first);
    QCOMPARE(m_dialogs->fileRequests[3].selectedFile, second);
    // The folder of the last picture is where the next dialog opens.
    QCOMPARE(QDir(m_dialogs->fileRequests[2].directory).canonicalPath(), QDir(m_pictures).canonicalPath());
}

void PictureCommandsTest::defaultPicture_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("present");
    QTest::newRow("front background") << &PictureCommands::noBackground << 1 << true;
    QTest::newRow("back background") << &PictureCommands::noBackground << 2 << true;
    QTest::newRow("front moving picture") << &PictureCommands::noMovingPicture << 1 << true;
    QTest::newRow("back moving picture") << &PictureCommands::noMovingPicture << 2 << true;
    // With present false, default.imd is deleted from the start directory before the command runs.
    QTest::newRow("background, no default.imd") << &PictureCommands::noBackground << 2 << false;
    QTest::newRow("moving picture, no default.imd") << &PictureCommands::noMovingPicture << 1 << false;
}

// The default picture is read in place: "default.imd" stays where it is, no "default.bmp" is
// left behind, and the slot's type is ".bmp". Without it the old rename message comes first and
// then the loader's; nothing changes.
void PictureCommandsTest::defaultPicture() {
    QFETCH(Command, command);
    QFETCH(int, side);
    QFETCH(bool, present);

    CoverDocument& doc = m_session->document();
    const bool moving = command == &PictureCommands::noMovingPicture;
    PictureElement& element =
        moving ? (side == 1 ? doc.IM1 : doc.IM2) : (side == 1 ? doc.MainImg : doc.BckImg);
    // Slot numbers are 1-based, so each maps to image source index slot - 1: MainImg 2→1, BckImg
    // 1→0, IM1 4→3, IM2 5→4.
    const int slot = moving ? (side == 1 ? 4 : 5) : (side == 1 ? 2 : 1);
    // Another picture first, with its own type.
    const QString jpeg =
        fixture(QStringLiteral("jiný.jpg"), encodeWithQt(patternImage(QSize(30, 20)), "JPG"));
    // A JPEG picture, its source and an odd rectangle are set first, so replacing them and keeping
    // the rectangle both show.
    doc.imageSources[size_t(slot - 1)] = jpeg;
    element.picture = Picture::load(jpeg);
    element.rect = ElementRect{100, 120, 33, 44};
    const ElementRect rect = element.rect;
    // Both own-size ticks are set, to check that the default-picture commands leave them alone.
    doc.options.OrIm1 = doc.options.OrIm2 = true;
    if (!present)
        QVERIFY(QFile::remove(QDir(m_start).filePath(QStringLiteral("default.imd"))));
    // The shipped copy is the reference for both the untouched start file and the picture's
    // encoded bytes.
    const QByteArray shipped =
        readFile(QDir(TestEnvironment::shippedDataDir()).filePath(QStringLiteral("default.imd")));
    const Picture before = element.picture;

    (m_commands.get()->*command)(side);

    QCOMPARE(QDir::currentPath(), m_start);
    // Neither outcome may leave a default.bmp in the start directory.
    QVERIFY(!QFile::exists(QDir(m_start).filePath(QStringLiteral("default.bmp"))));
    QCOMPARE(element.rect, rect);
    QVERIFY(doc.options.OrIm1 && doc.options.OrIm2);
    if (!present) {
        // Missing file: the rename message comes first, then an error from the loader. The picture
        // and its source stay, and nothing is marked changed.
        QCOMPARE(m_dialogs->asked.size(), 2);
        QCOMPARE(m_dialogs->asked[0].caption, kDefaultRenameMessage);
        QCOMPARE(m_dialogs->asked[1].kind, QStringLiteral("error"));
        QVERIFY(element.picture == before);
        QCOMPARE(doc.imageSources[size_t(slot - 1)], jpeg);
        QVERIFY(!m_session->isModified());
        return;
    }
    QVERIFY(m_dialogs->asked.isEmpty());
    QCOMPARE(readFile(QDir(m_start).filePath(QStringLiteral("default.imd"))), shipped);
    QCOMPARE(element.picture.kind(), PictureKind::Bitmap);
    QCOMPARE(element.picture.size(), kDefaultPictureSize);
    QCOMPARE(element.picture.encoded(), shipped);
    // The source is recorded as default.bmp even though default.imd is what was read, and its type
    // comes out as ".bmp".
    QVERIFY(doc.imageSources[size_t(slot - 1)].endsWith(QLatin1String("default.bmp")));
    QCOMPARE(pictureTypeOf(doc.imageSources[size_t(slot - 1)]), QStringLiteral(".bmp"));
    QVERIFY(m_session->isModified());
    // Loading the default picture counts as one undo step.
    QCOMPARE(int(m_session->history().undoCount()), 1);
}

void PictureCommandsTest::openMovingPicture_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("front") << 1 << false << false;
    QTest::newRow("back, transparent") << 2 << true << false;
    QTest::newRow("front, transparent, cancelled") << 1 << true << true;
    QTest::newRow("back, cancelled") << 2 << false << true;
}

// The transparency goes off before the dialog, whatever it answers; a chosen picture keeps the
// moving picture's rectangle and asks for its position button.
void PictureCommandsTest::openMovingPicture() {
    QFETCH(int, side);
    QFETCH(bool, transparent);
    QFETCH(bool, cancel);

    CoverDocument& doc = m_session->document();
    PictureElement& element = side == 1 ? doc.IM1 : doc.IM2;
    bool& transparency = side == 1 ? doc.options.TrCl1 : doc.options.TrCl2;
    // The transparency tick is preset per row. The command must clear it before the dialog,
    // whether or not the dialog is cancelled.
    transparency = transparent;
    const ElementRect rect = element.rect;
    const Picture before = element.picture;
    const QByteArray bytes = encodeWithQt(patternImage(QSize(17, 9)), "BMP");
    m_dialogs->answerOpenFile(cancel ? QString() : fixture(QStringLiteral("pohyb.bmp"), bytes));
    QSignalSpy buttonWanted(m_session.get(), &CoverSession::movingPictureButtonWanted);

    m_commands->openMovingPicture(side);

    QVERIFY(!transparency);
    QCOMPARE(element.rect, rect);
    QCOMPARE(QDir::currentPath(), m_start);
    // The change and the single undo step come from the transparency, the picture, or both. For
    // example, "back, cancelled" (off, cancel) gives no change and 0 steps, while "front,
    // transparent, cancelled" gives a change and 1 step.
    QCOMPARE(m_session->isModified(), transparent || !cancel);
    QCOMPARE(int(m_session->history().undoCount()), transparent || !cancel ? 1 : 0);
    if (cancel) {
        QVERIFY(element.picture == before);
        QCOMPARE(buttonWanted.size(), 0);
        return;
    }
    QCOMPARE(element.picture.encoded(), bytes);
    // Moving pictures use image source index 3 for the front and 4 for the back.
    QCOMPARE(doc.imageSources[side == 1 ? 3 : 4], QDir(m_pictures).filePath(QStringLiteral("pohyb.bmp")));
    QCOMPARE(buttonWanted.size(), 1);
    // The signal's first argument is the side whose position button is wanted.
    QCOMPARE(buttonWanted.constFirst().constFirst().toInt(), side);
}

void PictureCommandsTest::sizeByPicture_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QSize>("pictureSize");
    QTest::newRow("front 120 x 80") << 1 << QSize(120, 80);
    QTest::newRow("back 1 x 300") << 2 << QSize(1, 300);
}

void PictureCommandsTest::sizeByPicture() {
    QFETCH(int, side);
    QFETCH(QSize, pictureSize);
    CoverDocument& doc = m_session->document();
    PictureElement& element = side == 1 ? doc.IM1 : doc.IM2;
    element.picture = Picture::fromImage(patternImage(pictureSize));
    element.rect = ElementRect{200, 650, 10, 10};
    QSignalSpy released(m_session.get(), &CoverSession::positionButtonsReleased);

    m_commands->sizeByPicture(side);

    // The rectangle keeps left and top and takes the picture's size plus one in each direction:
    // 120 x 80 gives 121 x 81, and 1 x 300 gives 2 x 301.
    QCOMPARE(element.rect, (ElementRect{200, 650, pictureSize.width() + 1, pictureSize.height() + 1}));
    // Emitted once per command, after the resize.
    QCOMPARE(released.size(), 1);
    QVERIFY(m_session->isModified());
    QCOMPARE(int(m_session->history().undoCount()), 1);
    m_session->undo();
    QCOMPARE(element.rect, (ElementRect{200, 650, 10, 10}));
}

void PictureCommandsTest::moveToThePage_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<ElementRect>("before");
    QTest::addColumn<QPoint>("corner");
    // The expected corner is fixed per side: (52, 76) for the front and (77, 609) for the back.
    QTest::newRow("front") << 1 << ElementRect{300, 300, 40, 30} << QPoint(52, 76);
    QTest::newRow("back, one left of the page's corner")
        << 2 << ElementRect{90, 700, 400, 12} << QPoint(77, 609);
    QTest::newRow("back, there already") << 2 << ElementRect{77, 609, 5, 5} << QPoint(77, 609);
}

void PictureCommandsTest::moveToThePage() {
    QFETCH(int, side);
    QFETCH(ElementRect, before);
    QFETCH(QPoint, corner);
    PictureElement& element = side == 1 ? m_session->document().IM1 : m_session->document().IM2;
    element.rect = before;
    QSignalSpy released(m_session.get(), &CoverSession::positionButtonsReleased);

    m_commands->moveToPage(side);

    // Only left and top change; the width and height are kept.
    QCOMPARE(element.rect, (ElementRect{corner.x(), corner.y(), before.width, before.height}));
    QCOMPARE(released.size(), 1);
    // A change as far as the user is told, even when the picture was there already.
    QVERIFY(m_session->isModified());
    const bool moved = before.left != corner.x() || before.top != corner.y();
    // An undo step is recorded only when the position actually moved, so the "there already" row
    // has none even though the session is modified.
    QCOMPARE(int(m_session->history().undoCount()), moved ? 1 : 0);
}

void PictureCommandsTest::ownSizeAndTransparency_data() {
    QTest::addColumn<Command>("command");
    QTest::addColumn<int>("side");
    QTest::newRow("own size, front") << &PictureCommands::ownSize << 1;
    QTest::newRow("own size, back") << &PictureCommands::ownSize << 2;
    QTest::newRow("transparency, front") << &PictureCommands::transparency << 1;
    QTest::newRow("transparency, back") << &PictureCommands::transparency << 2;
}

// Both options toggle their tick, each time one undo step and a change.
void PictureCommandsTest::ownSizeAndTransparency() {
    QFETCH(Command, command);
    QFETCH(int, side);
    const PictureOptions& options = m_session->document().options;
    // Picks the tick the row's command should flip: ownSize maps to OrIm1/OrIm2, transparency to
    // TrCl1/TrCl2.
    const bool PictureOptions::*option = command == &PictureCommands::ownSize
                                             ? (side == 1 ? &PictureOptions::OrIm1 : &PictureOptions::OrIm2)
                                             : (side == 1 ? &PictureOptions::TrCl1 : &PictureOptions::TrCl2);
    const PictureOptions before = options;
    (m_commands.get()->*command)(side);
    // The first call sets the tick, so it must start cleared in a fresh session.
    QVERIFY(options.*option);
    QVERIFY(m_session->isModified());
    (m_commands.get()->*command)(side);
    QVERIFY(!(options.*option));
    // Each toggle is its own undo step. Undoing the second one sets the tick again.
    QCOMPARE(int(m_session->history().undoCount()), 2);
    m_session->undo();
    QVERIFY(options.*option);
    // The other options stay.
    PictureOptions others = options;
    // The pointer names a const member, so it is cast to a writable one to assign into the local
    // copy.
    others.*const_cast<bool PictureOptions::*>(option) = false;
    QCOMPARE(others, before);
}

void PictureCommandsTest::blackAndWhiteAndBack_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("name");
    QTest::newRow("front bitmap") << 1 << "barvy.bmp";
    QTest::newRow("back JPEG") << 2 << "barvy.jpg";
}

// Converted in memory: a grey JPEG, the tick, the source name kept; no "temp.jpg" made, none of
// the user's touched. Choosing it again brings the colours back, wherever the project lies.
void PictureCommandsTest::blackAndWhiteAndBack() {
    QFETCH(int, side);
    QFETCH(QString, name);
    // The file format follows the extension: BMP for the front row and JPG for the back row.
    const QString path = fixture(
        name, encodeWithQt(patternImage(QSize(40, 30)), name.endsWith(QLatin1String("bmp")) ? "BMP" : "JPG"));
    m_dialogs->answerOpenFile(path);
    m_commands->openBackground(side);
    CoverDocument& doc = m_session->document();
    PictureElement& element = side == 1 ? doc.MainImg : doc.BckImg;
    const Picture colour = element.picture;
    const bool& option = side == 1 ? doc.options.GrCl1 : doc.options.GrCl2;
    const QString usersTemp = QDir(m_start).filePath(QStringLiteral("temp.jpg"));
    // A file of the user's own named temp.jpg is planted, to prove the conversion neither writes
    // nor reads it.
    writeFile(usersTemp, "the user's own file");
    // Modified and undo are reset after the open, so only the conversion's effects are counted.
    m_session->setModified(false);
    m_session->clearUndoHistory();

    m_commands->blackAndWhite(side);

    QVERIFY(option);
    QCOMPARE(element.picture.kind(), PictureKind::Jpeg);
    QCOMPARE(element.picture.size(), colour.size());
    const QImage grey = element.picture.image();
    // qIsGray requires equal red, green and blue in every pixel of the converted picture.
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x)
            QVERIFY(qIsGray(grey.pixel(x, y)));
    QCOMPARE(doc.imageSources[side == 1 ? 1 : 0], path);
    QVERIFY(m_session->isModified());
    QCOMPARE(readFile(usersTemp), QByteArray("the user's own file"));
    // The only JPEG in the start directory is still the user's own, so no working file was created
    // there.
    QCOMPARE(QDir(m_start).entryList({QStringLiteral("*.jpg")}, QDir::Files),
             QStringList{QStringLiteral("temp.jpg")});

    m_commands->blackAndWhite(side);
    QVERIFY(!option);
    // Toggling again returns the exact colour picture, not a re-decoding of the grey one.
    QVERIFY(element.picture == colour);
    // The two toggles are two undo steps. Undoing the second leaves the grey JPEG and the tick
    // set.
    QCOMPARE(int(m_session->history().undoCount()), 2);
    m_session->undo();
    QVERIFY(option);
    QCOMPARE(element.picture.kind(), PictureKind::Jpeg);
    QVERIFY(m_dialogs->asked.size() == 1); // the open dialog only
}

void PictureCommandsTest::blackAndWhiteMatchesLibjpeg_data() {
    QTest::addColumn<QByteArray>("jpeg");
    QTest::addColumn<bool>("fromBitmap");
    // 53 x 37 is not a multiple of the block size, so the partial edge blocks are part of the
    // comparison.
    const QImage image = patternImage(QSize(53, 37)); // not a multiple of the blocks
    // The JPEG row feeds Qt's encoding straight in. The bitmap row expects the conversion to start
    // from libjpeg's quality-100 encoding of the same pattern, which is what its jpeg column
    // holds.
    QTest::newRow("JPEG, data taken as they are") << encodeWithQt(image, "JPG") << false;
    QTest::newRow("bitmap, encoded at quality 100 first") << libjpegEncode(image) << true;
}

// The grey picture is libjpeg's luminance of the JPEG data, encoded again at quality 100: the
// same pixels as libjpeg's own grey decoding of its own encoding.
void PictureCommandsTest::blackAndWhiteMatchesLibjpeg() {
    QFETCH(QByteArray, jpeg);
    QFETCH(bool, fromBitmap);
    // A bitmap source is built from the same pattern. A JPEG source is decoded from the row's
    // bytes with the type "jpg".
    const Picture source = fromBitmap ? Picture::fromImage(patternImage(QSize(53, 37)))
                                      : Picture::decode(jpeg, QStringLiteral("jpg"));
    QVERIFY(!source.isNull());
    QString error;
    const Picture grey = convertToGrey(source, &error);
    QVERIFY2(!grey.isNull(), qPrintable(error));

    // Reference: libjpeg's luminance of the input, encoded again by libjpeg at quality 100, then
    // decoded to grey once more.
    const QImage luminance = libjpegGrey(jpeg);
    const QImage expected = libjpegGrey(libjpegEncode(luminance));
    const QImage seen = JpegCodec::decode(grey.encoded(), JpegCodec::Output::Grey, 1 << 20);
    QCOMPARE(seen.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        QVERIFY2(memcmp(seen.constScanLine(y), expected.constScanLine(y), size_t(expected.width())) == 0,
                 qPrintable(QStringLiteral("row %1 differs").arg(y)));
    // What the cover draws is that grey.
    QCOMPARE(grey.image().convertToFormat(QImage::Format_Grayscale8), expected);
}

void PictureCommandsTest::blackAndWhiteRefusesOtherKinds() {
    // An icon is loaded as the back background, a kind the grey conversion does not accept.
    m_dialogs->answerOpenFile(
        fixture(QStringLiteral("i.ico"),
                encodeWithQt(patternImage(QSize(16, 16)).convertToFormat(QImage::Format_ARGB32), "ICO")));
    m_commands->openBackground(2);
    m_session->setModified(false);
    const Picture icon = m_session->document().BckImg.picture;
    m_commands->blackAndWhite(2);
    // Refused with one message. The picture, the tick and the modified flag stay as they were, and
    // the open remains the only undo step.
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Tento obrázek není typu BMP ani JPG, nelze provést !")});
    QVERIFY(m_session->document().BckImg.picture == icon);
    QVERIFY(!m_session->document().options.GrCl2);
    QVERIFY(!m_session->isModified());
    QCOMPARE(int(m_session->history().undoCount()), 1);
}

// Opened pictures go into the project's side files and come back from them; a converted one
// comes back converted, with its colours still there to return to.
void PictureCommandsTest::picturesSaveAndReload() {
    // Three differently sized pictures, so each slot's reloaded data can be told apart.
    const QByteArray front = encodeWithQt(patternImage(QSize(21, 13)), "JPG");
    const QByteArray back = encodeWithQt(patternImage(QSize(12, 22)), "BMP");
    const QByteArray moving = encodeWithQt(patternImage(QSize(7, 5)), "BMP");
    m_dialogs->answerOpenFile(fixture(QStringLiteral("přední.jpg"), front));
    m_commands->openBackground(1);
    m_dialogs->answerOpenFile(fixture(QStringLiteral("zadní.bmp"), back));
    m_commands->openBackground(2);
    m_dialogs->answerOpenFile(fixture(QStringLiteral("pohyb.bmp"), moving));
    m_commands->openMovingPicture(2);
    // Only the back background is converted; the front stays in colour.
    m_commands->blackAndWhite(2);
    const Picture greyBack = m_session->document().BckImg.picture;

    const QString projects = QDir::temp().filePath(QStringLiteral("projekty"));
    // A fresh project folder, so side files from an earlier run cannot satisfy the checks.
    QDir(projects).removeRecursively();
    QDir().mkpath(projects);
    const QString project = QDir(projects).filePath(QStringLiteral("obal.tbp"));
    m_dialogs->answerSaveFile(project);
    // save uses the queued save-file answer as the project path.
    QVERIFY(m_session->save());
    QVERIFY(!m_session->isModified());
    // The back's side file holds the original bitmap bytes, not the grey version, so the colours
    // can be restored after reopening.
    QCOMPARE(readFile(QDir(projects).filePath(QStringLiteral("obal.im1"))), back);
    QVERIFY(m_session->document().options.GrCl2);
    QVERIFY(m_session->document().BckImg.picture == greyBack);

    // A separate dialogs object and session, so nothing from m_session carries over into the
    // reopened project.
    ScriptedDialogs dialogs;
    CoverSession reopened(dialogs);
    // Opening the project must bring no messages, and its pictures, grey tick and slot types must
    // come back.
    reopened.startUp(project);
    QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.messages().join(QLatin1Char('\n'))));
    const CoverDocument& doc = reopened.document();
    QCOMPARE(doc.MainImg.picture.encoded(), front);
    QCOMPARE(doc.IM2.picture.encoded(), moving);
    QVERIFY(doc.options.GrCl2);
    QVERIFY(doc.BckImg.picture == greyBack);
    QCOMPARE(reopened.GetImageType(QStringLiteral("MainImg")), QStringLiteral(".jpg"));
    QCOMPARE(reopened.GetImageType(QStringLiteral("BckImg")), QStringLiteral(".bmp"));
    reopened.toggleBlackAndWhite(2);
    // Toggling the reopened grey picture returns the original bitmap bytes read from the side
    // file.
    QCOMPARE(doc.BckImg.picture.encoded(), back);
}

// The items of the main window run the commands; a front picture opened there is the one the
// disc label's picture dialog offers next, with a preview; the spine designer's dialog offers the
// background chosen last.
void PictureCommandsTest::mainWindowItems() {
    // The window gets its own ScriptedDialogs, so cleanup's checks do not cover it; unexpected is
    // checked at the end instead.
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    const QString front =
        fixture(QStringLiteral("přední.bmp"), encodeWithQt(patternImage(QSize(11, 7)), "BMP"));
    const QString back =
        fixture(QStringLiteral("zadní.bmp"), encodeWithQt(patternImage(QSize(9, 13)), "BMP"));
    dialogs.answerOpenFile(front);
    // The ImgMain button runs the front open and the Otevt3 action runs the back open, each taking
    // one queued answer.
    window.findChild<QToolButton*>(QStringLiteral("ImgMain"))->click();
    dialogs.answerOpenFile(back);
    window.findChild<QAction*>(QStringLiteral("Otevt3"))->trigger();
    const CoverDocument& doc = window.session().document();
    QCOMPARE(doc.MainImg.picture.size(), QSize(11, 7));
    QCOMPARE(doc.BckImg.picture.size(), QSize(9, 13));
    // Triggering OrIm2 toggles the option, and the action shows it as checked.
    window.findChild<QAction*>(QStringLiteral("OrIm2"))->trigger();
    QVERIFY(window.findChild<QAction*>(QStringLiteral("OrIm2"))->isChecked());

    FrmCD* label = window.findChild<FrmCD*>();
    QVERIFY(label);
    // The label form already reports the front picture as its current one, before its own dialog
    // opens.
    QCOMPARE(label->currentPicture(), front);
    dialogs.answerOpenFile(QString());
    label->SpeedItem4Click();
    // The third request comes from the label's picture dialog. It offers the front file and shows
    // a preview.
    QCOMPARE(dialogs.fileRequests.size(), 3);
    QCOMPARE(dialogs.fileRequests.last().selectedFile, front);
    QVERIFY(dialogs.fileRequests.last().picturePreview);

    // The spine designer's picture dialog starts with the background chosen last, front or back.
    auto* spine = window.findChild<TFrmNzvCD*>();
    QVERIFY(spine);
    dialogs.answerOpenFile(QString());
    // The fourth request comes from the spine designer. It offers the back file because that
    // background was chosen last.
    spine->designer().RxSpeedButton5Click();
    QCOMPARE(dialogs.fileRequests.size(), 4);
    QCOMPARE(dialogs.fileRequests.last().selectedFile, back);
    // Checked here because cleanup only inspects m_dialogs.
    QVERIFY(dialogs.unexpected.isEmpty());
}

RAVELUND_TEST_MAIN(PictureCommandsTest)
#include "tst_picturecommands.moc"
