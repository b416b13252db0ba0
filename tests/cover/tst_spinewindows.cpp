// The spine designer window and the barcode number dialog as the user meets them: their
// controls, what the controls change in the document, and how the main window opens them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include "cover/ui/ColorButton.h"
#include "cover/ui/CoverDesignWindows.h"
#include "cover/ui/DesignSurface.h"
#include "cover/ui/FrmNzvCD.h"
#include "cover/ui/FrmSetCK.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"
#include "support/UndoSteps.h"

using namespace Qt::StringLiterals;

namespace {
// Colour values as the scripted colour dialog answers them; the gradient test expects kRed to
// paint Qt::red and kBlue Qt::blue.
constexpr qint32 kRed = 0x0000FF;
constexpr qint32 kBlue = 0xFF0000;

// The caption of a control whatever its kind.
QString captionOf(const QWidget* widget) {
    // Labels and every QAbstractButton kind give their text; any other widget gives an empty
    // string, so rows with an empty caption skip that check.
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    return QString();
}
} // namespace

class SpineWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void designerControls_data();
    void designerControls();
    void designerControlsEditTheDocument();
    void designerFollowsUndo();
    void gradientPreviewShowsTheFirstColourAtTheTop();
    void placeIsRemembered();
    void numberDialog();
    void numberDialogConfirmedAtOnce();
    void mainWindowOpensTheWindows();

private:
    TestEnvironment m_environment;
    // Declared before m_session, which holds a reference to it, so the session is destroyed first.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<CoverSession> m_session;
    std::unique_ptr<QWidget> m_owner;
    TFrmNzvCD* m_window = nullptr;
};

void SpineWindowsTest::initTestCase() {
    TestEnvironment::seedStartDirectory(QDir::currentPath());
}

void SpineWindowsTest::init() {
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_session = std::make_unique<CoverSession>(*m_dialogs);
    m_owner = std::make_unique<QWidget>();
    m_window = new TFrmNzvCD(*m_session, m_owner.get());
    m_window->showDesigner();
}

void SpineWindowsTest::cleanup() {
    // Fails the slot if a dialog opened that the script did not expect, listing each one, or if a
    // queued answer was never used.
    QVERIFY2(m_dialogs->unexpected.isEmpty(), qPrintable(m_dialogs->unexpected.join(QLatin1String(", "))));
    QVERIFY(m_dialogs->allAnswered());
    // The owner goes first, so the window, which refers to the session, is deleted before the
    // session.
    m_owner.reset();
    m_session.reset();
}

void SpineWindowsTest::designerControls_data() {
    // One row per control: object name, expected caption (empty means unchecked) and expected
    // tooltip, which is always compared, so an empty hint requires an empty tooltip.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Label2") << "Label2"
                            << "Text:"
                            << "Informace";
    QTest::newRow("Edt") << "Edt"
                         << ""
                         << "Vložte text";
    QTest::newRow("txt") << "txt"
                         << "Tamberk CD"
                         << "Náhled";
    QTest::newRow("RxSpeedButton1") << "RxSpeedButton1"
                                    << " Písmo"
                                    << "Nastavení písma";
    QTest::newRow("ClBt1") << "ClBt1"
                           << ""
                           << "Nastaví barvu textu";
    QTest::newRow("Vlevo") << "Vlevo"
                           << ""
                           << "Zarovnávat vlevo";
    QTest::newRow("Center") << "Center"
                            << ""
                            << "Zarovnávat na střed";
    QTest::newRow("Vpravo") << "Vpravo"
                            << ""
                            << "Zarovnávat vpravo";
    QTest::newRow("txtimg") << "txtimg"
                            << "Obrázek není uložen"
                            << "Informace";
    QTest::newRow("Obr") << "Obr"
                         << "Zobrazovat obrázek"
                         << "Zobrazit obrázek";
    QTest::newRow("Roz") << "Roz"
                         << "Roztáhnout"
                         << "Roztáhnout obrázek";
    QTest::newRow("Vdl") << "Vdl"
                         << "Vedle sebe"
                         << "Obrázek zobrazit vedle sebe";
    QTest::newRow("RxSpeedButton5") << "RxSpeedButton5"
                                    << " Otevřít"
                                    << "Otevřít obrázek";
    QTest::newRow("RxSpeedButton2") << "RxSpeedButton2"
                                    << " První barva"
                                    << "Nastaví první barvu";
    QTest::newRow("RxSpeedButton3") << "RxSpeedButton3"
                                    << " Poslední barva"
                                    << "Nastaví poslední barvu";
    QTest::newRow("Prw") << "Prw"
                         << ""
                         << "Náhled";
    QTest::newRow("Label1") << "Label1"
                            << "Text loga:"
                            << "";
    QTest::newRow("EdLg") << "EdLg"
                          << ""
                          << "";
    QTest::newRow("Logo") << "Logo"
                          << "Zobrazovat logo"
                          << "Zobrazit logo";
    QTest::newRow("BtnFntLoga") << "BtnFntLoga"
                                << " Písmo"
                                << "Nastavení písma";
    QTest::newRow("ClBt2") << "ClBt2"
                           << ""
                           << "Nastaví barvu textu";
    QTest::newRow("RxSpeedButton6") << "RxSpeedButton6"
                                    << " První barva"
                                    << "Nastaví první barvu";
    QTest::newRow("RxSpeedButton7") << "RxSpeedButton7"
                                    << " Poslední barva"
                                    << "Nastaví poslední barvu";
    QTest::newRow("Label3") << "Label3"
                            << "Šířka pruhu:"
                            << "";
    QTest::newRow("SP") << "SP"
                        << ""
                        << "";
    QTest::newRow("Button1") << "Button1"
                             << "&Ok"
                             << "Zavřit dialog";
}

void SpineWindowsTest::designerControls() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QCOMPARE(m_window->windowTitle(), u"Název CD"_s);
    QCOMPARE(m_window->toolTip(), u"Boční název CD"_s);
    QCOMPARE(m_window->size(), QSize(455, 405));
    // The lookup is by object name and recursive; geometry below is in the control's parent's
    // coordinates, read against the window's rect and its direct children.
    auto* control = m_window->findChild<QWidget*>(name);
    QVERIFY(control);
    QVERIFY(control->isVisible());
    if (!caption.isEmpty())
        QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->toolTip(), hint);
    QVERIFY2(m_window->rect().contains(control->geometry()), qPrintable(name));
    // No control covers another.
    for (const QWidget* other : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The control itself and hidden children are skipped, so a hidden widget may share space
        // with a visible one.
        if (other != control && other->isVisible())
            QVERIFY2(!other->geometry().intersects(control->geometry()),
                     qPrintable(name + u" overlaps "_s + other->objectName()));
    }
}

void SpineWindowsTest::designerControlsEditTheDocument() {
    // A reference to the live document: each check below reads the state the preceding control
    // change left in it.
    const CoverDocument& doc = m_session->document();
    // Cleared first so the key clicks give exactly Hrbet rather than appending to the text the
    // window opened with.
    m_window->Edt->clear();
    QTest::keyClicks(m_window->Edt, u"Hrbet"_s);
    QCOMPARE(doc.spine.text, u"Hrbet"_s);
    QCOMPARE(m_window->txt->text(), u"Hrbet"_s);

    m_window->Vlevo->click();
    QCOMPARE(int(doc.spine.placement), int(SpinePlacement::Left));
    m_window->Vdl->click();
    QVERIFY(!doc.spine.stretchPicture);

    m_window->SP->setCurrentIndex(5);
    // The strip width picked at index 5 is stored as the logo area's height 5.
    QCOMPARE(doc.logo.IMGL.height, 5);
    QTest::keyClicks(m_window->EdLg, u"LOGO"_s);
    QCOMPARE(doc.logo.text, u"LOGO"_s);
    m_window->Logo->click();
    QVERIFY(doc.logo.shown);
    // Showing the logo takes room from the spine text area, whose CDL height must drop below 445.
    QVERIFY(doc.spine.CDL.height < 445);

    m_window->Obr->click();
    QVERIFY(!doc.spine.gradientShown);
    QCOMPARE(m_window->txtimg->text(), u"Obrázek není uložen"_s);

    // Queued before the click because ClBt1 opens the colour dialog during the click and consumes
    // this answer.
    m_dialogs->answerColor(kRed);
    m_window->ClBt1->click();
    QCOMPARE(doc.spine.font.color, kRed);
    QCOMPARE(m_window->ClBt1->faceColor(), kRed);

    m_window->Button1->click();
    // Button1 (&Ok) hides the window and leaves the session marked modified.
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_session->isModified());
}

void SpineWindowsTest::designerFollowsUndo() {
    const QString original = m_session->document().spine.text;
    m_window->Edt->selectAll();
    QTest::keyClicks(m_window->Edt, u"Jiny"_s);
    m_window->Vpravo->click();
    m_window->Logo->click();
    // Three undone steps for three changes: the four typed characters count as one step, the same
    // as each click.
    QCOMPARE(undoAllSteps(*m_session), 3);
    QCOMPARE(m_window->Edt->text(), original);
    // Undo must reach the controls too: Center checked shows the original placement was centred,
    // and the logo box is cleared.
    QVERIFY(m_window->Center->isChecked());
    QVERIFY(!m_window->Logo->isChecked());
}

void SpineWindowsTest::gradientPreviewShowsTheFirstColourAtTheTop() {
    m_dialogs->answerColor(kRed);
    // RxSpeedButton2 sets the first colour and RxSpeedButton3 the last, each from the answer
    // queued just before its click.
    m_window->RxSpeedButton2->click();
    m_dialogs->answerColor(kBlue);
    m_window->RxSpeedButton3->click();
    QCOMPARE(m_window->Prw->size(), QSize(17, 57));
    const QImage preview = m_window->Prw->grab().toImage();
    // Top row shows the first colour and bottom row the last, so the ramp runs downwards.
    QCOMPARE(preview.pixelColor(8, 0), QColor(Qt::red));
    QCOMPARE(preview.pixelColor(8, preview.height() - 1), QColor(Qt::blue));
    // Bands, not a smooth ramp: 32 colours from top to bottom.
    QSet<QRgb> colours;
    for (int y = 0; y < preview.height(); ++y)
        colours.insert(preview.pixel(8, y));
    // Distinct pixels in the middle column: 57 rows holding exactly 32 colours, so on average a
    // colour covers under two rows.
    QCOMPARE(colours.size(), 32);
}

void SpineWindowsTest::placeIsRemembered() {
    // Offset from wherever the window opened, so the check does not depend on the default place.
    const QPoint place = m_window->pos() + QPoint(37, 21);
    m_window->move(place);
    m_window->Button1->click();
    // The next run's window opens where this one was left.
    QWidget owner;
    // Declared after owner so it is destroyed first; the other order would have owner delete a
    // stack object.
    TFrmNzvCD next(*m_session, &owner);
    next.showDesigner();
    // The new window on the same session opens where the closed one was left, so the place
    // outlives the window.
    QCOMPARE(next.pos(), place);
}

void SpineWindowsTest::numberDialog() {
    TFrmSetCK dialog(*m_session);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), u"Čárový kód"_s);
    QCOMPARE(dialog.size(), QSize(140, 124));
    QCOMPARE(dialog.Edit1->text(), QString());
    QCOMPARE(dialog.CKPrw->number(), u"01234567890"_s);
    QCOMPARE(dialog.CKPrw->geometry(), QRect(1, -1, 137, 76));
    QCOMPARE(dialog.ImageButton2->toolTip(), u"Storno"_s);
    QCOMPARE(dialog.ImageButton1->toolTip(), u"Nastavit číslo"_s);

    QTest::keyClicks(dialog.Edit1, u"12345"_s);
    QCOMPARE(dialog.CKPrw->number(), u"12345"_s);
    // Typing marks the session modified at once, before any confirm or cancel.
    QVERIFY(m_session->isModified());
    // The preview draws the typed number's symbol, not the one it started with.
    const QImage typed = dialog.CKPrw->grab().toImage();
    dialog.Edit1->setText(u"01234567890"_s);
    // Setting the default back must change the picture, so the preview redraws for the typed
    // number rather than keeping its first drawing.
    QVERIFY(dialog.CKPrw->grab().toImage() != typed);

    dialog.ImageButton2->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Storno rejects, and the document's number is neither the typed 12345 nor the preview's
    // default.
    QCOMPARE(m_session->document().CK.number, u"02394243051"_s);
}

void SpineWindowsTest::numberDialogConfirmedAtOnce() {
    TFrmSetCK dialog(*m_session);
    dialog.show();
    dialog.ImageButton1->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_session->document().CK.number, u"01234567890"_s);
}

void SpineWindowsTest::mainWindowOpensTheWindows() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    auto* commands = window.findChild<CoverDesignWindows*>();
    QVERIFY(commands);
    auto* button = window.findChild<QToolButton*>(u"LRBtn"_s);
    QVERIFY(button);
    QCOMPARE(button->text(), u" Název CD"_s);
    QCOMPARE(button->toolTip(), u"Editace bočního textu"_s);
    QVERIFY(button->isVisible());

    TFrmNzvCD* designer = commands->spineDesigner();
    QVERIFY(designer);
    // The designer exists before the button is clicked and starts hidden; the click only shows it.
    QVERIFY(!designer->isVisible());
    button->click();
    QVERIFY(designer->isVisible());
    QVERIFY(designer->windowFlags() & Qt::Tool);
    QCOMPARE(designer->parentWidget(), &window);
    designer->Button1->click();
    QVERIFY(!designer->isVisible());

    // A click on a strip opens the same window again.
    auto* surface = window.findChild<DesignSurface*>();
    const ElementRect strip = window.session().document().spine.CDR;
    // Centre of the CDR strip with integer halves: left 10, width 25 gives x 22.
    const QPoint inside(strip.left + strip.width / 2, strip.top + strip.height / 2);
    QTest::mouseClick(surface, Qt::LeftButton, {}, inside);
    QVERIFY(designer->isVisible());
    // Still one designer child, so the strip click reuses the window the button showed.
    QCOMPARE(window.findChildren<TFrmNzvCD*>().size(), 1);

    // "&Nastavit číslo" shows the number dialog modally; confirmed at once it sets its number.
    window.session().setModified(false);
    // The zero-delay timer fires inside the modal dialog's event loop, finds it as the active
    // modal widget and clicks its OK button; with no modal dialog up it clicks nothing.
    QTimer::singleShot(0, &window, [] {
        auto* dialog = qobject_cast<TFrmSetCK*>(QApplication::activeModalWidget());
        if (dialog)
            dialog->ImageButton1->click();
    });
    // Returns only after the dialog closes, so the checks below see the confirmed number.
    window.Nastavit1->trigger();
    QCOMPARE(window.session().document().CK.number, u"01234567890"_s);
    QCOMPARE(window.session().document().CK.rect.width, 137);
    QVERIFY(window.session().isModified());
}

QTEST_MAIN(SpineWindowsTest)
#include "tst_spinewindows.moc"
