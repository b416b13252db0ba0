/*
 * Builds the disc label window and sends its edits through the shared cover session. Each
 * control's handler changes the session document with CoverSession::edit. The session's
 * documentChanged signal then calls refresh, which copies the texts and colours back into the
 * controls and points the panel at the label again. While refresh writes the edit fields,
 * m_refreshing stops their textChanged handler from making a new edit. The selected text index is
 * kept in m_selected, set by a click on a text and cleared by a click elsewhere. It survives
 * refreshes, so the selection handle follows that text's rectangle after each edit.
 */
#include "cdlabel/ui/FrmCD.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/UserDialogs.h"
#include "cdlabel/ui/DiscLabelPanel.h"
#include "cover/DiscLabelItems.h"
#include "cover/ui/ColorButton.h"
#include "cover/ui/EditingRows.h"
#include "cover/ui/SelectionHandle.h"
#include "shell/CoverSession.h"

namespace {
const QString kCaption = QStringLiteral("Tisk nálepky pro CD");
const QString kOpenTitle = QStringLiteral("Otevřít nálepku CD...");
// A description and its pattern list alternate, separated by '|'.
const QString kOpenFilter = QStringLiteral("Vše (*.jpeg;*.jpg;*.bmp)|*.jpeg;*.jpg;*.bmp|JPEG Image File "
                                           "(*.jpg;*.jpeg)|*.jpg;*.jpeg|Bitmapy (*.bmp)|*.bmp|Všechny "
                                           "soubory (*.*)|*.*");
// The same width sets the tool panel and the window's starting width.
constexpr int kToolPanelWidth = 162;

// Where each text's editing row lies on the label panel: tops of the alignment buttons, the
// colour button, the font button and the edit field.
struct RowPlace {
    int alignment, color, font, edit;
};
// Tops in panel pixels; entry i places the row of text i.
constexpr std::array<RowPlace, FrmCD::kTextCount> kRowPlaces{{
    {83, 94, 110, 112},
    {139, 150, 166, 168},
    {195, 206, 222, 224},
    {418, 429, 446, 448},
}};
// Left to right order of the alignment buttons: button a in a row sets kAlignments[a].
constexpr std::array<Alignment, 3> kAlignments{Alignment::Left, Alignment::Center, Alignment::Right};

// For example, numbered("etxt", 2) gives "etxt2".
QString numbered(const char* prefix, int number) {
    return QString::fromLatin1(prefix) + QString::number(number);
}

// When text is given it shows beside the icon; otherwise the button shows the icon only.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& hint, const QIcon& icon,
                        const QString& text = {}) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setAutoRaise(true);
    if (!text.isEmpty()) {
        button->setText(text);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& text, const QString& hint) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    return button;
}

// Created without a parent; the layout it is added to adopts it.
QGroupBox* group(const char* name, const QString& title, const QString& hint) {
    auto* box = new QGroupBox(title);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    return box;
}
} // namespace

FrmCD::FrmCD(CoverSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_panel(new DiscLabelPanel) {
    setObjectName(QStringLiteral("FrmCD"));
    setWindowTitle(kCaption);
    setWindowIcon(QIcon::fromTheme(QStringLiteral("media-optical")));

    auto* toolBar = new QToolBar(this);
    toolBar->setToolTip(QStringLiteral("Panel Nástrojů"));
    QStyle* look = style();
    auto* close = toolButton(toolBar, QStringLiteral("SpeedButton1"), QStringLiteral("Zavřit"),
                             look->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Zavřít"));
    auto* closeItem = toolButton(toolBar, QStringLiteral("SpeedItem1"), QStringLiteral("Zavřít"),
                                 look->standardIcon(QStyle::SP_TitleBarCloseButton));
    auto* open = toolButton(toolBar, QStringLiteral("SpeedItem4"), QStringLiteral("Otevřít obrázek"),
                            look->standardIcon(QStyle::SP_DialogOpenButton));
    auto* clear = toolButton(toolBar, QStringLiteral("SpeedItem2"), QStringLiteral("Vymazat texty"),
                             look->standardIcon(QStyle::SP_TrashIcon));
    auto* print = toolButton(
        toolBar, QStringLiteral("SpeedItem3"), QStringLiteral("Tisk"),
        QIcon::fromTheme(QStringLiteral("document-print"), look->standardIcon(QStyle::SP_FileIcon)));
    // Both close buttons call the same handler, which only hides the window.
    for (QToolButton* button : {close, closeItem, open, clear, print})
        toolBar->addWidget(button);
    connect(close, &QToolButton::clicked, this, &FrmCD::SpeedItem1Click);
    connect(closeItem, &QToolButton::clicked, this, &FrmCD::SpeedItem1Click);
    connect(open, &QToolButton::clicked, this, &FrmCD::SpeedItem4Click);
    connect(clear, &QToolButton::clicked, this, &FrmCD::SpeedItem2Click);
    connect(print, &QToolButton::clicked, this, &FrmCD::SpeedItem3Click);

    auto* scroll = new QScrollArea;
    scroll->setToolTip(QStringLiteral("V této oblasti lze posouvat kolečkem myši"));
    scroll->setBackgroundRole(QPalette::Dark);
    // The panel was created without a parent, and the scroll area now owns it.
    scroll->setWidget(m_panel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(makeToolPanel());
    body->addWidget(scroll, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);

    // A child of the panel at fixed coordinates, so it scrolls with the label.
    auto* note = new QLabel(QStringLiteral("Papír CD02: průměr 118 mm, otvor 44 mm"), m_panel);
    note->setObjectName(QStringLiteral("Label6"));
    note->setStyleSheet(QStringLiteral("color: grey"));
    note->move(264, 29);
    // The rows are children of the panel, so m_panel must already exist here.
    makeEditingRows();

    connect(m_panel, &DiscLabelPanel::textClicked, this, &FrmCD::textClick);
    connect(m_panel, &DiscLabelPanel::panelClicked, this, &FrmCD::Panel1Click);
    connect(m_panel, &DiscLabelPanel::textPlaced, this, &FrmCD::placeSelectedText);
    // A change from this window or from anywhere else in the session refreshes the controls.
    connect(&m_session, &CoverSession::documentChanged, this, &FrmCD::refresh);
    // Fills the controls from the current document before any change arrives.
    refresh();
    // Where no window manager maximises it, the whole label still shows.
    resize(kToolPanelWidth + DiscLabelItems::kPanelSize.width() + 24,
           DiscLabelItems::kPanelSize.height() + 64);
}

QWidget* FrmCD::makeToolPanel() {
    auto* panel = new QWidget;
    panel->setFixedWidth(kToolPanelWidth);
    auto* layout = new QVBoxLayout(panel);

    const QString stepHint = QStringLiteral("Posunout o...");
    auto* moveBox = group("Label2", QStringLiteral(" Posuv obrázku "), QStringLiteral("Informační text"));
    auto* moveLayout = new QVBoxLayout(moveBox);
    // The move pad calls EnhRombButtons1Click with the arrow that was pressed.
    moveLayout->addWidget(makeArrowPad(QStringLiteral("EnhRombButtons1"), QStringLiteral("Posuv obrázku"),
                                       m_movePad, &FrmCD::EnhRombButtons1Click),
                          0, Qt::AlignHCenter);
    auto* moveStep = new QLabel(QStringLiteral(" Posunout o "));
    moveStep->setObjectName(QStringLiteral("Label4"));
    moveStep->setToolTip(stepHint);
    moveLayout->addWidget(moveStep);
    auto* moveSteps = new QHBoxLayout;
    m_P1 = option(moveBox, "P1", QStringLiteral("1"), stepHint);
    m_P10 = option(moveBox, "P10", QStringLiteral("10"), stepHint);
    // One-pixel steps are preselected. Radio buttons with the same parent exclude one another, so
    // P10 starts unchecked.
    m_P1->setChecked(true);
    moveSteps->addWidget(m_P1);
    moveSteps->addWidget(m_P10);
    moveLayout->addLayout(moveSteps);
    layout->addWidget(moveBox);

    const QString stretchHint = QStringLiteral("Roztáhnout o...");
    auto* stretchBox =
        group("Label3", QStringLiteral(" Roztažení obrázku "), QStringLiteral("Informační text"));
    auto* stretchLayout = new QVBoxLayout(stretchBox);
    stretchLayout->addWidget(makeArrowPad(QStringLiteral("EnhRombButtons2"),
                                          QStringLiteral("Roztažení obrázku"), m_stretchPad,
                                          &FrmCD::EnhRombButtons2Click),
                             0, Qt::AlignHCenter);
    auto* stepBox = group("GroupBox1", QStringLiteral(" Roztáhnout o "), stretchHint);
    auto* stepLayout = new QHBoxLayout(stepBox);
    m_R1 = option(stepBox, "R1", QStringLiteral("1"), stretchHint);
    m_R10 = option(stepBox, "R10", QStringLiteral("10"), stretchHint);
    m_R1->setChecked(true);
    stepLayout->addWidget(m_R1);
    stepLayout->addWidget(m_R10);
    stretchLayout->addWidget(stepBox);
    auto* signBox = group("GroupBox2", QStringLiteral(" Sčítat nebo odčítat "), QString());
    auto* signLayout = new QHBoxLayout(signBox);
    // The minus option has no text of its own; the bold "-" label beside it shows the sign.
    m_Minus = option(signBox, "Minus", QString(), QStringLiteral("Mínus"));
    auto* minusSign = new QLabel(QStringLiteral("-"));
    QFont bold = minusSign->font();
    bold.setBold(true);
    minusSign->setFont(bold);
    m_Plus = option(signBox, "Plus", QStringLiteral("+"), QStringLiteral("Plus"));
    // Plus checked means outwards in stretchPicture, and Minus means inwards.
    m_Plus->setChecked(true);
    signLayout->addWidget(m_Minus);
    signLayout->addWidget(minusSign);
    signLayout->addWidget(m_Plus);
    stretchLayout->addWidget(signBox);
    layout->addWidget(stretchBox);
    layout->addStretch(1);
    return panel;
}

// Lays the four arrow buttons round an empty centre of a 3 by 3 grid. Each button is stored in pad
// at its Arrow's index, and its click calls handler with that arrow.
QWidget* FrmCD::makeArrowPad(const QString& name, const QString& hint, std::array<QToolButton*, 4>& pad,
                             void (FrmCD::*handler)(Arrow)) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    widget->setToolTip(hint);
    auto* grid = new QGridLayout(widget);
    grid->setSpacing(0);
    struct Place {
        Arrow arrow;
        Qt::ArrowType type;
        const char* suffix;
        int row, column;
    };
    for (const Place& place :
         {Place{Arrow::Up, Qt::UpArrow, "Up", 0, 1}, Place{Arrow::Down, Qt::DownArrow, "Down", 2, 1},
          Place{Arrow::Left, Qt::LeftArrow, "Left", 1, 0},
          Place{Arrow::Right, Qt::RightArrow, "Right", 1, 2}}) {
        auto* button = new QToolButton(widget);
        button->setObjectName(name + QString::fromLatin1(place.suffix));
        button->setArrowType(place.type);
        button->setToolTip(hint);
        // Holding a button down repeats the click, and each repeat is a separate edit.
        button->setAutoRepeat(true);
        grid->addWidget(button, place.row, place.column);
        // The Arrow enum orders the slots: Up 0, Down 1, Left 2, Right 3.
        pad[size_t(place.arrow)] = button;
        const Arrow arrow = place.arrow;
        connect(button, &QToolButton::clicked, this, [this, handler, arrow] { (this->*handler)(arrow); });
    }
    return widget;
}

// For each text, places three alignment buttons, a colour button, a font button and an edit field
// on the panel. The tops come from kRowPlaces and the left positions and sizes are fixed.
void FrmCD::makeEditingRows() {
    const std::array<TextGlyph, 3> glyphs{TextGlyph::AlignLeft, TextGlyph::AlignCenter,
                                          TextGlyph::AlignRight};
    const std::array<QString, 3> hints{QStringLiteral("Zarovnávat doleva"),
                                       QStringLiteral("Zarovnávat do středu"),
                                       QStringLiteral("Zarovnávat vpravo")};
    QFont fontFace(QStringLiteral("Arial"));
    fontFace.setBold(true);
    fontFace.setItalic(true);
    for (int i = 0; i < kTextCount; ++i) {
        const RowPlace& place = kRowPlaces[size_t(i)];
        Row& row = m_rows[size_t(i)];
        for (int a = 0; a < 3; ++a) {
            auto* button = new QToolButton(m_panel);
            // Names continue from row to row: text 0 gets SpeedButton2 to 4, text 1 SpeedButton5
            // to 7, and so on.
            button->setObjectName(numbered("SpeedButton", 2 + 3 * i + a));
            button->setIcon(textGlyph(glyphs[size_t(a)]));
            button->setToolTip(hints[size_t(a)]);
            // Buttons sit side by side at x 4, 28 and 52.
            button->setGeometry(4 + 24 * a, place.alignment, 24, 25);
            row.alignments[size_t(a)] = button;
            connect(button, &QToolButton::clicked, this,
                    [this, i, a] { alignmentClick(i, kAlignments[size_t(a)]); });
        }
        row.color = new ColorButton(m_panel);
        row.color->setObjectName(numbered("ClBt", i + 1));
        row.color->setText(QStringLiteral("Barva textu"));
        row.color->setToolTip(QStringLiteral("Rozšířené nastavení barvy textu"));
        row.color->setGeometry(79, place.color, 73, 14);
        connect(row.color, &ColorButton::clicked, this, [this, i] { colorClick(i); });
        row.font = new QToolButton(m_panel);
        row.font->setObjectName(numbered("RxSpeedButton", i + 1));
        row.font->setText(QStringLiteral("T"));
        row.font->setFont(fontFace);
        row.font->setToolTip(QStringLiteral("Nastavení písma"));
        row.font->setGeometry(127, place.font, 25, 25);
        connect(row.font, &QToolButton::clicked, this, [this, i] { fontClick(i); });
        row.edit = new QLineEdit(m_panel);
        row.edit->setObjectName(numbered("etxt", i + 1));
        row.edit->setToolTip(QStringLiteral("Editace textu"));
        row.edit->setGeometry(4, place.edit, 121, 21);
        // textChanged also fires when refresh calls setText, and editFieldChanged filters those
        // calls out.
        connect(row.edit, &QLineEdit::textChanged, this,
                [this, i](const QString& value) { editFieldChanged(i, value); });
    }
}

// Returns nullptr for an alignment that is not in kAlignments.
QToolButton* FrmCD::alignmentButton(int text, Alignment alignment) const {
    for (size_t a = 0; a < kAlignments.size(); ++a) {
        if (kAlignments[a] == alignment)
            return m_rows[size_t(text)].alignments[a];
    }
    return nullptr;
}

void FrmCD::showEvent(QShowEvent* event) {
    refresh();
    QWidget::showEvent(event);
}

void FrmCD::SpeedItem1Click() {
    hide();
}

void FrmCD::SpeedItem2Click() {
    // The texts are cleared only when the question returns 1; any other answer leaves them as they
    // are.
    if (m_session.dialogs().ShowDotaz(QStringLiteral("Smazat text ?"),
                                      QStringLiteral("Smazat všechen text ?"), 2) != 1)
        return;
    m_session.edit([](CoverDocument& d) { DiscLabelEditing::clearTexts(d.disc); });
}

void FrmCD::SpeedItem3Click() {
    DiscLabelEditing::print(m_session.dialogs(), m_session.document().disc);
}

void FrmCD::SpeedItem4Click() {
    // The working directory is noted before the dialog and restored at the end of a successful
    // load.
    const QString noted = QDir::currentPath();
    UserDialogs::FileRequest request;
    request.title = kOpenTitle;
    request.filter = kOpenFilter;
    request.selectedFile = m_currentPicture;
    request.picturePreview = true;
    const QString path = m_session.dialogs().openFile(request);
    if (path.isEmpty())
        return;
    // The path is remembered before loading, so the next dialog starts at this file even when the
    // load fails.
    m_currentPicture = path;
    m_session.FNoSave();
    QString error;
    const Picture picture = Picture::load(path, &error);
    if (picture.isNull()) {
        m_session.dialogs().error(error);
        return;
    }
    // The picture and its source path change together in one edit.
    m_session.edit([&](CoverDocument& d) {
        d.disc.IMG1.picture = picture;
        d.imageSources[5] = path;
    });
    QDir::setCurrent(noted);
}

void FrmCD::EnhRombButtons1Click(Arrow arrow) {
    // P1 checked gives a one-pixel step; otherwise the step is ten pixels.
    const int step = m_P1->isChecked() ? DiscLabelEditing::kSmallStep : DiscLabelEditing::kLargeStep;
    m_session.edit([&](CoverDocument& d) { DiscLabelEditing::movePicture(d.disc.IMG1.rect, arrow, step); });
}

void FrmCD::EnhRombButtons2Click(Arrow arrow) {
    const int step = m_R1->isChecked() ? DiscLabelEditing::kSmallStep : DiscLabelEditing::kLargeStep;
    const bool outwards = m_Plus->isChecked();
    m_session.edit(
        [&](CoverDocument& d) { DiscLabelEditing::stretchPicture(d.disc.IMG1.rect, arrow, step, outwards); });
}

void FrmCD::textClick(int text) {
    m_selected = text;
    // The handle takes the rectangle the text has now; dragging it later arrives through
    // placeSelectedText.
    m_panel->handle().attach(m_session.document().disc.texts[size_t(text)].rect);
    // The move that may follow is covered by this.
    m_session.FNoSave();
}

void FrmCD::Panel1Click() {
    // -1 means no text is selected; refresh and placeSelectedText check for it.
    m_selected = -1;
    m_panel->handle().detach();
}

void FrmCD::fontClick(int text) {
    const std::optional<TextFont> chosen =
        m_session.dialogs().chooseFont(m_session.document().disc.texts[size_t(text)].font);
    // A cancelled font dialog leaves the text as it was; the colour dialog below works the same
    // way.
    if (!chosen)
        return;
    m_session.edit([&](CoverDocument& d) { d.disc.texts[size_t(text)].font = *chosen; });
}

void FrmCD::colorClick(int text) {
    const std::optional<qint32> chosen =
        m_session.dialogs().chooseColor(m_session.document().disc.texts[size_t(text)].font.color);
    if (!chosen)
        return;
    m_session.edit([&](CoverDocument& d) { d.disc.texts[size_t(text)].font.color = *chosen; });
}

void FrmCD::alignmentClick(int text, Alignment alignment) {
    m_session.edit([&](CoverDocument& d) { d.disc.texts[size_t(text)].alignment = alignment; });
}

void FrmCD::editFieldChanged(int text, const QString& value) {
    // Skips calls made by refresh and text the document already holds, so a refresh never makes an
    // edit of its own.
    if (m_refreshing || m_session.document().disc.texts[size_t(text)].text == value)
        return;
    // Typing in one field is one undo step.
    m_session.edit([&](CoverDocument& d) { d.disc.texts[size_t(text)].text = value; },
                   numbered("FrmCD.etxt", text + 1));
}

void FrmCD::placeSelectedText(const ElementRect& rect) {
    // With no selection there is no text to move, so the rectangle is dropped.
    if (m_selected < 0)
        return;
    const int text = m_selected;
    m_session.edit([&](CoverDocument& d) { d.disc.texts[size_t(text)].rect = rect; });
}

void FrmCD::refresh() {
    const DiscLabel& label = m_session.document().disc;
    // Stays true while the fields are written, so editFieldChanged ignores the textChanged signals
    // this causes.
    m_refreshing = true;
    for (int i = 0; i < kTextCount; ++i) {
        const TextElement& text = label.texts[size_t(i)];
        Row& row = m_rows[size_t(i)];
        // Only text that differs is set, so a field the user is typing in keeps its cursor, since
        // its text already matches the document.
        if (row.edit->text() != text.text)
            row.edit->setText(text.text);
        row.color->setFaceColor(text.font.color);
    }
    m_refreshing = false;
    // setLabel also repaints the panel with the edited label.
    m_panel->setLabel(&label);
    SelectionHandle& handle = m_panel->handle();
    // While the user drags the handle, it is not pulled back to the stored rectangle.
    if (m_selected >= 0 && !handle.isDragging())
        handle.attach(label.texts[size_t(m_selected)].rect);
}
