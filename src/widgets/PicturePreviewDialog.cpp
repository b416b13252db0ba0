/*
 * Builds a file-open dialog with a preview pane. PicturePreviewDialog passes highlighted or
 * selected paths through a single-shot timer into PicturePreview::showFile. showFile decodes the
 * file with a replaceable decoder and shows the reduced picture with its full size below it.
 * decodeWithQt is the default decoder, and it asks Qt's reader for a scaled read when the stored
 * size exceeds the bounds.
 */
#include "widgets/PicturePreviewDialog.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

QImage PicturePreview::decodeWithQt(const QString& path, QSize bounds, QSize* fullSize) {
    QImageReader reader(path);
    // What the programs show is the picture as stored, without a camera's turn.
    reader.setAutoTransform(false);
    // size() comes from the file's header. When it is invalid, the scaled read is skipped and the
    // picture is decoded whole.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > bounds.width() || size.height() > bounds.height()))
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (fullSize)
        *fullSize = image.isNull() ? QSize() : (size.isValid() ? size : image.size());
    return image;
}

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), m_decoder(&PicturePreview::decodeWithQt), m_picture(new QLabel(this)),
      m_caption(new QLabel(this)) {
    setObjectName(QStringLiteral("PicturePreview"));
    m_picture->setObjectName(QStringLiteral("PreviewPicture"));
    m_picture->setAlignment(Qt::AlignCenter);
    // The four extra pixels leave room for the frame around a preview that fills the bounds.
    m_picture->setFixedSize(kPictureBounds + QSize(4, 4));
    m_picture->setFrameShape(QFrame::StyledPanel);
    m_caption->setObjectName(QStringLiteral("PreviewSize"));
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_caption->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 0, 0);
    column->addWidget(m_picture);
    column->addWidget(m_caption);
    column->addStretch(1);
}

void PicturePreview::setDecoder(Decoder decoder) {
    // An empty decoder restores the Qt one, so m_decoder is never empty when showFile calls it.
    m_decoder = decoder ? std::move(decoder) : Decoder(&PicturePreview::decodeWithQt);
}

QString PicturePreview::sizeText(QSize size) {
    return QStringLiteral("%1 × %2 bodů").arg(size.width()).arg(size.height());
}

QString PicturePreview::caption() const {
    return m_caption->text();
}

void PicturePreview::showFile(const QString& path) {
    m_file = path;
    m_image = QImage();
    m_pictureSize = QSize();
    const QFileInfo info(path);
    // Folders and missing files clear both labels, whereas a file that cannot be decoded shows
    // kNoPreview in the caption.
    if (path.isEmpty() || !info.isFile()) {
        m_picture->clear();
        m_caption->clear();
        return;
    }
    QImage image = m_decoder(path, kPictureBounds, &m_pictureSize);
    if (image.isNull()) {
        m_pictureSize = QSize();
        m_picture->clear();
        m_caption->setText(kNoPreview);
        return;
    }
    if (image.width() > kPictureBounds.width() || image.height() > kPictureBounds.height())
        image = image.scaled(kPictureBounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image = image;
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_caption->setText(sizeText(m_pictureSize));
}

PicturePreviewDialog::PicturePreviewDialog(QWidget* parent, const QString& caption, const QString& directory,
                                           const QStringList& nameFilters)
    : QFileDialog(parent, caption, directory), m_preview(new PicturePreview), m_delay(new QTimer(this)) {
    setObjectName(QStringLiteral("PicturePreviewDialog"));
    // The desktop's dialog cannot take a pane of ours.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    if (!nameFilters.isEmpty())
        setNameFilters(nameFilters);
    // Qt's dialog lays itself out on a grid: the preview takes a column of its own on the right.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_preview, 0, grid->columnCount(), grid->rowCount(), 1);
    else
        m_preview->setParent(this);
    // Room for the list beside the pane.
    resize(sizeHint().expandedTo(QSize(780, 440)));
    m_delay->setSingleShot(true);
    m_delay->setInterval(kPreviewDelayMs);
    // Only the path that is pending when the timer fires gets decoded.
    connect(m_delay, &QTimer::timeout, this, [this] { m_preview->showFile(m_pending); });
    connect(this, &QFileDialog::currentChanged, this, &PicturePreviewDialog::fileHighlighted);
    // A file selected without becoming current (the name typed and completed in the file-name
    // field) is the one that will be opened: it is shown too.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) {
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &PicturePreviewDialog::selectionChanged, Qt::UniqueConnection);
    }
}

void PicturePreviewDialog::selectionChanged() {
    const QStringList selected = selectedFiles();
    // Comparing with m_pending stops a selection that repeats the current highlight from
    // restarting the timer.
    if (!selected.isEmpty() && QFileInfo(selected.constFirst()).isFile() &&
        selected.constFirst() != m_pending)
        fileHighlighted(selected.constFirst());
}

void PicturePreviewDialog::setDecoder(PicturePreview::Decoder decoder) {
    m_preview->setDecoder(std::move(decoder));
}

void PicturePreviewDialog::fileHighlighted(const QString& path) {
    m_pending = path;
    // start() on a running timer restarts it, so a picture appears only after the highlight rests
    // for kPreviewDelayMs.
    m_delay->start();
}

void PicturePreviewDialog::showEvent(QShowEvent* event) {
    QFileDialog::showEvent(event);
    // This runs only when nothing has been shown or is waiting, so a later show does not read the
    // picture again.
    if (m_preview->shownFile().isEmpty() && !m_delay->isActive()) {
        const QStringList selected = selectedFiles();
        if (!selected.isEmpty() && QFileInfo(selected.constFirst()).isFile())
            fileHighlighted(selected.constFirst());
    }
}
