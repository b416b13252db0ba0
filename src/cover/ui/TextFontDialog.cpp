/*
 * Edits a TextFont in a font dialog with Czech captions: family, style, size, effects, colour and
 * script. The constructor fills the controls from the font as it actually renders and only then
 * connects them. Every change rebuilds the sample through chosenFont. chosenFont starts from the
 * initial TextFont and overwrites only the parts whose control differs from its starting value, so
 * fields the dialog has no control for, and a face that renders as another family, come back
 * unchanged when OK is pressed without edits. chooseFont runs the dialog modally and returns
 * nothing on cancel.
 */
#include "cover/ui/TextFontDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One bound serves the size validator, typedSize and pointsOf.
constexpr int kLargestSize = 1000;
// These sizes are offered in the list. Any whole size from 1 to kLargestSize can still be typed.
constexpr std::array<int, 16> kOfferedSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

struct NamedColor {
    qint32 color;
    const char* name;
};
// The sixteen basic colours, as the stored values 0x00BBGGRR.
constexpr std::array<NamedColor, 16> kBasicColors{{
    {0x000000, "Černá"},
    {0x000080, "Kaštanová"},
    {0x008000, "Zelená"},
    {0x008080, "Olivová"},
    {0x800000, "Námořnická modrá"},
    {0x800080, "Nachová"},
    {0x808000, "Modrozelená"},
    {0x808080, "Šedá"},
    {0xC0C0C0, "Stříbrná"},
    {0x0000FF, "Červená"},
    {0x00FF00, "Limetková"},
    {0x00FFFF, "Žlutá"},
    {0xFF0000, "Modrá"},
    {0xFF00FF, "Fuchsiová"},
    {0xFFFF00, "Azurová"},
    {0xFFFFFF, "Bílá"},
}};

// Index order of the style list.
constexpr std::array<int, 4> kStyleOfRow{0, StyleItalic, StyleBold, StyleBold | StyleItalic};
// Names in the same row order as kStyleOfRow.
constexpr std::array<const char*, 4> kStyleNames{"Obyčejné", "Kurzíva", "Tučné", "Tučná kurzíva"};

// A role separate from the colour's UserRole data, used only to mark the "Jiná…" item.
constexpr int kOtherColorRole = Qt::UserRole + 1;

// The point size the font is drawn at: a pixel height wins over the size, as when it is drawn.
int pointsOf(const TextFont& font) {
    // A negative height is a pixel height and is used when it is above -2000. A zero or positive
    // height, or one at -2000 or below, falls back to `size`. Either result is clamped to 1 to
    // 1000.
    if (font.height < 0 && font.height > -kLargestSize * 2)
        return std::clamp(TextFont::sizeForHeight(font.height), 1, kLargestSize);
    return std::clamp(font.size, 1, kLargestSize);
}

QIcon swatch(qint32 color) {
    QPixmap pixmap(16, 12);
    pixmap.fill(toQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    // The border is drawn one pixel in from the right and bottom so it stays inside the 16 x 12
    // pixmap and a white swatch remains visible.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

QListWidget* makeList(QWidget* parent, const QString& name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

} // namespace

const QList<TextFontDialog::Script>& TextFontDialog::scripts() {
    // Windows character set numbers, as the project files keep them.
    static const QList<Script> list{
        {238, "Středoevropské"}, {0, "Západní"},     {204, "Cyrilice"},  {161, "Řecké"},
        {162, "Turecké"},        {186, "Pobaltské"}, {177, "Hebrejské"}, {178, "Arabské"},
        {163, "Vietnamské"},     {222, "Thajské"},   {2, "Symboly"},
    };
    // The list is built once. Its order is the order of the script box.
    return list;
}

QString TextFontDialog::renderedFamily(const TextFont& font) {
    // QFontInfo gives the family the system actually matched, which can differ from the face asked
    // for when that face is not installed.
    return QFontInfo(font.toQFont()).family();
}

TextFontDialog::TextFontDialog(const TextFont& initial, QWidget* parent)
    : QDialog(parent), m_initial(initial), m_initialFamily(renderedFamily(initial)),
      m_initialPoints(pointsOf(initial)), m_color(initial.color) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("Písmo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    familyEdit = new QLineEdit(this);
    familyEdit->setObjectName(QStringLiteral("familyEdit"));
    familyList = makeList(this, QStringLiteral("familyList"));
    // Private system families are left out of the list.
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            familyList->addItem(family);
    }

    styleList = makeList(this, QStringLiteral("styleList"));
    for (const char* name : kStyleNames)
        styleList->addItem(QString::fromUtf8(name));

    sizeEdit = new QLineEdit(this);
    sizeEdit->setObjectName(QStringLiteral("sizeEdit"));
    // The validator still allows empty or partly typed text; typedSize turns that into no size.
    sizeEdit->setValidator(new QIntValidator(1, kLargestSize, sizeEdit));
    sizeList = makeList(this, QStringLiteral("sizeList"));
    for (int size : kOfferedSizes)
        sizeList->addItem(QString::number(size));

    auto* effects = new QGroupBox(QStringLiteral("Efekty"), this);
    strikeOut = new QCheckBox(QStringLiteral("Př&eškrtnuté"), effects);
    strikeOut->setObjectName(QStringLiteral("strikeOut"));
    underline = new QCheckBox(QStringLiteral("Po&dtržené"), effects);
    underline->setObjectName(QStringLiteral("underline"));
    colorBox = new QComboBox(effects);
    colorBox->setObjectName(QStringLiteral("colorBox"));
    for (const NamedColor& entry : kBasicColors)
        colorBox->addItem(swatch(entry.color), QString::fromUtf8(entry.name), entry.color);
    colorBox->addItem(QStringLiteral("Jiná…"));
    // The extra role marks the last item as "Jiná…". selectColor relies on that item staying last.
    colorBox->setItemData(colorBox->count() - 1, true, kOtherColorRole);
    auto* colorLabel = new QLabel(QStringLiteral("&Barva:"), effects);
    colorLabel->setBuddy(colorBox);
    auto* effectsLayout = new QVBoxLayout(effects);
    effectsLayout->addWidget(strikeOut);
    effectsLayout->addWidget(underline);
    effectsLayout->addWidget(colorLabel);
    effectsLayout->addWidget(colorBox);
    effectsLayout->addStretch(1);

    auto* sampleBox = new QGroupBox(QStringLiteral("Ukázka"), this);
    sample = new QLabel(QStringLiteral("AaBbYyŽžČčŘř"), sampleBox);
    sample->setObjectName(QStringLiteral("sample"));
    sample->setAlignment(Qt::AlignCenter);
    // A large size must not stretch the dialog: the sample shows what fits.
    sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The minimum keeps the sample readable even though its size policy ignores its contents.
    sample->setMinimumSize(200, 60);
    scriptBox = new QComboBox(sampleBox);
    scriptBox->setObjectName(QStringLiteral("scriptBox"));
    for (const Script& script : scripts())
        scriptBox->addItem(QString::fromUtf8(script.name), script.charset);
    auto* scriptLabel = new QLabel(QStringLiteral("S&kript:"), sampleBox);
    scriptLabel->setBuddy(scriptBox);
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(sample, 1);
    sampleLayout->addWidget(scriptLabel);
    sampleLayout->addWidget(scriptBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));

    auto* familyLabel = new QLabel(QStringLiteral("&Písmo:"), this);
    familyLabel->setBuddy(familyEdit);
    auto* styleLabel = new QLabel(QStringLiteral("Řez pís&ma:"), this);
    styleLabel->setBuddy(styleList);
    auto* sizeLabel = new QLabel(QStringLiteral("&Velikost:"), this);
    sizeLabel->setBuddy(sizeEdit);

    auto* grid = new QGridLayout(this);
    grid->addWidget(familyLabel, 0, 0);
    grid->addWidget(styleLabel, 0, 1);
    grid->addWidget(sizeLabel, 0, 2);
    grid->addWidget(familyEdit, 1, 0);
    grid->addWidget(sizeEdit, 1, 2);
    grid->addWidget(familyList, 2, 0);
    grid->addWidget(styleList, 1, 1, 2, 1);
    grid->addWidget(sizeList, 2, 2);
    grid->addWidget(buttons, 0, 3, 3, 1, Qt::AlignTop);
    grid->addWidget(effects, 3, 0);
    grid->addWidget(sampleBox, 3, 1, 1, 3);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
    resize(520, 400);

    // The controls start on the font as it renders.
    selectFamily(m_initialFamily);
    // The row is the position of the bold and italic bits in kStyleOfRow. All four combinations
    // are in it, so bold with italic gives row 3.
    styleList->setCurrentRow(
        int(std::find(kStyleOfRow.begin(), kStyleOfRow.end(), initial.style & (StyleBold | StyleItalic)) -
            kStyleOfRow.begin()));
    sizeEdit->setText(QString::number(m_initialPoints));
    // setText does not emit textEdited, so sizeTyped is called directly. With 12 the list row "12"
    // is selected; with 13 the list has no current row.
    sizeTyped(sizeEdit->text());
    strikeOut->setChecked(initial.style & StyleStrikeOut);
    underline->setChecked(initial.style & StyleUnderline);
    // A colour that is not one of the basic colours gets its own "Vlastní" item.
    selectColor(initial.color);
    // A charset missing from the list is added as its own item. A negative one falls back to
    // kDefaultCharset, and if that is not in the list either, no item is current.
    int script = scriptBox->findData(initial.charset);
    if (script < 0 && initial.charset >= 0) {
        // A character set the list does not name is kept as it is.
        scriptBox->addItem(QStringLiteral("Znaková sada %1").arg(initial.charset), initial.charset);
        script = scriptBox->count() - 1;
    }
    scriptBox->setCurrentIndex(script >= 0 ? script : scriptBox->findData(kDefaultCharset));

    // Connecting only after the fill means filling ran no handler. The sample is built once at the
    // end.
    connect(familyEdit, &QLineEdit::textEdited, this, &TextFontDialog::familyTyped);
    // The list writes into the field only when the field lacks focus, so text being typed is not
    // overwritten as the list follows it.
    connect(familyList, &QListWidget::currentTextChanged, this, [this](const QString& family) {
        if (!familyEdit->hasFocus())
            familyEdit->setText(family);
        updateSample();
    });
    connect(styleList, &QListWidget::currentRowChanged, this, &TextFontDialog::updateSample);
    connect(sizeEdit, &QLineEdit::textEdited, this, &TextFontDialog::sizeTyped);
    // Empty text comes with no current row and leaves the typed size alone.
    connect(sizeList, &QListWidget::currentTextChanged, this, [this](const QString& size) {
        if (!size.isEmpty() && !sizeEdit->hasFocus())
            sizeEdit->setText(size);
        updateSample();
    });
    connect(strikeOut, &QCheckBox::toggled, this, &TextFontDialog::updateSample);
    connect(underline, &QCheckBox::toggled, this, &TextFontDialog::updateSample);
    // activated fires only on a user pick, so choosing "Jiná…" again reopens the colour dialog,
    // while selectColor's own changes do not.
    connect(colorBox, &QComboBox::activated, this, &TextFontDialog::colorActivated);
    connect(scriptBox, &QComboBox::currentIndexChanged, this, &TextFontDialog::updateSample);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    updateSample();
}

std::optional<TextFont> TextFontDialog::chooseFont(const TextFont& initial, QWidget* parent) {
    TextFontDialog dialog(initial, parent);
    // Cancel, or closing the window, gives std::nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenFont();
}

TextFont TextFontDialog::chosenFont() const {
    TextFont font = m_initial;
    // The family is compared case-insensitively with the initial rendered family. While they
    // match, the initial face is kept even if it renders as a different family.
    if (const QListWidgetItem* family = familyList->currentItem();
        family && family->text().compare(m_initialFamily, Qt::CaseInsensitive) != 0) {
        // "Nimbus Sans [urw]" names the foundry only to tell two families apart here; the
        // project keeps the face name.
        QString face = family->text();
        // foundry > 0 requires a name before " [", so a name such as "X [y]" becomes "X".
        if (const qsizetype foundry = face.lastIndexOf(QStringLiteral(" ["));
            foundry > 0 && face.endsWith(u']'))
            face.truncate(foundry);
        font.face = face;
    }
    const int flags = styleFlags();
    // Only the low four bits are compared and replaced. Any higher bits of the stored style are
    // kept.
    if (flags != (m_initial.style & 15))
        font.style = (m_initial.style & ~15) | flags;
    // A size is written only when the typed value is valid and differs from the starting one. The
    // height is then the negative pixel height at 96 dpi: 12 points gives -16, and 11 points gives
    // 14.67, rounded to -15.
    if (const std::optional<int> points = typedSize(); points && *points != m_initialPoints) {
        font.size = *points;
        font.height = -int(std::lround(*points * 96.0 / 72.0));
    }
    // The colour is always written, changed or not.
    font.color = m_color;
    // Without a current item the data is invalid and the initial charset stays.
    if (const QVariant charset = scriptBox->currentData(); charset.isValid())
        font.charset = charset.toInt();
    return font;
}

void TextFontDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a laid-out list can bring its chosen line to the middle.
    for (QListWidget* list : {familyList, sizeList}) {
        if (list->currentItem())
            list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
    }
}

void TextFontDialog::selectFamily(const QString& family) {
    // MatchFixedString matches the whole name without regard to case. If nothing matches, the
    // field shows the name as given and no list row is chosen.
    const QList<QListWidgetItem*> found = familyList->findItems(family, Qt::MatchFixedString);
    if (!found.isEmpty()) {
        familyList->setCurrentItem(found.first());
        familyList->scrollToItem(found.first(), QAbstractItemView::PositionAtCenter);
    }
    familyEdit->setText(found.isEmpty() ? family : found.first()->text());
}

void TextFontDialog::familyTyped(const QString& text) {
    // Typing moves to the first family that starts with the text.
    const QList<QListWidgetItem*> found = familyList->findItems(text, Qt::MatchStartsWith);
    // Empty text would match every item, so it leaves the list where it is.
    if (!found.isEmpty() && !text.isEmpty()) {
        familyList->setCurrentItem(found.first());
        familyList->scrollToItem(found.first());
    }
}

void TextFontDialog::sizeTyped(const QString& text) {
    const QList<QListWidgetItem*> found = sizeList->findItems(text, Qt::MatchExactly);
    // The blocker stops the list's currentTextChanged from writing back into the field while it is
    // typed, so updateSample is called directly instead.
    const QSignalBlocker quiet(sizeList);
    if (found.isEmpty()) {
        sizeList->clearSelection();
        // A size not in the list clears both the selection and the current row, so no row stays
        // highlighted for a different size.
        sizeList->setCurrentItem(nullptr);
    } else {
        sizeList->setCurrentItem(found.first());
        sizeList->scrollToItem(found.first());
    }
    updateSample();
}

void TextFontDialog::colorActivated(int index) {
    // "Jiná…" opens the colour dialog on the current colour. Cancelling it gives an invalid colour
    // and keeps m_color, and selectColor moves the box off "Jiná…" to that colour's item.
    if (colorBox->itemData(index, kOtherColorRole).toBool()) {
        const QColor chosen = QColorDialog::getColor(toQColor(m_color), this, QStringLiteral("Barva"));
        if (chosen.isValid())
            m_color = fromQColor(chosen);
        selectColor(m_color);
    } else {
        m_color = colorBox->itemData(index).value<qint32>();
    }
    updateSample();
}

void TextFontDialog::selectColor(qint32 color) {
    m_color = color;
    // The "Jiná…" item has no colour data, so findData never stops on it.
    int index = colorBox->findData(color);
    if (index < 0) {
        // A colour of its own stands before "Jiná…", replacing the one shown before.
        const int other = colorBox->count() - 1;
        // Beyond the 16 basic colours, a custom item exists only when "Jiná…" sits past index 16.
        // With 18 items, "Jiná…" is at 17, so index 16 is removed and the new custom item goes in
        // at 16.
        if (other > int(kBasicColors.size()))
            colorBox->removeItem(other - 1);
        index = colorBox->count() - 1;
        colorBox->insertItem(index, swatch(color), QStringLiteral("Vlastní"), color);
    }
    colorBox->setCurrentIndex(index);
}

int TextFontDialog::styleFlags() const {
    // With no current row (-1), the style falls back to row 0, plain.
    const int row = std::clamp(styleList->currentRow(), 0, int(kStyleOfRow.size()) - 1);
    return kStyleOfRow[size_t(row)] | (strikeOut->isChecked() ? StyleStrikeOut : 0) |
           (underline->isChecked() ? StyleUnderline : 0);
}

std::optional<int> TextFontDialog::typedSize() const {
    bool ok = false;
    const int points = sizeEdit->text().toInt(&ok);
    // Text that is not a whole number, or is outside 1 to 1000, gives no size, and chosenFont
    // keeps the initial size.
    if (!ok || points < 1 || points > kLargestSize)
        return std::nullopt;
    return points;
}

void TextFontDialog::updateSample() {
    // The sample is built from chosenFont, so it shows exactly the font that OK would return.
    const TextFont font = chosenFont();
    sample->setFont(font.toQFont());
    QPalette palette = sample->palette();
    // The text colour is set through the label palette's WindowText role.
    palette.setColor(QPalette::WindowText, toQColor(font.color));
    sample->setPalette(palette);
}
