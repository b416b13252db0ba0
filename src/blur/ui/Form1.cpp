/*
 * Builds the main window: a fixed tool bar with open, save and blur buttons and a radius field,
 * above a PictureArea. Its first showing schedules FormCreate, which loads the exchange file named
 * by the arguments. m_picture is the one picture: PictureArea shows it through a pointer, the blur
 * changes it in place, and saving either writes it back to the exchange file and closes the window
 * or writes it through a dialog. Every close first writes the handshake value, and the close is
 * refused if that write fails.
 */
#include "blur/ui/Form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "blur/GaussianBlur.h"
#include "blur/ui/CommandLine.h"
#include "blur/ui/Handshake.h"
#include "blur/ui/PictureArea.h"
#include "blur/ui/PictureImage.h"
#include "blur/ui/RadiusSpinBox.h"
#include "blur/ui/ToolDialogs.h"

namespace zastrel {

namespace {
// Written as description|patterns pairs, the form that qtFileFilter converts.
const QString kOpenFilter = QStringLiteral(
    "Vše (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|Bitmapy (*.bmp)|*.bmp|Jpeg Soubory (*.jpg;*.jpeg)|"
    "*.jpg;*.jpeg|Všechny soubory (*.*)|*.*");
const QString kSaveFilter = QStringLiteral("Bitmapy (*.bmp)|*.bmp");
const QSize kOuterSize(528, 503);

QToolButton* makeButton(QToolBar* bar, const QString& name, const QString& hint) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    bar->addWidget(button);
    return button;
}
} // namespace

// m_hadArguments is true when anything follows the program name.
Form1::Form1(const QStringList& arguments, ToolDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_hadArguments(arguments.size() > 1), m_arguments(arguments) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Rozmazání obrázku 1.1"));

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    // Disabling the toggle action keeps the tool bar from being hidden through its context menu.
    bar->toggleViewAction()->setEnabled(false);
    addToolBar(Qt::TopToolBarArea, bar);

    m_toolButton1 = makeButton(bar, QStringLiteral("ToolButton1"), QStringLiteral("Otevřít obrázek"));
    m_toolButton1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    m_toolButton2 = makeButton(bar, QStringLiteral("ToolButton2"), QStringLiteral("Uložit obrázek"));
    m_toolButton2->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bar->addSeparator();
    m_blur = makeButton(bar, QStringLiteral("Blur"), QStringLiteral("Rozmazat"));
    m_blur->setText(QStringLiteral("Blur"));
    m_val = new RadiusSpinBox(bar);
    m_val->setObjectName(QStringLiteral("Val"));
    m_val->setToolTip(QStringLiteral("Hodnota rozmazání"));
    m_val->setStatusTip(m_val->toolTip());
    bar->addWidget(m_val);

    m_image1 = new PictureArea(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    setCentralWidget(m_image1);

    connect(m_toolButton1, &QToolButton::clicked, this, &Form1::ToolButton1Click);
    connect(m_toolButton2, &QToolButton::clicked, this, &Form1::ToolButton2Click);
    connect(m_blur, &QToolButton::clicked, this, &Form1::BitBtn1Click);

    // The outer size less a usual frame; centred on the screen.
    resize(kOuterSize - QSize(8, 31));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // The window is centred by its outer size: the top left is placed 264 and 251 pixels left
        // of and above the centre of the available area.
        move(available.center() - QPoint(kOuterSize.width() / 2, kOuterSize.height() / 2));
    }
}

Form1::~Form1() = default;

// showEvent can happen many times; m_created limits the load to the first. The zero-delay timer
// defers the load until the event loop runs, after the window is on screen.
void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Loaded after the window is up, so a message about the file shows over it.
    if (!m_created)
        QTimer::singleShot(0, this, &Form1::FormCreate);
}

void Form1::FormCreate() {
    // FormCreate is public, so it keeps its own guard against a second run.
    if (m_created)
        return;
    m_created = true;
    if (!m_hadArguments)
        return;
    // When every argument is empty, the path stays empty and saving goes through the dialog.
    m_exchangePath = exchangePathFromArguments(m_arguments);
    if (!m_exchangePath.isEmpty())
        loadPicture(m_exchangePath);
}

// On failure, the current picture and its display are left unchanged.
bool Form1::loadPicture(const QString& path) {
    QString error;
    QImage loaded = loadPictureImage(path, &error);
    if (loaded.isNull()) {
        m_dialogs.error(error);
        return false;
    }
    setPicture(std::move(loaded));
    return true;
}

void Form1::setPicture(QImage picture) {
    m_picture = std::move(picture);
    // The area keeps a pointer to the member, so it must be given the picture again after every
    // change of pixels.
    m_image1->showPicture(&m_picture);
}

void Form1::ToolButton1Click() {
    const QString path =
        m_dialogs.openFile({QStringLiteral("Otevřít obrázek"), kOpenFilter, QStringLiteral("bmp")});
    if (!path.isEmpty())
        loadPicture(path);
}

// With an exchange path, the format follows the path's extension; ExchangeFormat::Nothing writes
// nothing but still closes the window. If saving fails, the window stays open. close() goes
// through closeEvent, which writes the handshake.
void Form1::ToolButton2Click() {
    QString error;
    if (!m_exchangePath.isEmpty()) {
        // With nothing loaded the exchange file is left as it is: the designer gets back what it sent.
        const ExchangeFormat format = exchangeFormatFor(QFile::encodeName(m_exchangePath).toStdString());
        if (!m_picture.isNull() && !savePictureImage(m_picture, m_exchangePath, format, &error)) {
            m_dialogs.error(error);
            return;
        }
        close();
        return;
    }
    if (m_picture.isNull()) {
        m_dialogs.information(QStringLiteral("Není načten žádný obrázek."));
        return;
    }
    const QString path =
        m_dialogs.saveFile({QStringLiteral("Uložit obrázek"), kSaveFilter, QStringLiteral("bmp")});
    // The dialog path is always written as a bitmap, whatever its extension.
    if (!path.isEmpty() && !savePictureImage(m_picture, path, ExchangeFormat::Bitmap, &error))
        m_dialogs.error(error);
}

void Form1::BitBtn1Click() {
    // The radius is read before the check, even when the picture is then refused.
    const int radius = m_val->typedRadius();
    if (!isBitmap24(m_picture)) {
        m_dialogs.information(QString::fromUtf8(kNot24BitMessage));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Without memory for its buffers the blur does nothing, as any failure of it ends silently.
    gaussianBlur(m_picture.bits(), m_picture.width(), m_picture.height(), m_picture.bytesPerLine(), radius);
    QApplication::restoreOverrideCursor();
    // Showing the picture again drops the area's scaled copy, so the blurred pixels are painted.
    m_image1->showPicture(&m_picture);
}

void Form1::closeEvent(QCloseEvent* event) {
    QString error;
    if (!signalToolClosed(&error)) {
        m_dialogs.error(error);
        // Ignoring the event keeps the window open, so the handshake can be written by a later
        // close.
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace zastrel
