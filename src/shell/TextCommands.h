#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "cover/CoverDocument.h"

class CoverSession;

// The twelve cover texts in the order of their editing rows, top of the front page first.
struct TextRowInfo {
    const char* element;      // the element the row edits
    const char* displayLabel; // for the two memos the label that shows them; nullptr otherwise
    int editField;            // the session's edit field of the text, -1 for the memos
};
inline constexpr int kTextRowCount = 12;
inline constexpr std::array<TextRowInfo, kTextRowCount> kTextRows = {{
    {"MTht", nullptr, 0},
    {"MThn", nullptr, 1},
    {"MTn", nullptr, 2},
    {"MTdn", nullptr, 3},
    {"MTit", nullptr, 4},
    {"MTdit", nullptr, 5},
    {"MTdt", nullptr, 6},
    {"BTht", nullptr, 7},
    {"BTno", nullptr, 8},
    {"BTo", "BTo2", -1},
    {"BTit", "BTit2", -1},
    {"BTdt", nullptr, 9},
}};
inline constexpr int kContentsRow = 9;
inline constexpr int kInfoRow = 10;

// Which memo a text editor window edits; the numbers are the editor's target codes.
enum class MemoTarget { Contents = 1, Info = 2 };

// What the editing rows and the text editor do to the document, without their widgets. Every
// operation records an undo step before it changes anything; the session then tells the windows.
class TextCommands {
public:
    explicit TextCommands(CoverSession& session);

    CoverSession& session() { return m_session; }

    // The element a row edits (for the memos the memo itself).
    TextElement& rowElement(int row);
    const TextElement& rowElement(int row) const;
    // The colour the row's colour button shows: the element's, for the memos their label's.
    qint32 rowColor(int row) const;

    // The font button: the font dialog starts with the element's font; a chosen font goes to the
    // element (memos: to the memo and its label). Confirmed or cancelled, the modified flag is set.
    void chooseFont(int row);
    // An alignment button; the memos and their labels both take it.
    void setAlignment(int row, Alignment alignment);
    // The colour button. Cancelling changes nothing and leaves the modified flag alone.
    void chooseColor(int row);
    // "Smazat všechen text", after a yes to the question: every cover text, both memos and their
    // labels, the spine title and the ten edit fields emptied.
    void ClrTxtClick();

    // The text editor's change: the memo takes the editor's lines and the modified flag is set.
    // Consecutive changes with the same merge key are one undo step.
    void setMemoLines(MemoTarget target, const QStringList& lines, const QString& mergeKey = QString());
    const TextElement& memo(MemoTarget target) const;
    static int rowOf(MemoTarget target) { return target == MemoTarget::Contents ? kContentsRow : kInfoRow; }

private:
    TextElement* displayLabel(int row);

    CoverSession& m_session;
};
