/*
 * Builds, for each of the kTextRowCount cover texts, a row of child widgets on the design surface
 * at positions taken from fixed tables, and keeps them in step with a CoverSession. Single-line
 * rows get a QLineEdit whose typing goes into the session's edit field; memo rows get a button
 * that opens a FrmEdit through openTextEditor. Font, alignment and colour buttons forward to a
 * TextCommands owned by this object. Session signals flow back: documentChanged refreshes colour
 * faces and field fonts, and editFieldChanged rewrites field text. Open editors are tracked so
 * that a new one can be moved off them and so that all of them are deleted with this object.
 */
#include "cover/ui/EditingRows.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

#include "cover/ui/ColorButton.h"
#include "cover/ui/DesignSurface.h"
#include "cover/ui/FrmEdit.h"
#include "shell/CoverSession.h"

namespace {
// Where the controls of one row stand on the surface.
struct RowLayout {
    // Object name of the QLineEdit for single-line rows, or of the QToolButton for memo rows; the
    // fieldTop below is used for both.
    const char* field; // edit field, or editor button of a memo
    const char* fontButton;
    // For example, {7, 8, 9} names the buttons "SpeedButton7", "SpeedButton8" and "SpeedButton9".
    std::array<int, 3> alignmentButtons; // numbers of the SpeedButton names: left, centre, right
    const char* colorButton;
    int fieldTop;
    int fontTop;
    int alignmentTop;
    int colorTop;
};

// Indexed by row number, in the same order as kTextRows.
constexpr std::array<RowLayout, kTextRowCount> kLayout = {{
    {"MEht", "RxSpeedButton1", {1, 2, 3}, "ClBt1", 79, 76, 76, 103},
    {"MEhn", "RxSpeedButton2", {37, 38, 39}, "ClBt2", 163, 160, 160, 187},
    {"MEN", "RxSpeedButton3", {7, 8, 9}, "ClBt3", 224, 222, 221, 248},
    {"MEdn", "RxSpeedButton4", {10, 11, 12}, "ClBt4", 287, 284, 284, 311},
    {"MEit", "RxSpeedButton5", {13, 14, 15}, "ClBt5", 375, 372, 371, 398},
    {"MEdit", "RxSpeedButton6", {16, 17, 18}, "ClBt6", 451, 448, 448, 475},
    {"MEdt", "RxSpeedButton7", {19, 20, 21}, "ClBt7", 507, 504, 504, 531},
    {"BEht", "RxSpeedButton8", {22, 23, 24}, "clbt8", 618, 615, 615, 642},
    {"BENO", "RxSpeedButton9", {25, 26, 27}, "clbt9", 674, 671, 671, 698},
    {"BEo", "RxSpeedButton10", {28, 29, 30}, "clbt10", 713, 713, 713, 740},
    {"BEit", "RxSpeedButton11", {31, 32, 33}, "clbt11", 951, 951, 951, 978},
    {"BEDT", "RxSpeedButton12", {34, 35, 36}, "clbt12", 1024, 1020, 1020, 1047},
}};

// Columns of the front and the back rows.
struct Columns {
    int field;
    int fieldWidth;
    int font;
    std::array<int, 3> alignment;
};
constexpr Columns kFrontColumns{547, 186, 741, {770, 794, 818}};
constexpr Columns kBackColumns{657, 138, 796, {826, 850, 874}};
constexpr int kEditorButtonLeft = 656;
constexpr QSize kEditorButtonSize{137, 25};
constexpr int kFieldHeight = 21;
constexpr QSize kFontButtonSize{25, 25};
constexpr QSize kAlignmentButtonSize{24, 25};
constexpr QSize kColorButtonSize{72, 14};
// Rows 0 to 6 take kFrontColumns and rows 7 and later take kBackColumns.
constexpr int kFirstBackRow = 7;

constexpr std::array<Alignment, 3> kAlignments{Alignment::Left, Alignment::Center, Alignment::Right};

// The hint shows beside the pointer and in the main window's status bar.
void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// which is 0, 1 or 2 for left, centre and right; row 1 gets a different wording for the left
// button than the other rows.
QString alignmentHint(int row, int which) {
    switch (which) {
    case 0:
        return row == 1 ? QStringLiteral("Zarovnávat vlevo") : QStringLiteral("Zarovnávat doleva");
    case 1:
        return QStringLiteral("Zarovnávat na střed");
    default:
        return QStringLiteral("Zarovnávat vpravo");
    }
}

// Worked widths 12, 8, 12, 6: centred, the 8 gives x = 2 + (12 - 8) / 2 = 4; right-aligned, it
// gives x = 14 - 8 = 6, so every right edge ends at 14. Bars are 2 pixels high at y = 3, 6, 9 and
// 12.
void drawLines(QPainter& painter, Alignment alignment) {
    // Four lines of text, long and short in turn, set the way the button sets them.
    const std::array<int, 4> widths{12, 8, 12, 6};
    for (size_t i = 0; i < widths.size(); ++i) {
        int x = 2;
        if (alignment == Alignment::Center)
            x = 2 + (12 - widths[i]) / 2;
        else if (alignment == Alignment::Right)
            x = 14 - widths[i];
        painter.fillRect(QRect(x, 3 + int(i) * 3, widths[i], 2), Qt::black);
    }
}
} // namespace

QIcon textGlyph(TextGlyph glyph) {
    // A 16 by 16 transparent pixmap, so only the drawn strokes show on the button.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case TextGlyph::AlignLeft:
        drawLines(painter, Alignment::Left);
        break;
    case TextGlyph::AlignCenter:
        drawLines(painter, Alignment::Center);
        break;
    case TextGlyph::AlignRight:
        drawLines(painter, Alignment::Right);
        break;
    case TextGlyph::Editor: {
        // A sheet with a turned corner and lines of text.
        QPainterPath sheet;
        // Half-pixel coordinates put the one-pixel outline on pixel centres, so antialiasing keeps
        // it sharp.
        sheet.moveTo(2.5, 0.5);
        sheet.lineTo(10.5, 0.5);
        sheet.lineTo(13.5, 3.5);
        sheet.lineTo(13.5, 15.5);
        sheet.lineTo(2.5, 15.5);
        sheet.closeSubpath();
        painter.fillPath(sheet, Qt::white);
        painter.setPen(QColor(0, 0, 128));
        painter.drawPath(sheet);
        // Three text lines, at y = 5, 8 and 11.
        for (int y = 5; y <= 12; y += 3)
            painter.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
        break;
    }
    case TextGlyph::FontBigger:
    case TextGlyph::FontSmaller: {
        // Both glyphs draw a bold "A" and a horizontal stroke at the right; only the bigger one
        // adds the vertical stroke that makes a plus.
        const bool bigger = glyph == TextGlyph::FontBigger;
        QFont font(QStringLiteral("Arial"));
        font.setBold(true);
        font.setPixelSize(bigger ? 14 : 9);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, bigger ? 1 : 5, 11, 15), Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("A"));
        painter.setPen(QPen(QColor(0, 0, 128), 1.5));
        painter.drawLine(QPointF(11, 4), QPointF(15, 4));
        if (bigger)
            painter.drawLine(QPointF(13, 2), QPointF(13, 6));
        break;
    }
    case TextGlyph::Insert:
        // An arrow into a tray.
        painter.setPen(QPen(QColor(0, 0, 128), 2));
        painter.drawLine(QPointF(8, 1), QPointF(8, 9));
        painter.drawLine(QPointF(4.5, 6), QPointF(8, 9.5));
        painter.drawLine(QPointF(11.5, 6), QPointF(8, 9.5));
        painter.setPen(QPen(Qt::black, 1.5));
        painter.drawPolyline(QPolygonF{{1.5, 10}, {1.5, 14.5}, {14.5, 14.5}, {14.5, 10}});
        break;
    }
    return QIcon(pixmap);
}

EditingRows::EditingRows(DesignSurface& surface, CoverSession& session, QWidget* window)
    : QObject(&surface), m_session(session), m_sessionAlive(&session), m_window(window),
      m_commands(std::make_unique<TextCommands>(session)) {
    // The widgets must exist before the signals that fill them are connected and fired below.
    build(surface);
    connect(&session, &CoverSession::documentChanged, this, &EditingRows::refresh);
    connect(&session, &CoverSession::editFieldChanged, this, &EditingRows::showEditField);
    connect(&surface, &DesignSurface::memoLabelClicked, this, [this](const QString& label) {
        // Any label other than "BTo2" opens the info editor.
        openEditor(label == QLatin1String("BTo2") ? MemoTarget::Contents : MemoTarget::Info);
    });
    // Fields start with the session's current texts and colours, since the signals above only
    // report later changes.
    for (int i = 0; i < CoverSession::kEditFieldCount; ++i)
        showEditField(i, session.editField(i));
    refresh();
}

EditingRows::~EditingRows() {
    // Runs in the body, before m_commands is destroyed, so editors that work through the commands
    // never outlive them. Already closed editors are null here, and deleting null does nothing.
    for (const QPointer<FrmEdit>& editor : std::as_const(m_editors))
        delete editor.data();
}

void EditingRows::build(DesignSurface& surface) {
    const QFont captionFont =
        TextFont{QStringLiteral("Arial"), 9, -12, Colors::Navy, StyleBold | StyleItalic, 0}.toQFont();
    const QFont fontButtonFont =
        TextFont{QStringLiteral("Arial"), 10, -13, Colors::Black, StyleBold | StyleItalic, 0}.toQFont();
    const std::array<QIcon, 3> alignmentGlyphs{
        textGlyph(TextGlyph::AlignLeft), textGlyph(TextGlyph::AlignCenter), textGlyph(TextGlyph::AlignRight)};

    for (int row = 0; row < kTextRowCount; ++row) {
        const RowLayout& layout = kLayout[size_t(row)];
        const Columns& columns = row < kFirstBackRow ? kFrontColumns : kBackColumns;
        // A negative editField marks a memo row, which gets an editor button instead of a field.
        const int fieldIndex = kTextRows[size_t(row)].editField;
        Row& controls = m_rows[size_t(row)];

        if (fieldIndex >= 0) {
            auto* field = new QLineEdit(&surface);
            field->setObjectName(QLatin1String(layout.field));
            field->setGeometry(columns.field, layout.fieldTop, columns.fieldWidth, kFieldHeight);
            setHint(field, QStringLiteral("Editační pole textu"));
            // The filter ends the typing step on focus loss and hands undo and redo keys to the
            // window.
            field->installEventFilter(this);
            // textEdited fires only on user typing, not on setText, so showEditField writing the
            // session's text does not feed back into the session.
            connect(field, &QLineEdit::textEdited, this, [this, fieldIndex](const QString& text) {
                m_session.setEditFieldText(fieldIndex, text);
            });
            controls.field = field;
        } else {
            const bool contents = row == kContentsRow;
            auto* button = new QToolButton(&surface);
            button->setObjectName(QLatin1String(layout.field));
            button->setGeometry(QRect(QPoint(kEditorButtonLeft, layout.fieldTop), kEditorButtonSize));
            button->setText(contents ? QStringLiteral(" Obsah") : QStringLiteral(" Info text"));
            setHint(button, contents ? QStringLiteral("Editace pole obsahu")
                                     : QStringLiteral("Editace pole informací"));
            button->setIcon(textGlyph(TextGlyph::Editor));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setFont(captionFont);
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, toQColor(Colors::Navy));
            button->setPalette(palette);
            const MemoTarget target = contents ? MemoTarget::Contents : MemoTarget::Info;
            connect(button, &QToolButton::clicked, this, [this, target] { openEditor(target); });
            controls.editor = button;
        }

        auto* font = new QToolButton(&surface);
        font->setObjectName(QLatin1String(layout.fontButton));
        font->setGeometry(QRect(QPoint(columns.font, layout.fontTop), kFontButtonSize));
        font->setText(QStringLiteral("T"));
        font->setFont(fontButtonFont);
        setHint(font, QStringLiteral("Nastavení písma"));
        connect(font, &QToolButton::clicked, this, [this, row] { m_commands->chooseFont(row); });
        controls.font = font;

        for (int which = 0; which < 3; ++which) {
            auto* button = new QToolButton(&surface);
            // For example, row 2 with {7, 8, 9} gives "SpeedButton7", "SpeedButton8" and
            // "SpeedButton9".
            button->setObjectName(
                QStringLiteral("SpeedButton%1").arg(layout.alignmentButtons[size_t(which)]));
            button->setGeometry(
                QRect(QPoint(columns.alignment[size_t(which)], layout.alignmentTop), kAlignmentButtonSize));
            button->setIcon(alignmentGlyphs[size_t(which)]);
            setHint(button, alignmentHint(row, which));
            const Alignment alignment = kAlignments[size_t(which)];
            connect(button, &QToolButton::clicked, this,
                    [this, row, alignment] { m_commands->setAlignment(row, alignment); });
            controls.alignment[size_t(which)] = button;
        }

        auto* color = new ColorButton(&surface);
        color->setObjectName(QLatin1String(layout.colorButton));
        // Placed under the left alignment button: for row 0 that is x 770, y 103, 72 by 14.
        color->setGeometry(QRect(QPoint(columns.alignment[0], layout.colorTop), kColorButtonSize));
        setHint(color, QStringLiteral("Rozšířené nastavení barvy textu"));
        connect(color, &ColorButton::clicked, this, [this, row] { m_commands->chooseColor(row); });
        controls.color = color;
    }
}

QToolButton* EditingRows::alignmentButton(int row, Alignment alignment) const {
    // Maps the alignment to its slot through kAlignments; nullptr only for an alignment not among
    // the three.
    for (size_t which = 0; which < kAlignments.size(); ++which) {
        if (kAlignments[which] == alignment)
            return m_rows[size_t(row)].alignment[which];
    }
    return nullptr;
}

void EditingRows::refresh() {
    for (int row = 0; row < kTextRowCount; ++row) {
        const Row& controls = m_rows[size_t(row)];
        controls.color->setFaceColor(m_commands->rowColor(row));
        if (controls.field) {
            // The field types in the element's face at the size of the surface.
            const QString family = m_commands->rowElement(row).font.toQFont().family();
            if (controls.field->font().family() != family) {
                QFont font = controls.field->font();
                font.setFamily(family);
                controls.field->setFont(font);
            }
        }
    }
}

void EditingRows::showEditField(int index, const QString& text) {
    // Every row bound to this edit-field index is updated; the loop does not stop at the first
    // match.
    for (int row = 0; row < kTextRowCount; ++row) {
        QLineEdit* field = m_rows[size_t(row)].field;
        // Only a text that differs is put in, so the cursor stays where the user types.
        if (!field || kTextRows[size_t(row)].editField != index)
            continue;
        if (field->text() != text)
            field->setText(text);
        // A text longer than a field can hold would be cut by the first keystroke; such a text
        // is shown, not edited, in its field.
        field->setReadOnly(text.size() > field->maxLength());
    }
}

bool EditingRows::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Leaving a field ends its typing step (a window going away takes the focus last).
        if (m_sessionAlive)
            m_session.endMergedStep();
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Undo and redo belong to the whole cover, not to the field's own history; the main
        // window's commands take the keys.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Ignoring the override while the filter swallows the event keeps the line edit's own
            // undo off the keys and leaves them to the shortcut system.
            event->ignore();
            return true;
        }
    }
    // All other events, FocusOut included, continue to the field unchanged.
    return QObject::eventFilter(watched, event);
}

FrmEdit* EditingRows::openEditor(MemoTarget target) {
    // A closed editor, deleted on close, leaves a null QPointer, so this drops entries for editors
    // that are gone.
    m_editors.removeAll(nullptr);
    // The callback runs before the editor is shown or exec'd, so placement and tracking happen
    // before it first appears. For contents, exec blocks and nullptr comes back.
    return openTextEditor(*m_commands, target, m_window, [this](FrmEdit* editor) {
        placeApart(editor);
        m_editors.append(editor);
        emit editorOpened(editor);
    });
}

void EditingRows::placeApart(FrmEdit* editor) const {
    // Every editor opens where the last one was left; one over another would hide it whole.
    const auto taken = [this, editor](QPoint place) {
        return std::any_of(m_editors.begin(), m_editors.end(), [&](const QPointer<FrmEdit>& open) {
            return open && open != editor && open->isVisible() &&
                   (open->pos() - place).manhattanLength() < kEditorOffset;
        });
    };
    const QScreen* screen = editor->screen();
    // Without a screen the area is invalid, and the wrap to the top left below is skipped.
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QPoint place = editor->pos();
    if (!taken(place))
        return;
    // Each try steps 28 right and 28 down: (110,105) becomes (138,133), 71 from (100,100), which
    // is free. After 64 tries the last place is used even if still taken.
    for (int tries = 0; tries < 64 && taken(place); ++tries) {
        place += QPoint(kEditorOffset, kEditorOffset);
        // Back to the top left of the screen rather than off its edge.
        if (area.isValid() && !area.contains(QRect(place, editor->size())))
            place = area.topLeft();
    }
    editor->move(place);
}

EditingRows* installEditingRows(DesignSurface& surface, CoverSession& session, QWidget* window) {
    // No owner is needed for the result; the surface deletes it as its QObject parent.
    return new EditingRows(surface, session, window);
}
