#pragma once

#include <QDialog>
#include <QStringList>
#include <QTextCursor>
#include <functional>

#include "shell/TextCommands.h"

class QPlainTextEdit;
class QToolButton;

// The text editor "Editace textu" of the contents list (target code 1) or the info text (code 2).
// Every change of its text goes straight into its memo; the memo keeps the target for as long as
// the window is open, whatever other editors do.
//
// The platform's text layout takes time in proportion to the length of a paragraph at every
// keystroke, so a memo line longer than kLongParagraph characters is shown as several paragraphs
// joined by soft breaks: they are not line breaks of the memo, a copy leaves them out, and Backspace
// and Delete pass over them. While soft breaks exist the editor keeps no undo history of its own
// (its undo would bring them back as line breaks); the cover's undo still covers the changes.
//
// Several editors may be open on one memo: each shows the memo's current text, so a change made
// in one (or anywhere else) appears in the others at once, their cursors kept in the text around
// it. Such a change is not the editor's own, so it clears the editor's own undo history.
class FrmEdit : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kDefaultSize{473, 305};
    static constexpr int kBottomBarHeight = 36;
    static constexpr int kLongParagraph = 8192;

    FrmEdit(TextCommands& commands, MemoTarget target, QWidget* parent = nullptr);
    ~FrmEdit() override;

    MemoTarget target() const { return m_target; }
    int targetCode() const { return int(m_target); }
    QPlainTextEdit* textArea() const;
    QToolButton* button(int number) const; // SpeedButton1 ... SpeedButton6

    // The font of the text area. The character set is kept for the project file's sake; the
    // platform's fonts carry every script.
    void setEditorFace(const QString& face);
    void setEditorCharset(int charset) { m_charset = charset; }
    int editorCharset() const { return m_charset; }
    int editorFontSize() const { return m_fontSize; }

    // The editor's text as memo lines: one per paragraph, a final empty paragraph not counted.
    QStringList editorLines() const;

    // The bottom bar.
    void insertText();                     // SpeedButton1 "Vložit text"
    void alignTarget(Alignment alignment); // SpeedButton2, SpeedButton3, SpeedButton4
    void changeEditorFontSize(int points); // SpeedButton6 +1, SpeedButton5 -1

protected:
    void showEvent(QShowEvent* event) override; // FormShow
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class TextArea;
    friend class TextArea;

    void TextChange();
    // Shows the memo's text when it no longer is the editor's, changing only what differs.
    void followMemo();
    void followContents(int position, int charsRemoved, int charsAdded);
    void rebuildParagraphs();
    // Shows memo lines, long ones split by soft breaks.
    void loadLines(const QStringList& lines);
    // Inserts text at the cursor, long lines split by soft breaks.
    void insertLongText(QTextCursor& cursor, const QString& text);
    // Backspace and Delete next to a soft break remove the character beyond it.
    bool deleteAcrossSoftBreak(bool backwards);
    QString selectedTextWithoutSoftBreaks() const;
    void restorePlacement();
    void rememberPlacement() const;

    TextCommands& m_commands;
    MemoTarget m_target;
    // Owned here rather than left to the window's children, so that it goes before the rest of
    // the editor: the window's last focus change must not reach it once the editor is gone.
    TextArea* m_text = nullptr;
    QWidget* m_bottomBar = nullptr;
    int m_charset = 238;
    int m_fontSize = 8;
    bool m_shownOnce = false;
    // The memo lines the editor last gave or took; shares its data with the memo while in step.
    QStringList m_memoLines;
    // The text area's paragraphs, kept in step change by change so that a keystroke in a long
    // text does not read the whole text again, and for each whether it continues the line of
    // the one before (a soft break).
    QStringList m_paragraphs;
    QList<bool> m_continues;
    qsizetype m_softBreaks = 0;
    // Set while the whole text is replaced; the paragraphs are known beforehand.
    bool m_loading = false;
    // Set while a change of several steps is under way: the memo takes the text once at the end.
    bool m_compoundChange = false;
    // Set while one paragraph is being split off by a soft break.
    bool m_insertingSoftBreak = false;
    QString m_mergeKey;
};

// Opens an editor on a memo, as the buttons `BEo` and `BEit` and the display labels do: the font
// face and character set come from the project file on disk. The contents editor is modal and
// gone when this returns (nullptr); the info editor stays open on top and is returned.
// `opened` sees the window before it is shown.
FrmEdit* openTextEditor(TextCommands& commands, MemoTarget target, QWidget* window,
                        const std::function<void(FrmEdit*)>& opened = {});
