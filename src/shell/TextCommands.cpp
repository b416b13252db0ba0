#include "shell/TextCommands.h"

#include "shell/CoverSession.h"
#include "base/UserDialogs.h"

namespace {
TextElement CoverDocument::*memberOf(MemoTarget target) {
    return target == MemoTarget::Contents ? &CoverDocument::BTo : &CoverDocument::BTit;
}
} // namespace

TextCommands::TextCommands(CoverSession& session) : m_session(session) {}

TextElement& TextCommands::rowElement(int row) {
    return *m_session.document().textByName(QLatin1String(kTextRows[size_t(row)].element));
}

const TextElement& TextCommands::rowElement(int row) const {
    return *m_session.document().textByName(QLatin1String(kTextRows[size_t(row)].element));
}

TextElement* TextCommands::displayLabel(int row) {
    const char* label = kTextRows[size_t(row)].displayLabel;
    return label ? m_session.document().textByName(QLatin1String(label)) : nullptr;
}

qint32 TextCommands::rowColor(int row) const {
    const char* label = kTextRows[size_t(row)].displayLabel;
    const TextElement& shown =
        label ? *m_session.document().textByName(QLatin1String(label)) : rowElement(row);
    return shown.font.color;
}

const TextElement& TextCommands::memo(MemoTarget target) const {
    return m_session.document().*memberOf(target);
}

void TextCommands::chooseFont(int row) {
    const std::optional<TextFont> chosen = m_session.dialogs().chooseFont(rowElement(row).font);
    if (!chosen) {
        // Even a cancelled dialog counts as a change; the row shows the element again.
        m_session.FNoSave();
        m_session.notifyDocumentChanged();
        return;
    }
    const CoverSession::Edit edit(m_session);
    rowElement(row).font = *chosen;
    if (TextElement* label = displayLabel(row))
        label->font = *chosen;
}

void TextCommands::setAlignment(int row, Alignment alignment) {
    TextElement* label = displayLabel(row);
    const bool changes = rowElement(row).alignment != alignment || (label && label->alignment != alignment);
    if (!changes) {
        // Clicking the alignment a text has counts as a change, but there is nothing to undo.
        m_session.FNoSave();
        m_session.notifyDocumentChanged();
        return;
    }
    const CoverSession::Edit edit(m_session);
    rowElement(row).alignment = alignment;
    if (label)
        label->alignment = alignment;
}

void TextCommands::chooseColor(int row) {
    TextElement* label = displayLabel(row);
    TextElement& element = rowElement(row);
    const std::optional<qint32> chosen = m_session.dialogs().chooseColor(rowColor(row));
    if (!chosen) {
        // Cancelled: nothing to undo and no unsaved change, but a memo catches up with the
        // colour of the label it is shown by.
        if (label) {
            element.font.color = label->font.color;
            m_session.notifyDocumentChanged();
        }
        return;
    }
    const CoverSession::Edit edit(m_session);
    (label ? *label : element).font.color = *chosen;
    if (label)
        element.font.color = label->font.color;
}

void TextCommands::ClrTxtClick() {
    if (m_session.dialogs().ShowDotaz(QStringLiteral("Smazat text ?"),
                                      QStringLiteral("Smazat všechen text ?"), 2) != 1)
        return;
    const CoverSession::Edit edit(m_session); // one step for all of it
    CoverDocument& doc = m_session.document();
    for (TextElement* text : doc.singleLineTexts())
        text->text.clear();
    doc.BTo2.text.clear();
    doc.BTit2.text.clear();
    doc.spine.text.clear();
    m_session.setMemoLines(&CoverDocument::BTo, {});
    m_session.setMemoLines(&CoverDocument::BTit, {});
    m_session.clearEditFields();
}

void TextCommands::setMemoLines(MemoTarget target, const QStringList& lines, const QString& mergeKey) {
    // Comparing costs nothing when the lists share their data, and spares an undo step that
    // would change nothing (opening the editor on a memo writes the same lines back).
    if (memo(target).lines == lines) {
        m_session.FNoSave();
        return;
    }
    const CoverSession::Edit edit(m_session, mergeKey);
    m_session.setMemoLines(memberOf(target), lines);
}
