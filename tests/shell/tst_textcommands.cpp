/*
 * Tests TextCommands against a CoverSession whose dialogs are scripted, starting each case from a
 * cover whose single-line texts, memo lines and edit fields are filled and whose modified flag and
 * undo history are cleared. The clear-all test answers the confirmation both ways and checks that
 * answer 1 empties texts, memos, labels and edit fields as one undoable step, while any other
 * answer changes nothing. The memo test applies line edits with merge keys and counts the undo
 * steps they leave. The last test checks that a font and alignment chosen for the info row reach
 * both the memo and its label.
 */
#include <QApplication>
#include <QtTest>

#include "shell/TextCommands.h"
#include "shell/CoverSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/UndoSteps.h"

namespace {
// A cover with something in every text, its fields filled as after loading a project.
struct FilledCover {
    // Members are built in declaration order, so the session gets already-built dialogs and the
    // commands get an already-built session; reordering these lines would pass references to
    // objects not yet constructed.
    ScriptedDialogs dialogs;
    CoverSession session{dialogs};
    TextCommands commands{session};

    FilledCover() {
        CoverDocument& doc = session.document();
        for (TextElement* text : doc.singleLineTexts())
            text->text = text->name + QStringLiteral(" text");
        doc.spine.text = QStringLiteral("Hřbet");
        session.setMemoLines(&CoverDocument::BTo, {QStringLiteral("01 Úvod"), QStringLiteral("02 Konec")});
        session.setMemoLines(&CoverDocument::BTit, {QStringLiteral("Nahráno 2004")});
        session.copyTextsToEditFields();
        // Marking the cover unmodified and dropping the undo history after filling it means every
        // test starts at zero steps, so any step or modified flag seen later comes from the
        // commands under test.
        session.setModified(false);
        session.clearUndoHistory();
    }
    // Tests read the result as the number of steps undone and expect the document to equal its
    // state before the commands afterwards.
    int undoSteps() { return undoAllSteps(session); }
};
} // namespace

class TestTextCommands : public QObject {
    Q_OBJECT

private slots:
    void clearAllTexts_data();
    void clearAllTexts();
    void memoLines_data();
    void memoLines();
    void memoFontAndAlignmentReachTheLabel();
};

void TestTextCommands::clearAllTexts_data() {
    // The test treats every answer other than 1 as a refusal of the confirmation.
    QTest::addColumn<int>("answer");
    QTest::newRow("no") << 0;
    QTest::newRow("yes") << 1;
}

void TestTextCommands::clearAllTexts() {
    QFETCH(int, answer);
    FilledCover cover;
    const CoverDocument before = cover.session.document();
    // The answer must be scripted before the click, because ClrTxtClick asks its question while it
    // runs.
    cover.dialogs.answerDotaz(answer);

    cover.commands.ClrTxtClick();
    QCOMPARE(cover.dialogs.asked.size(), 1);
    QCOMPARE(cover.dialogs.asked[0].caption, QStringLiteral("Smazat text ?"));
    QCOMPARE(cover.dialogs.asked[0].text, QStringLiteral("Smazat všechen text ?"));
    QCOMPARE(cover.dialogs.asked[0].picture, 2);

    const CoverDocument& doc = cover.session.document();
    // On refusal the document, the modified flag and the undo history must all be untouched; edit
    // field 0 still holds the "MTht text" set by FilledCover.
    if (answer != 1) {
        QVERIFY(doc == before);
        QVERIFY(!cover.session.isModified());
        QCOMPARE(cover.session.editField(0), QStringLiteral("MTht text"));
        QVERIFY(!cover.session.canUndo());
        return;
    }
    for (const TextElement* text : doc.singleLineTexts())
        QCOMPARE(text->text, QString());
    QCOMPARE(doc.BTo.lines, QStringList());
    QCOMPARE(doc.BTit.lines, QStringList());
    QCOMPARE(doc.BTo2.text, QString());
    QCOMPARE(doc.BTit2.text, QString());
    QCOMPARE(doc.spine.text, QString());
    for (int i = 0; i < CoverSession::kEditFieldCount; ++i)
        QCOMPARE(cover.session.editField(i), QString());
    QVERIFY(cover.session.isModified());
    // Fonts, colours and places stay.
    QCOMPARE(doc.MTht.font, before.MTht.font);
    QCOMPARE(doc.BTo2.rect, before.BTo2.rect);

    // All of it is one step, and undoing it brings the fields back too.
    QCOMPARE(cover.undoSteps(), 1);
    QVERIFY(cover.session.document() == before);
    // Edit field 9 getting back its "BTdt text" shows that the undo restores the edit fields as
    // well as the document.
    QCOMPARE(cover.session.editField(9), QStringLiteral("BTdt text"));
}

void TestTextCommands::memoLines_data() {
    // Each row applies its edits in order, each with the merge key at the same index, then expects
    // the given number of undo steps. With key "e1" three times, the edits to "a", then "a,b",
    // then no lines merge into 1 step; keys "e1" and "e2" give 2; setting the lines the memo
    // already has gives 0.
    QTest::addColumn<QList<QStringList>>("edits");
    QTest::addColumn<QStringList>("mergeKeys");
    QTest::addColumn<int>("steps");
    const QStringList a{QStringLiteral("a")}, ab{QStringLiteral("a"), QStringLiteral("b")};
    const QStringList unchanged{QStringLiteral("01 Úvod"), QStringLiteral("02 Konec")};
    QTest::newRow("one editor typing") << QList<QStringList>{a, ab, {}} << QStringList{"e1", "e1", "e1"} << 1;
    QTest::newRow("two editors") << QList<QStringList>{a, ab} << QStringList{"e1", "e2"} << 2;
    QTest::newRow("same lines") << QList<QStringList>{unchanged} << QStringList{"e1"} << 0;
}

void TestTextCommands::memoLines() {
    QFETCH(QList<QStringList>, edits);
    QFETCH(QStringList, mergeKeys);
    QFETCH(int, steps);
    FilledCover cover;
    const CoverDocument before = cover.session.document();
    for (qsizetype i = 0; i < edits.size(); ++i) {
        // The Contents target edits BTo, and the BTo2 label is expected to hold the same lines
        // joined by newlines, e.g. {"a","b"} gives "a\nb" and an empty list gives an empty text.
        cover.commands.setMemoLines(MemoTarget::Contents, edits[i], mergeKeys[i]);
        QCOMPARE(cover.session.document().BTo.lines, edits[i]);
        // The label follows at once.
        QCOMPARE(cover.session.document().BTo2.text, edits[i].join(QLatin1Char('\n')));
    }
    QVERIFY(cover.session.isModified());
    // Editing the contents memo must leave the other memo, BTit, as it was.
    QCOMPARE(cover.session.document().BTit, before.BTit);
    QCOMPARE(cover.undoSteps(), steps);
    QVERIFY(cover.session.document() == before);
}

void TestTextCommands::memoFontAndAlignmentReachTheLabel() {
    FilledCover cover;
    const TextFont chosen{QStringLiteral("Times New Roman"), 12, -16, Colors::Navy, StyleUnderline, 238};
    // The font is scripted as the dialog's answer before chooseFont runs, since that command takes
    // it from the font dialog.
    cover.dialogs.answerFont(chosen);
    cover.commands.chooseFont(kInfoRow);
    cover.commands.setAlignment(kInfoRow, Alignment::Right);
    // doc is a reference, so the checks after ChBL read the document as it is then, not a copy
    // taken here.
    const CoverDocument& doc = cover.session.document();
    QCOMPARE(doc.BTit.font, chosen);
    QCOMPARE(doc.BTit2.font, chosen);
    QCOMPARE(doc.BTit.alignment, Alignment::Right);
    QCOMPARE(doc.BTit2.alignment, Alignment::Right);
    // The contents list is another memo.
    QVERIFY(doc.BTo.font != chosen);
    QCOMPARE(doc.BTo2.alignment, Alignment::Left);
    // Bringing the labels level keeps what the commands set.
    cover.session.ChBL();
    QCOMPARE(doc.BTit2.font, chosen);
    // Two undo steps are expected after the font, alignment and ChBL calls.
    QCOMPARE(cover.undoSteps(), 2);
}

RAVELUND_TEST_MAIN(TestTextCommands)
#include "tst_textcommands.moc"
