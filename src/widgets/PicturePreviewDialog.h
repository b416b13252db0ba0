#pragma once

#include <QFileDialog>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QLabel;
class QTimer;

// The picture of a file, small: scaled to fit the pane, with its own size in pixels below it.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    // Reads the picture of `path` at a size that fits `bounds` (a larger image is scaled down
    // here) and tells its own size in pixels through `fullSize`. A null image when the file holds
    // no picture this decoder reads.
    using Decoder = std::function<QImage(const QString& path, QSize bounds, QSize* fullSize)>;

    // Qt's image readers, asked for a reduced size: a large JPEG is decoded at an eighth of its
    // size or less and never whole.
    static QImage decodeWithQt(const QString& path, QSize bounds, QSize* fullSize);

    static constexpr QSize kPictureBounds{200, 200};

    explicit PicturePreview(QWidget* parent = nullptr);

    void setDecoder(Decoder decoder);
    // Shows the picture of `path`; an empty path or a folder shows nothing.
    void showFile(const QString& path);

    const QString& shownFile() const { return m_file; }
    // The picture as shown (null when there is none) and its own size.
    const QImage& image() const { return m_image; }
    QSize pictureSize() const { return m_pictureSize; }
    // The line below the picture: its size in pixels, or why there is no picture.
    QString caption() const;

    // "6000 × 4000 bodů".
    static QString sizeText(QSize size);
    static inline const QString kNoPreview = QStringLiteral("Náhled není k dispozici");

private:
    Decoder m_decoder;
    QString m_file;
    QImage m_image;
    QSize m_pictureSize;
    QLabel* m_picture;
    QLabel* m_caption;
};

// The picture-open dialog of both programs: Qt's own file dialog (not the desktop's, which has no
// room for it) with the preview of the highlighted file beside the list.
class PicturePreviewDialog : public QFileDialog {
    Q_OBJECT
public:
    // `nameFilters` as QFileDialog::setNameFilters takes them ("Description (*.a *.b)").
    PicturePreviewDialog(QWidget* parent, const QString& caption, const QString& directory,
                         const QStringList& nameFilters);

    PicturePreview& preview() { return *m_preview; }
    void setDecoder(PicturePreview::Decoder decoder);

    // How long the highlight must rest on a file before its picture is read, so that running
    // through a folder of large photos with the arrow keys does not decode each of them.
    static constexpr int kPreviewDelayMs = 80;

protected:
    // A file chosen beforehand (the last one) is previewed as the dialog opens.
    void showEvent(QShowEvent* event) override;

private:
    void fileHighlighted(const QString& path);
    void selectionChanged();

    PicturePreview* m_preview;
    QTimer* m_delay;
    QString m_pending;
};
