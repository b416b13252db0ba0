/*
 * A fixed-size dialog that asks for a file mask: a free mask field, or the *.MP3 or *.WAV preset.
 * Choosing a preset writes it into the field, and choosing the free option passes the field's
 * current text to TypMasky. OK passes the field text to TypMasky and accepts. Storno, Escape and
 * the close button all emit rejected, which passes kCancelMask. askFileMask runs the dialog
 * modally and returns chosenMask.
 */
#include "contents/ui/FrmMaska.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "contents/ContentsListing.h"

TFrmMaska::TFrmMaska(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmMaska"));
    setWindowTitle(QStringLiteral("Maska souboru..."));
    setToolTip(QStringLiteral("Druh masky"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Vse = new QRadioButton(this);
    Vse->setObjectName(QStringLiteral("Vse"));
    Vse->setToolTip(QStringLiteral("Vlastní maska"));
    // The free option starts selected, with "*.*" in the field.
    Vse->setChecked(true);
    RxLabel1 = new QLabel(QStringLiteral("Zvolte masku :"), this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    Maska = new QLineEdit(QStringLiteral("*.*"), this);
    Maska->setObjectName(QStringLiteral("Maska"));

    MP3 = new QRadioButton(this);
    MP3->setObjectName(QStringLiteral("MP3"));
    MP3->setToolTip(QStringLiteral("Soubory s příponou MP3"));
    RxLabel2 = new QLabel(QStringLiteral("*.MP3"), this);
    RxLabel2->setObjectName(QStringLiteral("RxLabel2"));

    WAV = new QRadioButton(this);
    WAV->setObjectName(QStringLiteral("WAV"));
    WAV->setToolTip(QStringLiteral("Soubory s příponou Wav"));
    RxLabel3 = new QLabel(QStringLiteral("*.WAV"), this);
    RxLabel3->setObjectName(QStringLiteral("RxLabel3"));

    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Pokračovat"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("&Storno"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Stornovat"));

    // The labels are the options' captions: a click on one selects its option.
    for (QLabel* label : {RxLabel1, RxLabel2, RxLabel3}) {
        // The dialog watches the labels' events in eventFilter, and the pointing hand shows that
        // they can be clicked.
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

    auto* grid = new QGridLayout;
    // Only the mask field's column stretches.
    grid->setColumnStretch(2, 1);
    grid->addWidget(Vse, 0, 0);
    grid->addWidget(RxLabel1, 0, 1);
    grid->addWidget(Maska, 0, 2);
    grid->addWidget(MP3, 1, 0);
    grid->addWidget(RxLabel2, 1, 1);
    grid->addWidget(WAV, 2, 0);
    grid->addWidget(RxLabel3, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(280, 132);

    // Each change in the group also fires for the option being turned off, and the check on `on`
    // ignores that signal.
    connect(Vse, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TypMasky(Maska->text());
    });
    connect(MP3, &QRadioButton::toggled, this, [this](bool on) {
        // The preset replaces whatever was typed in the field.
        if (on)
            Maska->setText(QStringLiteral("*.MP3"));
    });
    connect(WAV, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Maska->setText(QStringLiteral("*.WAV"));
    });
    connect(Button1, &QPushButton::clicked, this, &TFrmMaska::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmMaska::Button2Click);
    // Escape and the title-bar close button count as "Storno".
    connect(this, &QDialog::rejected, this, [this] { TypMasky(ContentsListing::kCancelMask); });
}

void TFrmMaska::Button1Click() {
    TypMasky(Maska->text());
    accept();
}

void TFrmMaska::Button2Click() {
    TypMasky(ContentsListing::kCancelMask);
    reject();
}

void TFrmMaska::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred on the available area of the screen it appears on, after the base
    // class has shown it.
    if (QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

bool TFrmMaska::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == RxLabel1)
            Vse->setChecked(true);
        else if (watched == RxLabel2)
            MP3->setChecked(true);
        else if (watched == RxLabel3)
            WAV->setChecked(true);
    }
    // The click is not consumed here; the base class decides what becomes of it.
    return QDialog::eventFilter(watched, event);
}

QString TFrmMaska::askFileMask(QWidget* parent) {
    TFrmMaska window(parent);
    // exec blocks until the dialog closes, however it is closed, and the mask is read before the
    // window is destroyed.
    window.exec();
    return window.chosenMask();
}
