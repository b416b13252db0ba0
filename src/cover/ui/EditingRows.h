#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <array>
#include <memory>

#include "shell/TextCommands.h"
#include "shell/CoverSession.h"

class ColorButton;
class DesignSurface;
class FrmEdit;
class QLineEdit;
class QToolButton;

// The small pictures of the text buttons, drawn rather than shipped.
enum class TextGlyph { AlignLeft, AlignCenter, AlignRight, Editor, FontBigger, FontSmaller, Insert };
QIcon textGlyph(TextGlyph glyph);

// The editing rows of the twelve cover texts on the design surface: per text an edit field (for
// the memos a button that opens the text editor), a font button, three alignment buttons and a
// colour button. The fields and buttons follow the session; what they do is in TextCommands.
class EditingRows : public QObject {
    Q_OBJECT
public:
    // `window` is the main window, parent of the text editors.
    EditingRows(DesignSurface& surface, CoverSession& session, QWidget* window);
    ~EditingRows() override;

    TextCommands& commands() { return *m_commands; }

    // The controls of a row (rows as in kTextRows). The memo rows have no edit field and the
    // single-line rows no editor button.
    QLineEdit* editField(int row) const { return m_rows[size_t(row)].field; }
    QToolButton* editorButton(int row) const { return m_rows[size_t(row)].editor; }
    QToolButton* fontButton(int row) const { return m_rows[size_t(row)].font; }
    QToolButton* alignmentButton(int row, Alignment alignment) const;
    ColorButton* colorButton(int row) const { return m_rows[size_t(row)].color; }

    // `BEoClick` / `BEitClick`, and a click on the display label: the contents editor is modal
    // and gone when this returns; the info editor stays open and is returned.
    FrmEdit* openEditor(MemoTarget target);
    // "Smazat všechen text" (menu item `Smazattexy1`, tool button `ClrTxt`).
    void ClrTxtClick() { m_commands->ClrTxtClick(); }

    // Colour buttons and edit-field faces from the document.
    void refresh();

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A text editor window was created and is about to be shown.
    void editorOpened(FrmEdit* editor);

private:
    struct Row {
        QLineEdit* field = nullptr;
        QToolButton* editor = nullptr;
        QToolButton* font = nullptr;
        std::array<QToolButton*, 3> alignment{}; // left, centre, right
        ColorButton* color = nullptr;
    };
    void build(DesignSurface& surface);
    // Moves a new editor off the place of an open one.
    void placeApart(FrmEdit* editor) const;
    static constexpr int kEditorOffset = 28;
    void showEditField(int index, const QString& text);

    CoverSession& m_session;
    QPointer<CoverSession> m_sessionAlive;
    QWidget* m_window;
    std::unique_ptr<TextCommands> m_commands;
    std::array<Row, kTextRowCount> m_rows;
    // Open editors work through the commands; they go first.
    QList<QPointer<FrmEdit>> m_editors;
};

// Puts the editing rows on the surface and wires them to the session; the rows live as long as
// the surface.
EditingRows* installEditingRows(DesignSurface& surface, CoverSession& session, QWidget* window);
