/*
 * Builds the spine title window, a tool window whose controls edit the title line, the picture or
 * gradient under it and the logo through a SpineDesigner made on the session, plus a strip preview
 * of the gradient. build creates every control at a fixed place, connectControls sends each user
 * edit to the designer, and refresh reads the designer's title and logo back into the controls.
 * refresh runs on each show and on each documentChanged while the window is visible. The window's
 * geometry is read from user settings on its first show and written on each hide, and on
 * destruction while it is still visible.
 */
#include "cover/ui/FrmNzvCD.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "cover/Colors.h"
#include "cover/ui/ColorButton.h"
#include "cover/ui/EditingRows.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"

namespace {
// Taken from SpineDesigner, it sets how many strips the gradient preview is painted in.
constexpr int kPreviewSteps = SpineDesigner::kPreviewSteps;

// A fresh QSettings each call; the geometry is kept under kPlacementGroup, key "Geometry", both
// for reading and writing.
QSettings placementStore() {
    return UserSettings::store();
}

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// Names and places a widget in one step and returns it with its own type, so the caller can keep
// setting it up.
template <class Widget> Widget* named(Widget* widget, const char* name, const QRect& geometry) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                    const QRect& geometry) {
    auto* b = named(new QPushButton(caption, parent), name, geometry);
    setHint(b, hint);
    return b;
}

// Linear step between two channel values: k = 0 gives begin and k = kPreviewSteps - 1 gives end,
// so kPreviewSteps must be at least two. With 8 steps, 0 to 255 at k = 3 gives 765 / 7 = 109, and
// 255 to 0 gives 255 - 109 = 146, since division truncates toward zero.
int channel(int begin, int end, int k) {
    return begin + (end - begin) * k / (kPreviewSteps - 1);
}
} // namespace

// ---- Gradient preview

GradientPreview::GradientPreview(QWidget* parent) : QWidget(parent) {}

// An unchanged pair skips update(), so a refresh that leaves the colours alone does not repaint.
void GradientPreview::setColors(qint32 begin, qint32 end) {
    if (begin == m_begin && end == m_end)
        return;
    m_begin = begin;
    m_end = end;
    update();
}

// Strips run top to bottom from the first colour to the last. Edges come from k * h / steps, so no
// gaps are left and the last strip ends at the bottom: h = 57 in 4 strips gives edges 0, 14, 28,
// 42, 57.
void GradientPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor begin = toQColor(m_begin);
    const QColor end = toQColor(m_end);
    const int h = height();
    for (int k = 0; k < kPreviewSteps; ++k) {
        const int top = k * h / kPreviewSteps;
        const int bottom = (k + 1) * h / kPreviewSteps;
        painter.fillRect(QRect(0, top, width(), bottom - top),
                         QColor(channel(begin.red(), end.red(), k), channel(begin.green(), end.green(), k),
                                channel(begin.blue(), end.blue(), k)));
    }
}

// ---- Window

TFrmNzvCD::TFrmNzvCD(CoverSession& session, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::MSWindowsFixedSizeDialogHint),
      m_designer(session) {
    setObjectName(QStringLiteral("FrmNzvCD"));
    setWindowTitle(QStringLiteral("Název CD"));
    setHint(this, QStringLiteral("Boční název CD"));
    setFixedSize(kClientSize);
    // build must come first: connectControls connects to the widgets it creates.
    build();
    connectControls();
    // A hidden window is not refreshed here; showEvent refreshes it when it appears.
    connect(&session, &CoverSession::documentChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    connect(&m_designer, &SpineDesigner::pictureStatusChanged, txtimg, &QLabel::setText);
}

TFrmNzvCD::~TFrmNzvCD() {
    // The program may end with the window open; its place is kept all the same.
    if (isVisible())
        savePlacement();
}

void TFrmNzvCD::build() {
    // The title.
    Label2 = named(new QLabel(QStringLiteral("Text:"), this), "Label2", QRect(10, 12, 40, 17));
    setHint(Label2, QStringLiteral("Informace"));
    Edt = named(new QLineEdit(this), "Edt", QRect(56, 10, 389, 21));
    QFont editFont(QStringLiteral("Arial"));
    editFont.setPixelSize(11);
    Edt->setFont(editFont);
    setHint(Edt, QStringLiteral("Vložte text"));
    // Preview of the title; refresh replaces this font and the text colour with the spine's.
    txt = named(new QLabel(QStringLiteral("Název CD"), this), "txt", QRect(10, 38, 435, 30));
    txt->setAlignment(Qt::AlignCenter);
    setHint(txt, QStringLiteral("Náhled"));
    QFont previewFont(QStringLiteral("Arial"));
    previewFont.setPixelSize(16);
    previewFont.setBold(true);
    txt->setFont(previewFont);
    RxSpeedButton1 = button(this, "RxSpeedButton1", QStringLiteral(" Písmo"),
                            QStringLiteral("Nastavení písma"), QRect(10, 76, 90, 25));
    ClBt1 = named(new ColorButton(this), "ClBt1", QRect(108, 82, 72, 14));
    setHint(ClBt1, QStringLiteral("Nastaví barvu textu"));
    // Each entry fills its member through the pointer in the loop below, at x = 371, 396 and 421,
    // 25 pixels apart.
    const std::array<std::tuple<QToolButton**, const char*, TextGlyph, const char*>, 3> placements{{
        {&Vlevo, "Vlevo", TextGlyph::AlignLeft, "Zarovnávat vlevo"},
        {&Center, "Center", TextGlyph::AlignCenter, "Zarovnávat na střed"},
        {&Vpravo, "Vpravo", TextGlyph::AlignRight, "Zarovnávat vpravo"},
    }};
    // One of the three is down: the placement the strips show.
    auto* placementGroup = new QButtonGroup(this);
    // Exclusive, so refresh only has to check the button it wants; the group unchecks the other
    // two.
    placementGroup->setExclusive(true);
    int left = 371;
    for (const auto& [slot, name, glyph, hint] : placements) {
        *slot = named(new QToolButton(this), name, QRect(left, 76, 25, 25));
        (*slot)->setIcon(textGlyph(glyph));
        (*slot)->setAutoRaise(true);
        (*slot)->setCheckable(true);
        placementGroup->addButton(*slot);
        setHint(*slot, QString::fromUtf8(hint));
        left += 25;
    }

    // The picture or the gradient under the title.
    txtimg = named(new QLabel(QStringLiteral("(none)"), this), "txtimg", QRect(10, 114, 435, 17));
    txtimg->setAlignment(Qt::AlignCenter);
    setHint(txtimg, QStringLiteral("Informace"));
    Obr = named(new QCheckBox(QStringLiteral("Zobrazovat obrázek"), this), "Obr", QRect(10, 138, 170, 19));
    setHint(Obr, QStringLiteral("Zobrazit obrázek"));
    Roz = named(new QRadioButton(QStringLiteral("Roztáhnout"), this), "Roz", QRect(26, 160, 150, 19));
    setHint(Roz, QStringLiteral("Roztáhnout obrázek"));
    // A starting state only; refresh checks whichever of Roz and Vdl the spine asks for.
    Roz->setChecked(true);
    Vdl = named(new QRadioButton(QStringLiteral("Vedle sebe"), this), "Vdl", QRect(26, 180, 150, 19));
    setHint(Vdl, QStringLiteral("Obrázek zobrazit vedle sebe"));
    RxSpeedButton5 = button(this, "RxSpeedButton5", QStringLiteral(" Otevřít"),
                            QStringLiteral("Otevřít obrázek"), QRect(10, 206, 110, 25));
    RxSpeedButton2 = button(this, "RxSpeedButton2", QStringLiteral(" První barva"),
                            QStringLiteral("Nastaví první barvu"), QRect(250, 138, 120, 25));
    RxSpeedButton3 = button(this, "RxSpeedButton3", QStringLiteral(" Poslední barva"),
                            QStringLiteral("Nastaví poslední barvu"), QRect(250, 168, 120, 25));
    Prw = named(new GradientPreview(this), "Prw", QRect(395, 138, 17, 57));
    setHint(Prw, QStringLiteral("Náhled"));

    // The logo.
    Label1 = named(new QLabel(QStringLiteral("Text loga:"), this), "Label1", QRect(10, 254, 70, 17));
    EdLg = named(new QLineEdit(this), "EdLg", QRect(86, 252, 359, 21));
    Logo = named(new QCheckBox(QStringLiteral("Zobrazovat logo"), this), "Logo", QRect(10, 282, 170, 19));
    setHint(Logo, QStringLiteral("Zobrazit logo"));
    BtnFntLoga = button(this, "BtnFntLoga", QStringLiteral(" Písmo"), QStringLiteral("Nastavení písma"),
                        QRect(10, 308, 90, 25));
    ClBt2 = named(new ColorButton(this), "ClBt2", QRect(108, 314, 72, 14));
    setHint(ClBt2, QStringLiteral("Nastaví barvu textu"));
    RxSpeedButton6 = button(this, "RxSpeedButton6", QStringLiteral(" První barva"),
                            QStringLiteral("Nastaví první barvu"), QRect(250, 282, 120, 25));
    RxSpeedButton7 = button(this, "RxSpeedButton7", QStringLiteral(" Poslední barva"),
                            QStringLiteral("Nastaví poslední barvu"), QRect(250, 312, 120, 25));
    Label3 = named(new QLabel(QStringLiteral("Šířka pruhu:"), this), "Label3", QRect(10, 346, 80, 17));
    SP = named(new QComboBox(this), "SP", QRect(96, 344, 60, 21));
    // The item index equals the separator height, from 0 to kLongestSeparator, padded to two
    // digits (5 shows as "05"); SPChange and refresh both rely on this.
    for (int height = 0; height <= SpineDesigner::kLongestSeparator; ++height)
        SP->addItem(QStringLiteral("%1").arg(height, 2, 10, QLatin1Char('0')));

    // Hides rather than closes, so hideEvent saves the placement and the window can be shown
    // again.
    Button1 = button(this, "Button1", QStringLiteral("&Ok"), QStringLiteral("Zavřit dialog"),
                     QRect(360, 370, 85, 27));
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
}

void TFrmNzvCD::connectControls() {
    SpineDesigner& d = m_designer;
    // textEdited fires only on user edits, not on setText, so refresh filling the field does not
    // come back here. The preview label follows at once, without waiting for a refresh.
    connect(Edt, &QLineEdit::textEdited, this, [this, &d](const QString& text) {
        d.EdtChange(text);
        txt->setText(text);
    });
    connect(RxSpeedButton1, &QPushButton::clicked, &d, &SpineDesigner::RxSpeedButton1Click);
    connect(ClBt1, &ColorButton::clicked, &d, &SpineDesigner::ClBt1Click);
    connect(Vlevo, &QToolButton::clicked, &d, [&d] { d.setPlacement(SpinePlacement::Left); });
    connect(Center, &QToolButton::clicked, &d, [&d] { d.setPlacement(SpinePlacement::Center); });
    connect(Vpravo, &QToolButton::clicked, &d, [&d] { d.setPlacement(SpinePlacement::Right); });
    connect(RxSpeedButton2, &QPushButton::clicked, &d, &SpineDesigner::RxSpeedButton2Click);
    connect(RxSpeedButton3, &QPushButton::clicked, &d, &SpineDesigner::RxSpeedButton3Click);
    // toggled also fires when code checks the box, which is why refresh blocks its signals.
    connect(Obr, &QCheckBox::toggled, &d, &SpineDesigner::setPictureShown);
    connect(Roz, &QRadioButton::clicked, &d, [&d] { d.setPictureStretched(true); });
    connect(Vdl, &QRadioButton::clicked, &d, [&d] { d.setPictureStretched(false); });
    connect(RxSpeedButton5, &QPushButton::clicked, &d, &SpineDesigner::RxSpeedButton5Click);
    connect(EdLg, &QLineEdit::textEdited, &d, &SpineDesigner::EdLgChange);
    connect(Logo, &QCheckBox::toggled, &d, &SpineDesigner::LogoClick);
    connect(BtnFntLoga, &QPushButton::clicked, &d, &SpineDesigner::BtnFntLogaClick);
    connect(ClBt2, &ColorButton::clicked, &d, &SpineDesigner::ClBt2Click);
    connect(RxSpeedButton6, &QPushButton::clicked, &d, &SpineDesigner::RxSpeedButton6Click);
    connect(RxSpeedButton7, &QPushButton::clicked, &d, &SpineDesigner::RxSpeedButton7Click);
    // The index passed on is the height, as the items are filled in order from zero.
    connect(SP, &QComboBox::currentIndexChanged, &d, &SpineDesigner::SPChange);
    connect(Button1, &QPushButton::clicked, this, &QWidget::hide);
}

// The listed controls stay blocked until return while the blockers live, so filling them does not
// send the values back to the designer as edits.
void TFrmNzvCD::refresh() {
    const SpineTitle& spine = m_designer.spine();
    const SpineLogo& logo = m_designer.logo();
    const QList<QWidget*> controls{Edt, Obr, Roz, Vdl, EdLg, Logo, SP, Vlevo, Center, Vpravo};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* control : controls)
        blockers.push_back(std::make_unique<QSignalBlocker>(control));

    // Compared first because setText moves the cursor to the end, which would disturb a user
    // typing here while the document changes.
    if (Edt->text() != spine.text)
        Edt->setText(spine.text);
    txt->setText(spine.text);
    QFont preview = spine.font.toQFont();
    txt->setFont(preview);
    QPalette palette = txt->palette();
    palette.setColor(QPalette::WindowText, toQColor(spine.font.color));
    txt->setPalette(palette);
    ClBt1->setFaceColor(spine.font.color);
    // Any placement other than Left or Right shows Center.
    QToolButton* placement = spine.placement == SpinePlacement::Left    ? Vlevo
                             : spine.placement == SpinePlacement::Right ? Vpravo
                                                                        : Center;
    placement->setChecked(true);
    Prw->setColors(spine.firstColor, spine.lastColor);
    Obr->setChecked(m_designer.pictureShown());
    (spine.stretchPicture ? Roz : Vdl)->setChecked(true);
    txtimg->setText(m_designer.pictureStatus());

    if (EdLg->text() != logo.text)
        EdLg->setText(logo.text);
    Logo->setChecked(logo.shown);
    ClBt2->setFaceColor(logo.font.color);
    // Clamped so that a height outside 0 to kLongestSeparator still selects the nearest item
    // instead of none.
    SP->setCurrentIndex(std::clamp(logo.IMGL.height, 0, SpineDesigner::kLongestSeparator));
}

void TFrmNzvCD::showDesigner() {
    show();
    raise();
    activateWindow();
}

void TFrmNzvCD::showEvent(QShowEvent* event) {
    // Only the first show restores geometry; later shows keep where the window was left. Without a
    // saved geometry, or if it fails to restore, the window is centred on its screen.
    if (!m_placed) {
        m_placed = true;
        QSettings store = placementStore();
        store.beginGroup(kPlacementGroup);
        const QByteArray placement = store.value(QStringLiteral("Geometry")).toByteArray();
        if (placement.isEmpty() || !restoreGeometry(placement)) {
            if (const QScreen* shown = screen())
                move(shown->availableGeometry().center() - rect().center());
        }
    }
    // refresh follows FormShow so it reads the designer's state as FormShow leaves it.
    m_designer.FormShow();
    refresh();
    QWidget::showEvent(event);
}

void TFrmNzvCD::hideEvent(QHideEvent* event) {
    // Saved at every hide, including the Ok button, so the next start of the program opens the
    // window in the same place.
    savePlacement();
    QWidget::hideEvent(event);
}

// Writes to the same group and key that showEvent reads.
void TFrmNzvCD::savePlacement() const {
    QSettings store = placementStore();
    store.beginGroup(kPlacementGroup);
    store.setValue(QStringLiteral("Geometry"), saveGeometry());
}
