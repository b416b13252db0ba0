/*
 * Shared window of the two question dialogs: pictures of which at most one shows, the question in
 * a panel, and yes and no buttons. A hidden copy of the question is measured, and the subclass
 * turns that width into a QuestionGeometry. applySize applies it on each show and keeps the window
 * centred. On every activation a timer unfolds the window in 10-pixel steps. The buttons record
 * the answer before closing, so callers read answer() after exec.
 */
#include "shell/ui/DotazFrm.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>
#include <algorithm>

#include "cover/TextFont.h"
#include "shell/ui/ShellResources.h"

namespace {

constexpr int kPanelLeft = 49;
constexpr int kPanelTop = 13;
constexpr int kPanelHeight = 38;
constexpr int kButtonTop = 58;
constexpr QSize kButtonSize{75, 23};
constexpr QRect kPictureRect{9, 13, 32, 32};
// Time between two steps of the unfolding: short enough to feel instant, long enough for the
// window system to show each step.
constexpr int kRollDownStepMs = 8;

const char* const kPictureFiles[] = {":/icons/dotaz-computer.svg", ":/icons/dotaz-question.svg",
                                     ":/icons/dotaz-error.svg", ":/icons/dotaz-info.svg"};

// The pixmap is sized in device pixels and carries the ratio, so at ratio 2 it is 64 by 64 pixels
// yet lays out as 32 by 32.
QPixmap renderPicture(const char* resource, qreal devicePixelRatio) {
    QSvgRenderer renderer(QString::fromLatin1(resource));
    QPixmap pixmap(kPictureRect.size() * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), kPictureRect.size()));
    return pixmap;
}

QLabel* makePicture(QWidget* parent, const QString& name, int index) {
    auto* image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(kPictureRect);
    image->setPixmap(renderPicture(kPictureFiles[index], parent->devicePixelRatioF()));
    image->hide();
    return image;
}

} // namespace

QuestionDialog::QuestionDialog(int designOuterWidth, int designClientWidth, QWidget* parent)
    : QDialog(parent), m_designOuterWidth(designOuterWidth), m_designClientWidth(designClientWidth),
      m_rollTimer(new QTimer(this)) {
    loadShellResources();
    setWindowTitle(QStringLiteral("Dotaz"));
    setToolTip(QStringLiteral("Dialog dotazu"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(TextFont{QStringLiteral("MS Sans Serif"), 8, -11, Colors::Black, 0, 1}.toQFont());
    setFixedSize(designClientWidth, kClientHeight);

    Image0 = makePicture(this, QStringLiteral("Image0"), 0);
    Image0->setToolTip(QStringLiteral("Obrázek"));
    Image1 = makePicture(this, QStringLiteral("Image1"), 1);
    Image2 = makePicture(this, QStringLiteral("Image2"), 2);
    Image3 = makePicture(this, QStringLiteral("Image3"), 3);

    Panel = new QFrame(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFrameShape(QFrame::NoFrame);
    Panel->setGeometry(kPanelLeft, kPanelTop, designClientWidth - kPanelLeft - 1, kPanelHeight);
    text = new QLabel(QStringLiteral("Chcete program ukončit ?"), Panel);
    text->setObjectName(QStringLiteral("text"));
    text->setTextFormat(Qt::PlainText);
    text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    widthtxt = new QLabel(this);
    widthtxt->setObjectName(QStringLiteral("widthtxt"));
    widthtxt->setTextFormat(Qt::PlainText);
    // Hidden but still measured: questionWidth reads its size hint, so it must get the same text
    // as the panel.
    widthtxt->hide();

    BtAno = new QPushButton(QStringLiteral("&Ano"), this);
    BtAno->setObjectName(QStringLiteral("BtAno"));
    BtAno->setToolTip(QStringLiteral("Ano"));
    BtAno->setDefault(true);
    BtNe = new QPushButton(QStringLiteral("&Ne"), this);
    BtNe->setObjectName(QStringLiteral("BtNe"));
    BtNe->setToolTip(QStringLiteral("Ne"));
    for (QPushButton* button : {BtAno, BtNe})
        button->resize(kButtonSize);

    connect(BtAno, &QPushButton::clicked, this, [this] { answerWith(1, false); });
    // Answering no goes through done rather than reject, so an override of reject that marks a
    // cancel is not reached: in the yes/no/cancel dialog "&Ne" stays a plain no.
    connect(BtNe, &QPushButton::clicked, this, [this] { answerWith(0, false); });

    m_rollTimer->setInterval(kRollDownStepMs);
    connect(m_rollTimer, &QTimer::timeout, this, &QuestionDialog::rollDownStep);
}

QList<int> QuestionDialog::rollDownHeights() {
    QList<int> heights;
    int height = 0;
    // The loop stops at the first multiple of 10 not below kClientHeight; appending kClientHeight
    // last makes the window end at its exact height, not at 100.
    do {
        height += 10;
        heights << height;
    } while (height < kClientHeight);
    heights << kClientHeight;
    return heights;
}

void QuestionDialog::setQuestion(const QString& question) {
    text->setText(question);
    widthtxt->setText(question);
    widthtxt->adjustSize();
}

int QuestionDialog::pictureIndex(int number) {
    if (number < 0)
        return -1;
    // Negative numbers hide every picture; numbers above 3 fall back to Image0, so 7 shows the
    // same picture as 0.
    return number > 3 ? 0 : number;
}

void QuestionDialog::setPicture(int number) {
    const int shown = pictureIndex(number);
    QLabel* const pictures[] = {Image0, Image1, Image2, Image3};
    for (int i = 0; i < 4; ++i)
        pictures[i]->setVisible(i == shown);
}

int QuestionDialog::questionWidth() const {
    return widthtxt->sizeHint().width();
}

QuestionGeometry QuestionDialog::geometry() const {
    return geometryFor(questionWidth());
}

int QuestionDialog::designLeft() const {
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    // Without any screen, a 1024 by 768 area is assumed.
    const QRect area = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768);
    return area.left() + (area.width() - m_designOuterWidth) / 2;
}

void QuestionDialog::placeButtons(const QuestionGeometry& geometry) {
    BtAno->move(geometry.anoLeft, kButtonTop);
    BtNe->move(geometry.neLeft, kButtonTop);
}

void QuestionDialog::applySize() {
    const QuestionGeometry g = geometry();
    setFixedSize(g.clientWidth, kClientHeight);
    Panel->resize(g.panelWidth, kPanelHeight);
    text->setGeometry(0, 0, g.panelWidth, kPanelHeight);
    placeButtons(g);
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect area = shownOn ? shownOn->availableGeometry() : QRect(0, 0, 1024, 768);
    // Example on an area 1024 wide starting at 0, yes/no dialog, question 200 wide: designLeft is
    // (1024 - 200) / 2 = 412 and leftShift is 39. The window starts at 373, so its 278-pixel outer
    // width is centred at 512. Vertically the client height is centred.
    move(designLeft() - g.leftShift, area.top() + (area.height() - kClientHeight) / 2);
}

void QuestionDialog::answerWith(int answer, bool cancelled) {
    m_answer = answer;
    m_cancelled = cancelled;
    if (answer == 1)
        accept();
    else
        done(QDialog::Rejected);
}

void QuestionDialog::showEvent(QShowEvent* event) {
    // Sized before the base class shows the window, so it never appears at an earlier size; focus
    // goes to "&Ano", the default button.
    applySize();
    BtAno->setFocus();
    QDialog::showEvent(event);
}

bool QuestionDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        startRollDown();
    return QDialog::event(event);
}

void QuestionDialog::startRollDown() {
    m_pendingHeights = rollDownHeights();
    // The first step runs at once, so the window does not stay at full height for one timer
    // interval before shrinking to 10.
    rollDownStep();
    m_rollTimer->start();
}

void QuestionDialog::rollDownStep() {
    if (m_pendingHeights.isEmpty()) {
        m_rollTimer->stop();
        return;
    }
    setFixedHeight(m_pendingHeights.takeFirst());
    if (m_pendingHeights.isEmpty())
        m_rollTimer->stop();
}

// ---- Yes/no

TDotazFrm::TDotazFrm(QWidget* parent) : QuestionDialog(200, 192, parent) {
    setObjectName(QStringLiteral("DotazFrm"));
    // Places the buttons at their design positions before the first show; applySize moves them
    // again for the real question.
    placeButtons(geometryForWidth(kMinimumQuestionWidth));
}

QuestionGeometry TDotazFrm::geometryForWidth(int questionWidth) {
    const int tw = std::max(questionWidth, kMinimumQuestionWidth);
    QuestionGeometry g;
    g.outerWidth = tw + 78;
    g.clientWidth = g.outerWidth - (200 - 192);
    g.panelWidth = tw + 20;
    g.anoLeft = g.outerWidth / 2 - 80;
    g.neLeft = g.outerWidth / 2;
    // At the minimum width 122 this gives the design numbers: outer 200, client 192, panel 142,
    // "&Ano" at 20, "&Ne" at 100, shift 0. A 200-pixel question gives outer 278, client 270, panel
    // 220, buttons at 59 and 139, and shift 39, half the extra width.
    g.leftShift = (tw - 122) / 2;
    return g;
}

int TDotazFrm::ShowDotaz(const QString& caption, const QString& question, int picture) {
    TDotazFrm dialog;
    dialog.setQuestion(question);
    dialog.setWindowTitle(caption);
    dialog.setPicture(picture);
    dialog.exec();
    // Closed by its close box or Escape, the dialog leaves m_answer at its initial 0.
    return dialog.answer();
}
