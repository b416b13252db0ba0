// The program's own yes/no and yes/no/cancel questions: sizing, pictures, unfolding, answers.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "shell/ui/DotazFrm.h"
#include "shell/ui/DotazFrm2.h"
#include "support/TestEnvironment.h"

namespace {

// Runs `step` on the question once it is shown and active.
void whenQuestionShown(std::function<void(QuestionDialog*)> step) {
    // The zero-delay timer fires inside the modal loop that ShowDotaz or ShowDotaz2 starts. It
    // must therefore be armed before that blocking call, and by then the active modal widget is
    // the question.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<QuestionDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // Waiting for activation lets key clicks reach the question rather than another window.
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        step(dialog);
    });
}

// Records every height the dialog takes while it is shown.
class HeightRecorder : public QObject {
public:
    // Heights are kept in the order the resize events arrived, including any from before the
    // unfolding starts.
    QList<int> heights;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            heights << static_cast<QResizeEvent*>(event)->size().height();
        // Passing the event on lets the dialog resize normally; the recorder only watches.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class TestQuestionDialogs : public QObject {
    Q_OBJECT

private slots:
    void sizingArithmetic_data();
    void sizingArithmetic();
    void shownDialogFollowsItsQuestion_data();
    void shownDialogFollowsItsQuestion();
    void pictureByNumber_data();
    void pictureByNumber();
    void designTexts();
    void onlyTheCloseBox();
    void rollDownHeights();
    void unfoldsWhenActivated();
    void answers_data();
    void answers();
    void showSetsCaptionQuestionAndPicture();
};

void TestQuestionDialogs::sizingArithmetic_data() {
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<int>("questionWidth");
    QTest::addColumn<int>("outerWidth");
    QTest::addColumn<int>("panelWidth");
    QTest::addColumn<int>("ano");
    QTest::addColumn<int>("ne");
    QTest::addColumn<int>("storno");
    QTest::addColumn<int>("shift");

    // In the yes/no rows the outer width is the question plus 78 and the panel is the question
    // plus 20. The shift is half the growth over the design width of 200, truncated: (229 − 200) /
    // 2 gives 14 for 151, and (378 − 200) / 2 gives 89 for 300.
    QTest::newRow("yes/no 150") << false << 150 << 228 << 170 << 34 << 114 << 0 << 14;
    // With the cancel button the outer width is the question plus 163 over a design width of 285,
    // so 313 gives a shift of (313 − 285) / 2 = 14. In every row each button stands 80 pixels
    // right of the one before.
    QTest::newRow("yes/no/cancel 150") << true << 150 << 313 << 220 << 36 << 116 << 196 << 14;
    QTest::newRow("yes/no odd 151") << false << 151 << 229 << 171 << 34 << 114 << 0 << 14;
    QTest::newRow("yes/no 300") << false << 300 << 378 << 320 << 109 << 189 << 0 << 89;
    QTest::newRow("yes/no/cancel 301") << true << 301 << 464 << 371 << 112 << 192 << 272 << 89;
    // 122 plus 78 is exactly the design width of 200, so this row has no shift and the buttons
    // keep their design places at 20 and 100.
    QTest::newRow("yes/no design width") << false << 122 << 200 << 142 << 20 << 100 << 0 << 0;
    // Shorter questions keep the design width, so the buttons never leave the window.
    QTest::newRow("yes/no very short") << false << 40 << 200 << 142 << 20 << 100 << 0 << 0;
    // The three-button design layout is 285 wide, with its buttons at 22, 102 and 182.
    QTest::newRow("yes/no/cancel very short") << true << 10 << 285 << 192 << 22 << 102 << 182 << 0;
}

void TestQuestionDialogs::sizingArithmetic() {
    QFETCH(bool, withCancel);
    QFETCH(int, questionWidth);
    const QuestionGeometry g =
        withCancel ? TDotazFrm2::geometryForWidth(questionWidth) : TDotazFrm::geometryForWidth(questionWidth);
    QTEST(g.outerWidth, "outerWidth");
    QTEST(g.panelWidth, "panelWidth");
    QTEST(g.anoLeft, "ano");
    QTEST(g.neLeft, "ne");
    if (withCancel)
        QTEST(g.stornoLeft, "storno");
    QTEST(g.leftShift, "shift");
    // The buttons stand inside the window.
    QVERIFY(g.anoLeft >= 0);
    // 75 is the button width asserted once the dialog is shown, so the rightmost button must end
    // within the client width.
    QVERIFY((withCancel ? g.stornoLeft : g.neLeft) + 75 <= g.clientWidth);
}

void TestQuestionDialogs::shownDialogFollowsItsQuestion_data() {
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<QString>("question");
    QTest::newRow("yes/no") << false << "Soubor již existuje! Přepsat ?";
    QTest::newRow("yes/no/cancel") << true << "Soubor není uložen ! Přejete si ho uložit ?";
    QTest::newRow("long") << false
                          << "Tato otázka je schválně velmi dlouhá, aby se okno muselo roztáhnout do šířky";
}

void TestQuestionDialogs::shownDialogFollowsItsQuestion() {
    QFETCH(bool, withCancel);
    QFETCH(QString, question);
    std::unique_ptr<QuestionDialog> dialog;
    if (withCancel)
        dialog = std::make_unique<TDotazFrm2>();
    else
        dialog = std::make_unique<TDotazFrm>();
    dialog->setQuestion(question);
    // The question width the dialog stores must agree with font metrics within 2 pixels, so the
    // geometry follows the rendered text.
    const int measured = QFontMetrics(dialog->font()).horizontalAdvance(question);
    QVERIFY(qAbs(dialog->questionWidth() - measured) <= 2);

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QuestionGeometry g = dialog->geometry();
    // Once shown, the widgets must match the computed geometry exactly, which ties the static
    // arithmetic to the real layout.
    QCOMPARE(dialog->width(), g.clientWidth);
    QCOMPARE(dialog->Panel->width(), g.panelWidth);
    QCOMPARE(dialog->BtAno->x(), g.anoLeft);
    QCOMPARE(dialog->BtNe->x(), g.neLeft);
    QCOMPARE(dialog->BtAno->y(), 58);
    QCOMPARE(dialog->BtAno->size(), QSize(75, 23));
    // The window moves left by leftShift from its design position, so the extra width is split
    // between both sides.
    QCOMPARE(dialog->x(), dialog->designLeft() - g.leftShift);
    // The whole question is readable in its panel.
    QVERIFY(dialog->text->sizeHint().width() <= dialog->Panel->width());
}

void TestQuestionDialogs::pictureByNumber_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("shown"); // index of the visible Image, -1 for none
    QTest::newRow("0 computer") << 0 << 0;
    QTest::newRow("1 question") << 1 << 1;
    QTest::newRow("2 cross") << 2 << 2;
    QTest::newRow("3 info") << 3 << 3;
    QTest::newRow("4 computer") << 4 << 0;
    QTest::newRow("7 computer") << 7 << 0;
    QTest::newRow("-1 none") << -1 << -1;
    QTest::newRow("-100 none") << -100 << -1;
}

void TestQuestionDialogs::pictureByNumber() {
    QFETCH(int, number);
    QFETCH(int, shown);
    TDotazFrm dialog;
    // Choosing picture 2 first means a picture left visible by an earlier call fails the check.
    dialog.setPicture(2); // a previous choice must not stay visible
    dialog.setPicture(number);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QLabel* images[] = {dialog.Image0, dialog.Image1, dialog.Image2, dialog.Image3};
    for (int i = 0; i < 4; ++i) {
        // Numbers 0 to 3 show their own image, larger numbers fall back to image 0, and negative
        // numbers hide every image.
        QCOMPARE(images[i]->isVisible(), i == shown);
        // All four pixmaps are loaded, whichever one is visible.
        QVERIFY(!images[i]->pixmap().isNull());
    }
}

void TestQuestionDialogs::designTexts() {
    TDotazFrm2 dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Dotaz"));
    QCOMPARE(dialog.toolTip(), QStringLiteral("Dialog dotazu"));
    QCOMPARE(dialog.BtAno->text(), QStringLiteral("&Ano"));
    QCOMPARE(dialog.BtNe->text(), QStringLiteral("&Ne"));
    QCOMPARE(dialog.BtStorno->text(), QStringLiteral("&Storno"));
    QCOMPARE(dialog.BtAno->toolTip(), QStringLiteral("Ano"));
    QCOMPARE(dialog.BtNe->toolTip(), QStringLiteral("Ne"));
    QCOMPARE(dialog.Image0->toolTip(), QStringLiteral("Obrázek"));
    QVERIFY(dialog.BtAno->isDefault());
    // Before any question widens them, the three-button dialog is 278 by 94 and the two-button one
    // is 192 by 94.
    QCOMPARE(dialog.size(), QSize(278, 94));
    QCOMPARE(TDotazFrm().size(), QSize(192, 94));
}

void TestQuestionDialogs::onlyTheCloseBox() {
    // The title bar asks for the caption and the close box, nothing else; the size is fixed, so
    // no window manager that honours the hints offers to maximise it.
    TDotazFrm yesNo;
    TDotazFrm2 yesNoCancel;
    yesNo.setQuestion(QStringLiteral("Smazat všechen text ?"));
    yesNo.setWindowTitle(QStringLiteral("Smazat text ?"));
    for (QuestionDialog* dialog :
         {static_cast<QuestionDialog*>(&yesNo), static_cast<QuestionDialog*>(&yesNoCancel)}) {
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // The flags are read from the native window handle after showing, since that is what the
        // window manager receives.
        const Qt::WindowFlags flags = dialog->windowHandle()->flags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowContextHelpButtonHint | Qt::WindowShadeButtonHint)));
        // Equal minimum and maximum sizes fix the size.
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        dialog->close();
    }
}

void TestQuestionDialogs::rollDownHeights() {
    // The unfolding climbs in steps of 10 up to 100 and then settles on 94, the design height.
    QCOMPARE(QuestionDialog::rollDownHeights(), (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 94}));
}

void TestQuestionDialogs::unfoldsWhenActivated() {
    TDotazFrm dialog;
    dialog.setQuestion("Smazat všechen text ?");
    HeightRecorder recorder;
    dialog.installEventFilter(&recorder);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Waiting for 100 and then for 94 lets the timed unfolding finish before the recorded heights
    // are compared.
    QTRY_VERIFY(recorder.heights.contains(100));
    QTRY_COMPARE(dialog.height(), 94);
    // From its first step on, the dialog takes every height of the unfolding in order.
    const qsizetype start = recorder.heights.indexOf(10);
    QVERIFY(start >= 0);
    QCOMPARE(recorder.heights.mid(start), QuestionDialog::rollDownHeights());
}

void TestQuestionDialogs::answers_data() {
    QTest::addColumn<bool>("withCancel");
    QTest::addColumn<QString>("action"); // a key or a button
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("cancelled");

    // Each action is tried on both kinds. Escape and the close box give answer 0 in both, but only
    // the three-button kind reports them as cancelled.
    for (bool withCancel : {false, true}) {
        const char* kind = withCancel ? "yes/no/cancel" : "yes/no";
        // Enter answers 1 because Ano is the default button.
        QTest::addRow("%s Enter", kind) << withCancel << "Enter" << 1 << false;
        QTest::addRow("%s Ano", kind) << withCancel << "BtAno" << 1 << false;
        QTest::addRow("%s Ne", kind) << withCancel << "BtNe" << 0 << false;
        QTest::addRow("%s Escape", kind) << withCancel << "Escape" << 0 << withCancel;
        QTest::addRow("%s close box", kind) << withCancel << "close" << 0 << withCancel;
    }
    // Storno exists only on the three-button dialog, where it gives answer 0 and sets cancelled.
    QTest::newRow("yes/no/cancel Storno") << true << "BtStorno" << 0 << true;
}

void TestQuestionDialogs::answers() {
    QFETCH(bool, withCancel);
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(bool, cancelled);

    // The action is queued before the blocking Show call and runs once the modal question is
    // active.
    whenQuestionShown([action](QuestionDialog* dialog) {
        if (action == "Enter")
            QTest::keyClick(dialog, Qt::Key_Return);
        else if (action == "Escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else if (action == "close")
            dialog->close();
        else
            QTest::mouseClick(dialog->findChild<QPushButton*>(action), Qt::LeftButton);
    });
    if (withCancel) {
        // ShowDotaz2 returns the answer and the cancelled flag together, while ShowDotaz returns
        // only the answer number.
        const UserDialogs::ThreeWayAnswer given = TDotazFrm2::ShowDotaz2("Neuloženo !", "Uložit ?", 1);
        QCOMPARE(given.answer, answer);
        QCOMPARE(given.cancelled, cancelled);
    } else {
        QCOMPARE(TDotazFrm::ShowDotaz("Soubor existuje!", "Přepsat ?", 1), answer);
    }
}

void TestQuestionDialogs::showSetsCaptionQuestionAndPicture() {
    QString caption, question;
    bool questionPicture = false;
    // The values are captured by reference and read after the modal call returns. Clicking Ne is
    // what ends that call.
    whenQuestionShown([&](QuestionDialog* dialog) {
        caption = dialog->windowTitle();
        question = dialog->text->text();
        // Picture number 1 must show Image1 and hide Image0.
        questionPicture = dialog->Image1->isVisible() && !dialog->Image0->isVisible();
        QTest::mouseClick(dialog->BtNe, Qt::LeftButton);
    });
    TDotazFrm2::ShowDotaz2("Neuloženo !", "Soubor není uložen ! Přejete si ho uložit ?", 1);
    QCOMPARE(caption, QStringLiteral("Neuloženo !"));
    QCOMPARE(question, QStringLiteral("Soubor není uložen ! Přejete si ho uložit ?"));
    QVERIFY(questionPicture);
}

RAVELUND_TEST_MAIN(TestQuestionDialogs)
#include "tst_questiondialogs.moc"
