#include "cover/ui/FrmEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QTextBlock>
#include <QToolButton>

#include "cover/ui/EditingRows.h"
#include "persist/IniFile.h"
#include "persist/ProjectKeys.h"
#include "persist/UserSettings.h"
#include "shell/CoverSession.h"

namespace {
const QString kPlacementGroup = QStringLiteral("FrmEdit");
const QString kPlacementKey = QStringLiteral("Geometry");

QSettings placementStore() {
    return UserSettings::store();
}

struct BarButton {
    int number; // SpeedButton<number>
    int left;
    int width;
    const char* hint;
};
constexpr std::array<BarButton, 6> kBarButtons = {{
    {6, 43, 28, "Zvětšit písmo v editoru"},
    {5, 75, 28, "Zmenšit písmo v editoru"},
    {1, 118, 121, "Vložit text"},
    {2, 254, 28, "Zarovnat vlevo"},
    {3, 286, 28, "Zarovnat na střed"},
    {4, 318, 28, "Zarovnat vpravo"},
}};
constexpr int kBarButtonTop = 6;
constexpr int kBarButtonHeight = 25;

// Characters the text area takes for paragraph ends besides the line feed.
bool isParagraphEnd(QChar c) {
    return c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
           c == QChar(0xFDD1);
}

// A text as the text area's paragraphs will be: "\r\n" is one paragraph end.
QStringList paragraphsOf(const QString& text) {
    QStringList paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && !isParagraphEnd(c))
            continue;
        paragraphs.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    paragraphs.append(text.mid(start));
    return paragraphs;
}

bool hasLongParagraph(const QString& text) {
    qsizetype run = 0;
    for (const QChar c : text) {
        run = (c == QLatin1Char('\n') || isParagraphEnd(c)) ? 0 : run + 1;
        if (run > FrmEdit::kLongParagraph)
            return true;
    }
    return false;
}

// Pieces of at most kLongParagraph characters; a piece ends after a blank in its last quarter
// where there is one, so the break looks like a wrap, and never inside a surrogate pair.
QStringList piecesOf(const QString& paragraph) {
    constexpr qsizetype kPiece = FrmEdit::kLongParagraph;
    QStringList pieces;
    qsizetype start = 0;
    while (paragraph.size() - start > kPiece) {
        qsizetype end = start + kPiece;
        const qsizetype lastQuarter = start + kPiece * 3 / 4;
        const qsizetype blank = QStringView(paragraph).mid(lastQuarter, end - lastQuarter).lastIndexOf(u' ');
        if (blank >= 0)
            end = lastQuarter + blank + 1;
        if (paragraph.at(end - 1).isHighSurrogate())
            --end;
        pieces.append(paragraph.mid(start, end - start));
        start = end;
    }
    pieces.append(paragraph.mid(start));
    return pieces;
}

// Replaces `count` items at `position` with `replacement`, moving the rest only when the count
// changes.
template <typename T>
void replaceRange(QList<T>& list, qsizetype position, qsizetype count, const QList<T>& replacement) {
    const qsizetype common = std::min(count, replacement.size());
    for (qsizetype i = 0; i < common; ++i)
        list[position + i] = replacement[i];
    if (count > common) {
        list.remove(position + common, count - common);
    } else if (replacement.size() > common) {
        list.insert(position + common, replacement.size() - common, T{});
        for (qsizetype i = common; i < replacement.size(); ++i)
            list[position + i] = replacement[i];
    }
}
} // namespace

// The text area: Backspace and Delete pass over soft breaks, copies leave them out, and pasted
// long lines are split into pieces like loaded ones.
class FrmEdit::TextArea : public QPlainTextEdit {
public:
    explicit TextArea(FrmEdit& editor) : QPlainTextEdit(&editor), m_editor(editor) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0;
        const bool deletion = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
        if (plain && deletion && !isReadOnly() &&
            m_editor.deleteAcrossSoftBreak(event->key() == Qt::Key_Backspace)) {
            event->accept();
            return;
        }
        QPlainTextEdit::keyPressEvent(event);
    }

    QMimeData* createMimeDataFromSelection() const override {
        if (m_editor.m_softBreaks == 0)
            return QPlainTextEdit::createMimeDataFromSelection();
        auto* data = new QMimeData;
        data->setText(m_editor.selectedTextWithoutSoftBreaks());
        return data;
    }

    void insertFromMimeData(const QMimeData* source) override {
        if (isReadOnly() || !source->hasText() || !hasLongParagraph(source->text())) {
            QPlainTextEdit::insertFromMimeData(source);
            return;
        }
        QTextCursor cursor = textCursor();
        m_editor.insertLongText(cursor, source->text());
        setTextCursor(cursor);
        ensureCursorVisible();
    }

    void focusOutEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusOutEvent(event);
        // Leaving the text ends its typing step.
        m_editor.m_commands.session().endMergedStep();
    }

private:
    FrmEdit& m_editor;
};

FrmEdit::FrmEdit(TextCommands& commands, MemoTarget target, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      m_commands(commands), m_target(target),
      m_mergeKey(QStringLiteral("text editor %1").arg(quintptr(this))) {
    setObjectName(QStringLiteral("FrmEdit"));
    setWindowTitle(QStringLiteral("Editace textu"));
    setToolTip(QStringLiteral("Vložte text"));
    setSizeGripEnabled(false);

    m_text = new TextArea(*this);
    m_text->setObjectName(QStringLiteral("Text"));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setFont(TextFont{QStringLiteral("Arial"), 8, -11, Colors::Black, 0, 238}.toQFont());
    m_fontSize = TextFont::sizeForHeight(-11);
    rebuildParagraphs();
    connect(m_text->document(), &QTextDocument::contentsChange, this, &FrmEdit::followContents);
    connect(m_text, &QPlainTextEdit::textChanged, this, &FrmEdit::TextChange);
    connect(&commands.session(), &CoverSession::documentChanged, this, &FrmEdit::followMemo);

    m_bottomBar = new QWidget(this);
    for (const BarButton& entry : kBarButtons) {
        auto* button = new QToolButton(m_bottomBar);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(entry.number));
        button->setGeometry(entry.left, kBarButtonTop, entry.width, kBarButtonHeight);
        button->setToolTip(QString::fromUtf8(entry.hint));
        switch (entry.number) {
        case 1:
            button->setText(QStringLiteral("Vložit text"));
            button->setIcon(textGlyph(TextGlyph::Insert));
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            connect(button, &QToolButton::clicked, this, &FrmEdit::insertText);
            break;
        case 2:
            button->setIcon(textGlyph(TextGlyph::AlignLeft));
            connect(button, &QToolButton::clicked, this, [this] { alignTarget(Alignment::Left); });
            break;
        case 3:
            button->setIcon(textGlyph(TextGlyph::AlignCenter));
            connect(button, &QToolButton::clicked, this, [this] { alignTarget(Alignment::Center); });
            break;
        case 4:
            button->setIcon(textGlyph(TextGlyph::AlignRight));
            connect(button, &QToolButton::clicked, this, [this] { alignTarget(Alignment::Right); });
            break;
        case 5:
            button->setIcon(textGlyph(TextGlyph::FontSmaller));
            connect(button, &QToolButton::clicked, this, [this] { changeEditorFontSize(-1); });
            break;
        case 6:
            button->setIcon(textGlyph(TextGlyph::FontBigger));
            connect(button, &QToolButton::clicked, this, [this] { changeEditorFontSize(+1); });
            break;
        }
    }
    restorePlacement();
}

FrmEdit::~FrmEdit() {
    // The window hides on its way out; that is no edit, and the cover may be gone by then. The
    // text area goes first, while the editor it reports to still exists.
    m_text->document()->disconnect(this);
    m_text->disconnect(this);
    delete m_text;
    m_text = nullptr;
}

QPlainTextEdit* FrmEdit::textArea() const {
    return m_text;
}

QToolButton* FrmEdit::button(int number) const {
    return m_bottomBar->findChild<QToolButton*>(QStringLiteral("SpeedButton%1").arg(number));
}

void FrmEdit::setEditorFace(const QString& face) {
    QFont font = m_text->font();
    // An unknown face ("ERROR" from a project without the key) is left to the font system's
    // substitute, as any other name it does not have.
    font.setFamily(TextFont{face}.toQFont().family());
    m_text->setFont(font);
}

void FrmEdit::changeEditorFontSize(int points) {
    // The editor's own font only; a size below one point would not draw.
    m_fontSize = std::max(1, m_fontSize + points);
    QFont font = m_text->font();
    font.setPointSize(m_fontSize);
    m_text->setFont(font);
}

QStringList FrmEdit::editorLines() const {
    const bool finalEmpty =
        !m_paragraphs.isEmpty() && m_paragraphs.constLast().isEmpty() && !m_continues.constLast();
    if (m_softBreaks == 0)
        return finalEmpty ? m_paragraphs.mid(0, m_paragraphs.size() - 1) : m_paragraphs;
    QStringList lines;
    lines.reserve(m_paragraphs.size() - m_softBreaks);
    for (qsizetype i = 0; i < m_paragraphs.size(); ++i) {
        if (m_continues[i] && !lines.isEmpty())
            lines.last() += m_paragraphs[i];
        else
            lines.append(m_paragraphs[i]);
    }
    if (finalEmpty)
        lines.removeLast();
    return lines;
}

void FrmEdit::insertText() {
    m_commands.setMemoLines(m_target, editorLines(), m_mergeKey);
    close();
}

void FrmEdit::alignTarget(Alignment alignment) {
    m_commands.setAlignment(TextCommands::rowOf(m_target), alignment);
}

void FrmEdit::TextChange() {
    if (m_loading || m_compoundChange)
        return;
    m_memoLines = editorLines();
    m_commands.setMemoLines(m_target, m_memoLines, m_mergeKey);
}

void FrmEdit::followMemo() {
    if (!m_shownOnce || m_loading || m_compoundChange)
        return;
    const QStringList& lines = m_commands.memo(m_target).lines;
    // Cheap while in step: the memo holds the very lines the editor gave it.
    if (lines == m_memoLines) {
        m_memoLines = lines;
        return;
    }
    const QStringList shown = editorLines();
    if (lines == shown) {
        m_memoLines = lines;
        return;
    }

    // Lines both texts begin and end with keep their paragraphs (and soft breaks) as they are.
    const qsizetype common = std::min(shown.size(), lines.size());
    qsizetype head = 0;
    while (head < common && shown[head] == lines[head])
        ++head;
    qsizetype tail = 0;
    while (tail < common - head && shown[shown.size() - 1 - tail] == lines[lines.size() - 1 - tail])
        ++tail;
    // The paragraph each shown line starts at, then where the text after the last line starts:
    // a final empty paragraph (no line of the memo) or the end.
    QList<qsizetype> lineStart;
    for (qsizetype i = 0; i < m_paragraphs.size(); ++i) {
        if (i == 0 || !m_continues[i])
            lineStart.append(i);
    }
    if (lineStart.size() == shown.size())
        lineStart.append(m_paragraphs.size());
    if (lineStart.size() != shown.size() + 1) {
        loadLines(lines);
        return;
    }
    const qsizetype from = lineStart[head];
    const qsizetype to = lineStart[shown.size() - tail];

    QStringList paragraphs = m_paragraphs.mid(0, from);
    QList<bool> continues = m_continues.mid(0, from);
    for (qsizetype i = head; i < lines.size() - tail; ++i) {
        for (const QString& paragraph : paragraphsOf(lines[i])) {
            const QStringList pieces = piecesOf(paragraph);
            for (qsizetype j = 0; j < pieces.size(); ++j) {
                paragraphs.append(pieces[j]);
                continues.append(j > 0);
            }
        }
    }
    // An empty editor's one empty paragraph gives way to the text.
    if (!shown.isEmpty() || lines.isEmpty()) {
        paragraphs += m_paragraphs.mid(to);
        continues += m_continues.mid(to);
    }
    if (paragraphs.isEmpty()) {
        paragraphs.append(QString());
        continues.append(false);
    }

    // One edit of the characters that differ: the cursors before it stay, those after it move
    // with the text.
    const QString before = m_paragraphs.join(QLatin1Char('\n'));
    const QString after = paragraphs.join(QLatin1Char('\n'));
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype start = 0;
    while (start < shorter && before[start] == after[start])
        ++start;
    qsizetype end = 0;
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    m_loading = true;
    QTextCursor edit(m_text->document());
    edit.setPosition(int(start));
    edit.setPosition(int(before.size() - end), QTextCursor::KeepAnchor);
    edit.insertText(after.mid(start, after.size() - end - start));
    m_loading = false;
    // The editor's own history knows nothing of this change; undoing past it would undo it.
    m_text->document()->clearUndoRedoStacks();

    if (m_text->document()->blockCount() == paragraphs.size()) {
        m_paragraphs = paragraphs;
        m_continues = continues;
        m_softBreaks = continues.count(true);
    } else {
        rebuildParagraphs();
    }
    if (m_softBreaks > 0)
        m_text->setUndoRedoEnabled(false);
    m_memoLines = lines;
}

void FrmEdit::rebuildParagraphs() {
    m_paragraphs.clear();
    const QTextDocument* document = m_text->document();
    m_paragraphs.reserve(document->blockCount());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        m_paragraphs.append(block.text());
    m_continues = QList<bool>(m_paragraphs.size(), false);
    m_softBreaks = 0;
}

void FrmEdit::followContents(int position, int, int charsAdded) {
    if (m_loading)
        return;
    // Paragraphs before `position` and after the last one that received text are unchanged; the
    // ones between replace as many old paragraphs as the count of paragraphs has changed by.
    const QTextDocument* document = m_text->document();
    QTextBlock first = document->findBlock(position);
    if (!first.isValid())
        first = document->lastBlock();
    QTextBlock last = document->findBlock(position + charsAdded);
    if (!last.isValid())
        last = document->lastBlock();
    const qsizetype firstNumber = first.blockNumber();
    const qsizetype newCount = last.blockNumber() - firstNumber + 1;
    const qsizetype oldCount = newCount + m_paragraphs.size() - document->blockCount();
    if (newCount <= 0 || oldCount <= 0 || firstNumber + oldCount > m_paragraphs.size()) {
        rebuildParagraphs();
        return;
    }

    QStringList texts;
    texts.reserve(newCount);
    for (QTextBlock block = first; texts.size() < newCount; block = block.next())
        texts.append(block.text());
    // The first paragraph keeps its start and so its kind; every paragraph end the change put in
    // is a line break, unless a soft break is being inserted.
    QList<bool> continues(newCount, m_insertingSoftBreak);
    continues[0] = m_continues[firstNumber];
    for (qsizetype i = firstNumber; i < firstNumber + oldCount; ++i)
        m_softBreaks -= m_continues[i];
    for (bool soft : continues)
        m_softBreaks += soft;
    replaceRange(m_paragraphs, firstNumber, oldCount, texts);
    replaceRange(m_continues, firstNumber, oldCount, continues);
}

void FrmEdit::loadLines(const QStringList& lines) {
    QStringList paragraphs;
    QList<bool> continues;
    for (const QString& line : lines) {
        for (const QString& paragraph : paragraphsOf(line)) {
            const QStringList pieces = piecesOf(paragraph);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                paragraphs.append(pieces[i]);
                continues.append(i > 0);
            }
        }
    }
    if (paragraphs.isEmpty()) {
        paragraphs.append(QString());
        continues.append(false);
    }
    const qsizetype softBreaks = continues.count(true);
    if (softBreaks > 0)
        m_text->setUndoRedoEnabled(false);
    m_loading = true;
    m_text->setPlainText(paragraphs.join(QLatin1Char('\n')));
    m_loading = false;
    if (m_text->document()->blockCount() == paragraphs.size()) {
        m_paragraphs = paragraphs;
        m_continues = continues;
        m_softBreaks = softBreaks;
    } else {
        rebuildParagraphs();
    }
    TextChange();
}

void FrmEdit::insertLongText(QTextCursor& cursor, const QString& text) {
    // Undoing would bring soft breaks back as line breaks.
    m_text->setUndoRedoEnabled(false);
    QStringList pieces;
    QList<bool> continues;
    for (const QString& paragraph : paragraphsOf(text)) {
        const QStringList split = piecesOf(paragraph);
        for (qsizetype i = 0; i < split.size(); ++i) {
            pieces.append(split[i]);
            continues.append(i > 0);
        }
    }
    // One edit, told once: the paragraphs it makes come in as line breaks and the soft ones are
    // marked afterwards.
    m_compoundChange = true;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const qsizetype firstParagraph = cursor.blockNumber();
    cursor.insertText(pieces.join(QLatin1Char('\n')));
    cursor.endEditBlock();
    for (qsizetype i = 1; i < continues.size(); ++i) {
        if (continues[i] && !m_continues[firstParagraph + i]) {
            m_continues[firstParagraph + i] = true;
            ++m_softBreaks;
        }
    }
    m_compoundChange = false;
    TextChange();
}

bool FrmEdit::deleteAcrossSoftBreak(bool backwards) {
    QTextCursor cursor = m_text->textCursor();
    if (cursor.hasSelection())
        return false;
    const auto softBreakBefore = [&] {
        return cursor.atBlockStart() && m_continues.value(cursor.blockNumber());
    };
    const auto softBreakAfter = [&] {
        return cursor.atBlockEnd() && m_continues.value(cursor.blockNumber() + 1);
    };
    if (backwards ? !softBreakBefore() : !softBreakAfter())
        return false;
    m_compoundChange = true;
    if (backwards) {
        while (softBreakBefore())
            cursor.deletePreviousChar();
        if (!cursor.atStart())
            cursor.deletePreviousChar();
    } else {
        while (softBreakAfter())
            cursor.deleteChar();
        if (!cursor.atEnd())
            cursor.deleteChar();
    }
    m_compoundChange = false;
    m_text->setTextCursor(cursor);
    TextChange();
    return true;
}

QString FrmEdit::selectedTextWithoutSoftBreaks() const {
    const QTextCursor cursor = m_text->textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    QString text;
    for (QTextBlock block = m_text->document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start && !m_continues.value(block.blockNumber()))
            text += QLatin1Char('\n');
        const int from = std::max(start, block.position()) - block.position();
        const int to = std::min(end, block.position() + block.length() - 1) - block.position();
        text += block.text().mid(from, to - from);
    }
    return text;
}

void FrmEdit::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    const TextElement& memo = m_commands.memo(m_target);
    // Only a text that differs is a change of the editor's text (and so of the memo): an empty
    // memo leaves the modified flag alone.
    const bool differs = !(memo.lines.isEmpty() || (memo.lines.size() == 1 && memo.lines[0].isEmpty())) ||
                         !m_text->document()->isEmpty();
    if (differs)
        loadLines(memo.lines);
    if (m_charset != memo.font.charset)
        m_charset = memo.font.charset;
}

void FrmEdit::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        rememberPlacement();
        m_commands.session().endMergedStep();
    }
}

void FrmEdit::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int textHeight = std::max(0, height() - kBottomBarHeight);
    m_text->setGeometry(0, 0, width(), textHeight);
    m_bottomBar->setGeometry(0, textHeight, width(), kBottomBarHeight);
}

void FrmEdit::restorePlacement() {
    resize(kDefaultSize);
    QSettings store = placementStore();
    store.beginGroup(kPlacementGroup);
    const QByteArray saved = store.value(kPlacementKey).toByteArray();
    if (!saved.isEmpty() && restoreGeometry(saved))
        return;
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

void FrmEdit::rememberPlacement() const {
    QSettings store = placementStore();
    store.beginGroup(kPlacementGroup);
    store.setValue(kPlacementKey, saveGeometry());
}

FrmEdit* openTextEditor(TextCommands& commands, MemoTarget target, QWidget* window,
                        const std::function<void(FrmEdit*)>& opened) {
    auto* editor = new FrmEdit(commands, target, window);
    // The font as last saved or loaded: read from the project file on disk, not from the cover.
    const IniFile project(commands.session().projectFilePath());
    const QString prefix = target == MemoTarget::Contents ? QStringLiteral("BTo") : QStringLiteral("BTit");
    editor->setEditorCharset(project.readInteger(ProjectKeys::kSection, prefix + QStringLiteral("-CHr")));
    editor->setEditorFace(project.readString(ProjectKeys::kSection, prefix + QStringLiteral("-Ft")));
    editor->setAttribute(Qt::WA_DeleteOnClose);
    if (opened)
        opened(editor);
    if (target == MemoTarget::Contents) {
        editor->exec();
        return nullptr;
    }
    editor->setModal(false);
    editor->show();
    return editor;
}
