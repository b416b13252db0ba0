#include <QApplication>
#include <QtTest>

#include "shell/CoverSession.h"
#include "shell/DocumentHistory.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {
// A back picture of one colour; the colour tells the pictures apart after undoing.
Picture backPicture(QSize size, int number) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(QRgb(0xff000000u | uint(number) * 2654435761u)));
    return Picture::fromImage(image);
}

QRgb colourOf(const Picture& picture) {
    return picture.isNull() ? 0 : picture.image().pixel(0, 0);
}

// What one picture of the run holds: its encoding and its pixels.
qint64 pictureBytes(const Picture& picture) {
    return picture.encoded().size() + picture.image().sizeInBytes();
}
} // namespace

class TestDocumentHistory : public QObject {
    Q_OBJECT

private slots:
    void pictureRunsStayWithinTheBudget_data();
    void pictureRunsStayWithinTheBudget();
    void sharedPicturesCountOnce();
    void mergedStepsAndRedo();
    void editScopes();
};

void TestDocumentHistory::pictureRunsStayWithinTheBudget_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("replacements");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<int>("stepLimit");
    const qint64 MiB = qint64(1) << 20;
    QTest::newRow("1000x750 backs, 60 replacements") << QSize(1000, 750) << 60 << 256 * MiB << 200;
    QTest::newRow("1000x750 backs, 200 replacements") << QSize(1000, 750) << 200 << 256 * MiB << 200;
    QTest::newRow("budget below one picture keeps the latest step")
        << QSize(1000, 750) << 5 << 1 * MiB << 200;
    QTest::newRow("small pictures stop at the step limit") << QSize(16, 16) << 250 << 256 * MiB << 200;
    QTest::newRow("few steps allowed") << QSize(100, 75) << 30 << 256 * MiB << 3;
}

void TestDocumentHistory::pictureRunsStayWithinTheBudget() {
    QFETCH(QSize, size);
    QFETCH(int, replacements);
    QFETCH(qint64, budget);
    QFETCH(int, stepLimit);
    DocumentHistory history(size_t(stepLimit), budget);
    CoverDocument doc;
    std::vector<QRgb> colours;
    qint64 perPicture = 0;
    for (int i = 0; i < replacements; ++i) {
        history.record(doc);
        doc.BckImg.picture = backPicture(size, i);
        colours.push_back(colourOf(doc.BckImg.picture));
        perPicture = pictureBytes(doc.BckImg.picture);
    }

    // The steps kept hold one picture each (the one each replacement replaced).
    const int kept = int(history.undoCount());
    QVERIFY(kept >= 1);
    QVERIFY(kept <= stepLimit);
    if (kept > 1) {
        QVERIFY2(kept * perPicture <= budget, qPrintable(QString::number(kept)));
        QVERIFY(history.bytesHeld() <= budget);
    }
    // Not more thrown away than the budget or the step limit asks for.
    QVERIFY((kept + 1) * perPicture > budget || kept == std::min(replacements, stepLimit));

    // The latest replacements still go back, newest first.
    for (int k = 1; k <= kept; ++k) {
        std::optional<CoverDocument> back = history.undo(doc);
        QVERIFY(back);
        doc = std::move(*back);
        const int expected = replacements - 1 - k;
        QCOMPARE(colourOf(doc.BckImg.picture), expected >= 0 ? colours[size_t(expected)] : QRgb(0));
    }
    QVERIFY(!history.canUndo());
    // And forth again to the last.
    while (std::optional<CoverDocument> forth = history.redo(doc))
        doc = std::move(*forth);
    QCOMPARE(colourOf(doc.BckImg.picture), colours.back());
}

void TestDocumentHistory::sharedPicturesCountOnce() {
    // Typing beside a large picture: every step shares the picture, so only the step limit counts.
    const qint64 budget = qint64(16) << 20;
    DocumentHistory history(200, budget);
    CoverDocument doc;
    doc.BckImg.picture = backPicture({1000, 750}, 1);
    doc.MainImg.picture = doc.BckImg.picture;
    QVERIFY(pictureBytes(doc.BckImg.picture) * 2 > budget / 4);
    for (int i = 0; i < 250; ++i) {
        history.record(doc);
        doc.MTht.text = QStringLiteral("Název %1").arg(i);
    }
    QCOMPARE(history.undoCount(), size_t(200));
    QVERIFY(history.bytesHeld() < pictureBytes(doc.BckImg.picture) + (qint64(1) << 20));
    QVERIFY(history.bytesHeld() >= pictureBytes(doc.BckImg.picture));
}

void TestDocumentHistory::mergedStepsAndRedo() {
    DocumentHistory history;
    CoverDocument doc;
    QVERIFY(history.record(doc, QStringLiteral("field 0")));
    doc.MTht.text = QStringLiteral("A");
    QVERIFY(!history.record(doc, QStringLiteral("field 0")));
    doc.MTht.text = QStringLiteral("AB");
    history.endMerge();
    QVERIFY(history.record(doc, QStringLiteral("field 0")));
    doc.MTht.text = QStringLiteral("ABC");
    QCOMPARE(history.undoCount(), size_t(2));

    doc = *history.undo(doc);
    QCOMPARE(doc.MTht.text, QStringLiteral("AB"));
    // Typing on after going back is a new step, and nothing is left to redo.
    QVERIFY(history.record(doc, QStringLiteral("field 0")));
    QVERIFY(!history.canRedo());
    history.discardLatest();
    QCOMPARE(history.undoCount(), size_t(1));
}

void TestDocumentHistory::editScopes() {
    ScriptedDialogs dialogs;
    CoverSession session(dialogs);
    QVERIFY(!session.canUndo());

    // A change made through one scope: one step, the flag set.
    const Picture first = backPicture({40, 30}, 1);
    session.edit([&](CoverDocument& d) { d.BckImg.picture = first; });
    QVERIFY(session.isModified());
    QCOMPARE(session.history().undoCount(), size_t(1));

    // Scopes inside a scope are one step; a discarded scope leaves no step and no flag.
    {
        const CoverSession::Edit outer(session);
        session.setEditFieldText(0, QStringLiteral("a"));
        session.toggleOwnSize(1);
    }
    QCOMPARE(session.history().undoCount(), size_t(2));
    session.setModified(false);
    {
        CoverSession::Edit nothing(session);
        nothing.discard();
    }
    QCOMPARE(session.history().undoCount(), size_t(2));
    QVERIFY(!session.isModified());

    // The session's history has the byte budget: a run of large pictures stays within it.
    for (int i = 0; i < 80; ++i)
        session.edit([&](CoverDocument& d) { d.BckImg.picture = backPicture({1000, 750}, i); });
    QVERIFY(session.history().bytesHeld() <= DocumentHistory::kByteBudget);
    QVERIFY(session.history().undoCount() < 80);
    const QRgb beforeLast = colourOf(backPicture({1000, 750}, 78));
    session.undo();
    QCOMPARE(colourOf(session.document().BckImg.picture), beforeLast);
}

RAVELUND_TEST_MAIN(TestDocumentHistory)
#include "tst_documenthistory.moc"
