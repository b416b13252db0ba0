/*
 * Exercises the barcode commands on a CoverSession built afresh for each test: toggling
 * CK.visible, and the BarcodeNumberEntry dialog, whose typed text becomes CK.number only when
 * confirmed. init creates the scripted dialogs, then the session over them, then the commands over
 * the session. cleanup fails the test if any dialog call was unexpected, and it drops the commands
 * before the session they refer to.
 */
#include <QDir>
#include <QTest>

#include "cover/BarcodeSymbol.h"
#include "shell/BarcodeCommands.h"
#include "shell/CoverSession.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/UndoSteps.h"

using namespace Qt::StringLiterals;

// Showing the barcode and setting its number, on a fresh session.
class BarcodeCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void showAndHide();
    void confirmingAtOnceSetsThePreviewNumber();
    void typedNumber_data();
    void typedNumber();
    void cancelledDialogStillCountsAsAChange();
    void newNumberEndsStretching_data();
    void newNumberEndsStretching();

private:
    TestEnvironment m_environment;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<BarcodeCommands> m_commands;
};

void BarcodeCommandsTest::init() {
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_commands = std::make_unique<BarcodeCommands>(*m_session);
}

void BarcodeCommandsTest::cleanup() {
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    m_commands.reset();
    m_session.reset();
}

void BarcodeCommandsTest::showAndHide() {
    QVERIFY(!m_session->document().CK.visible);
    // Each click flips visibility, first false to true and then back. The modified flag is cleared
    // before every click, so each click must set it again, and the two clicks leave two undo
    // steps.
    for (bool shown : {true, false}) {
        m_session->setModified(false);
        m_commands->CrKodClick();
        QCOMPARE(m_session->document().CK.visible, shown);
        QVERIFY(m_session->isModified());
    }
    QCOMPARE(undoAllSteps(*m_session), 2);
}

void BarcodeCommandsTest::confirmingAtOnceSetsThePreviewNumber() {
    BarcodeNumberEntry entry(*m_session);
    // The entry starts from its own sample number, not the document's 02394243051, and confirming
    // at once stores that sample.
    QCOMPARE(entry.previewNumber(), u"01234567890"_s);
    entry.ImageButton1Click();
    QCOMPARE(m_session->document().CK.number, u"01234567890"_s);
    // The twelfth digit is the UPC-A check digit: odd positions 0+2+4+6+8+0 = 20, times 3 is 60;
    // adding even positions 1+3+5+7+9 = 25 gives 85, and 90 - 85 = 5.
    QCOMPARE(upcaSymbolData(m_session->document().CK.number), u"012345678905"_s);
    QVERIFY(m_session->isModified());
    QCOMPARE(undoAllSteps(*m_session), 1);
    QCOMPARE(m_session->document().CK.number, u"02394243051"_s);
}

void BarcodeCommandsTest::typedNumber_data() {
    QTest::addColumn<QStringList>("typing");
    QTest::addColumn<QString>("stored");
    QTest::newRow("digits") << QStringList{u"1"_s, u"12"_s, u"123"_s} << u"123"_s;
    // The number is kept as typed; only the symbol leaves out what is not a digit.
    QTest::newRow("with blanks") << QStringList{u"0 23942-43051"_s} << u"0 23942-43051"_s;
    // Erasing after typing leaves an empty number, and confirming stores it as it is.
    QTest::newRow("typed and erased") << QStringList{u"9"_s, QString()} << QString();
}

void BarcodeCommandsTest::typedNumber() {
    QFETCH(QStringList, typing);
    QFETCH(QString, stored);
    BarcodeNumberEntry entry(*m_session);
    for (const QString& text : typing)
        entry.Edit1Change(text);
    QCOMPARE(entry.previewNumber(), stored);
    entry.ImageButton1Click();
    QCOMPARE(m_session->document().CK.number, stored);
    // Typing is not a change of the document; confirming is one step.
    QCOMPARE(undoAllSteps(*m_session), 1);
}

// Leaving the scope drops the entry without confirming. The number stays, yet the session is
// expected to count as modified, with no step to undo.
void BarcodeCommandsTest::cancelledDialogStillCountsAsAChange() {
    {
        BarcodeNumberEntry entry(*m_session);
        entry.Edit1Change(u"777"_s);
    } // "Storno": the dialog goes without setting anything
    QCOMPARE(m_session->document().CK.number, u"02394243051"_s);
    QVERIFY(m_session->isModified());
    QVERIFY(!m_session->canUndo());
}

// A number other than the stored one resets the stretched size to the symbol's own size at screen
// resolution, 137 by 68. Confirming the same number keeps 300 by 120.
void BarcodeCommandsTest::newNumberEndsStretching_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QSize>("size");
    const QSize own = barcodeSymbolSize(kBarcodeScreenDpi);
    QTest::newRow("another number") << u"5"_s << own;
    QTest::newRow("the same number") << u"02394243051"_s << QSize(300, 120);
}

void BarcodeCommandsTest::newNumberEndsStretching() {
    QFETCH(QString, number);
    QFETCH(QSize, size);
    QCOMPARE(barcodeSymbolSize(kBarcodeScreenDpi), QSize(137, 68));
    // Made larger with the selection handle; the position stays whatever happens.
    m_session->edit([](CoverDocument& d) { d.CK.rect = ElementRect{300, 650, 300, 120}; });
    BarcodeNumberEntry entry(*m_session);
    entry.Edit1Change(number);
    entry.ImageButton1Click();
    const ElementRect& rect = m_session->document().CK.rect;
    QCOMPARE(QSize(rect.width, rect.height), size);
    QCOMPARE(QPoint(rect.left, rect.top), QPoint(300, 650));
}

QTEST_MAIN(BarcodeCommandsTest)
#include "tst_barcodecommands.moc"
