/*
 * Checks the picture preview pane on its own and inside the picture-open dialog. writePicture
 * saves a solid-coloured image of a given size into the temp folder. The data-driven test hands
 * such files, or a text file under a picture name, to a PicturePreview, sometimes through the
 * decoder from WidgetDialogs. It then checks the shown file, the scaled image, the caption and the
 * colour. The dialog test moves the highlight and types a name, then waits for the pane to follow.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QTest>

#include "shell/ui/WidgetDialogs.h"
#include "support/TestEnvironment.h"
#include "widgets/PicturePreviewDialog.h"

namespace {
// The whole image is filled with one colour, so any pixel can be compared with 200/40/30 after
// scaling or JPEG compression. A failed save ends the whole test run, not just the current row.
QString writePicture(const QString& name, QSize size, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 30));
    const QString path = QDir::temp().filePath(name);
    if (!image.save(path, format))
        qFatal("Qt could not write %s", qPrintable(name));
    return path;
}
} // namespace

// The picture-open dialog's preview, shown by the designer and the blur tool alike.
class PicturePreviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewFitsThePane_data();
    void previewFitsThePane();
    void highlightedFileIsPreviewed();
};

void PicturePreviewTest::previewFitsThePane_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("designersDecoder");
    QTest::addColumn<bool>("shown");
    QTest::newRow("large JPEG") << "velká.jpg" << QSize(1600, 900) << false << true;
    QTest::newRow("small bitmap, not enlarged") << "malá.bmp" << QSize(30, 20) << false << true;
    QTest::newRow("tall bitmap") << "vysoká.bmp" << QSize(50, 400) << true << true;
    QTest::newRow("icon") << "ikona.ico" << QSize(48, 48) << true << true;
    QTest::newRow("not a picture") << "text.jpg" << QSize() << true << false;
}

void PicturePreviewTest::previewFitsThePane() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, designersDecoder);
    QFETCH(bool, shown);
    QString path;
    if (size.isValid()) {
        // The writer format comes from the suffix in upper case: "velká.jpg" gives "JPG" and
        // "ikona.ico" gives "ICO".
        path = writePicture(name, size, QFileInfo(name).suffix().toUpper().toLatin1().constData());
    } else {
        // An invalid size marks the row whose file holds plain text under a .jpg name, so the file
        // exists but decoding must fail.
        path = QDir::temp().filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no picture here");
    }
    PicturePreview preview;
    // Rows with designersDecoder set decode through WidgetDialogs::previewPicture instead of the
    // pane's own decoder, and they are held to the same expectations.
    if (designersDecoder)
        preview.setDecoder(&WidgetDialogs::previewPicture);
    preview.showFile(path);
    // The shown file is recorded even when the file cannot be decoded.
    QCOMPARE(preview.shownFile(), path);
    if (!shown) {
        QVERIFY(preview.image().isNull());
        QCOMPARE(preview.caption(), PicturePreview::kNoPreview);
        return;
    }
    const QSize bounds = PicturePreview::kPictureBounds;
    QVERIFY(preview.image().width() <= bounds.width() && preview.image().height() <= bounds.height());
    // As large as the pane allows, in the picture's proportions, never enlarged.
    const QSize expected = size.width() <= bounds.width() && size.height() <= bounds.height()
                               ? size
                               : size.scaled(bounds, Qt::KeepAspectRatio);
    // A picture inside the bounds keeps its size, so the 30×20 bitmap stays 30×20. A larger one
    // shrinks to fit, so 1600×900 keeps its 16:9 ratio.
    QCOMPARE(preview.image().size(), expected);
    // pictureSize reports the file's own size, not the scaled one, and the caption is built from
    // it.
    QCOMPARE(preview.pictureSize(), size);
    QCOMPARE(preview.caption(), QStringLiteral("%1 × %2 bodů").arg(size.width()).arg(size.height()));
    const QColor middle = preview.image().pixelColor(expected.width() / 2, expected.height() / 2);
    // The tolerance of 8 per channel absorbs JPEG and scaling drift. Only red and green are
    // checked.
    QVERIFY(qAbs(middle.red() - 200) < 8 && qAbs(middle.green() - 40) < 8);

    // A folder or nothing clears the pane.
    preview.showFile(QDir::tempPath());
    // A folder leaves both the image and the caption empty, unlike a non-picture file, whose
    // caption is kNoPreview.
    QVERIFY(preview.image().isNull());
    QCOMPARE(preview.caption(), QString());
}

// Qt's own dialog with the pane in a column of its own; the file highlighted in it is shown
// once the highlight rests, and the file chosen beforehand as the dialog opens.
void PicturePreviewTest::highlightedFileIsPreviewed() {
    const QString first = writePicture(QStringLiteral("první.bmp"), QSize(64, 32), "BMP");
    const QString second = writePicture(QStringLiteral("druhý.jpg"), QSize(20, 40), "JPG");
    const QString third = writePicture(QStringLiteral("treti.bmp"), QSize(9, 9), "BMP");
    PicturePreviewDialog dialog(nullptr, QStringLiteral("Otevřít obrázek..."), QDir::tempPath(),
                                {QStringLiteral("Vše (*.jpeg *.jpg *.bmp)")});
    // The pane sits in the dialog's own widget tree, which needs Qt's own dialog rather than the
    // platform one.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QVERIFY(dialog.isAncestorOf(&dialog.preview()));
    // Selecting before show checks that the file chosen up front is previewed as the dialog opens.
    dialog.selectFile(first);
    dialog.show();
    // QTRY waits because the preview updates only once the highlight rests.
    QTRY_COMPARE(dialog.preview().shownFile(), first);
    QCOMPARE(dialog.preview().pictureSize(), QSize(64, 32));
    // Emitting currentChanged directly reaches the pane the same way as moving the highlight.
    Q_EMIT dialog.currentChanged(second);
    QTRY_COMPARE(dialog.preview().shownFile(), second);
    QCOMPARE(dialog.preview().pictureSize(), QSize(20, 40));
    // A name typed into the file-name field selects its file without making it current.
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // fileNameEdit is the object name of the name field in Qt's own file dialog, so the lookup
    // fails if that field is absent.
    QVERIFY(name);
    name->setFocus();
    // Typing the name selects the file without making it current, so this checks that the pane
    // also follows selection.
    QTest::keyClicks(name, QStringLiteral("treti.bmp"));
    QTRY_COMPARE(dialog.preview().shownFile(), third);
    QCOMPARE(dialog.preview().pictureSize(), QSize(9, 9));
    dialog.reject();
}

RAVELUND_TEST_MAIN(PicturePreviewTest)
#include "tst_picturepreview.moc"
