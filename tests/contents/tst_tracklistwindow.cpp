// "Vložit skladby ze značek" as the user meets it: the track-list window with its preview, the
// progress window of a long reading, and the command of the main window end to end with
// scripted dialogs on fixture files encoded and tagged at test time.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <thread>

#include "audio/AudioFixtures.h"
#include "contents/ui/FrmSkladby.h"
#include "contents/ui/TagReadProgress.h"
#include "shell/ui/FrmMain.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {

// Runs `step` on the track-list window once it is shown; the tags are read before it opens.
void whenTrackWindowShown(std::function<void(TFrmSkladby*)> step) {
    // A polling timer, not a single shot: the tags are read before the window opens, possibly
    // behind a progress window, so it checks every 10 ms until the active modal widget is a
    // visible TFrmSkladby.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, step] {
        auto* window = qobject_cast<TFrmSkladby*>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped and scheduled for deletion before the step runs, so the step runs once even if
        // it spins the event loop; the timer has no parent and frees itself here.
        poll->stop();
        poll->deleteLater();
        step(window);
    });
    poll->start();
}

// Fixture track under /hudba/, with the duration in milliseconds.
TrackFile track(const QString& relativePath, int number, qint64 durationMs, const QString& title) {
    TrackFile file;
    file.path = QStringLiteral("/hudba/") + relativePath;
    file.relativePath = relativePath;
    file.tags.title = title;
    file.tags.trackNumber = number;
    file.tags.durationMs = durationMs;
    return file;
}

// Stands for the reading: records what it was asked and answers from a prepared result.
struct ScriptedReading {
    // Each call appends its folder and its subfolder choice, in order, so tests can check how
    // often and with what the window read.
    QStringList folders;
    QList<bool> subfolders;
    TrackScanResult result;

    // The returned function captures this, so the ScriptedReading must outlive the window that
    // holds it.
    TFrmSkladby::ReadFolder reader() {
        return [this](const QString& folder, bool includeSubfolders) -> std::optional<TrackScanResult> {
            folders.append(folder);
            subfolders.append(includeSubfolders);
            // Answers every call with the current result, even when that was changed after the
            // window was built, and never with an empty optional.
            return result;
        };
    }
};

// Clicks a check box or option on its box, as a wide one takes clicks only there and on its text.
void clickBox(QAbstractButton* button) {
    // 6 pixels in from the left edge and halfway down.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

QStringList previewLines(const TFrmSkladby& window) {
    return window.Nahled->toPlainText().split(QLatin1Char('\n'));
}

} // namespace

class TestTrackListWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windowDefaults();
    void previewFollowsTheChoices();
    void longListPreviewShowsTheStartAndTheTotal();
    void anotherFolderAndSubfoldersAreReadAgain();
    void nothingToInsert();
    void progressWindowStopsTheReading();
    void commandAppendsTheTrackListAsOneStep();
    void commandCancelledChangesNothing_data();
    void commandCancelledChangesNothing();

private:
    // The Album folder inside m_work, encoded and tagged once for all tests by initTestCase.
    QString m_fixtures;
    QTemporaryDir m_work;
};

void TestTrackListWindow::initTestCase() {
    TestEnvironment::seedStartDirectory(QDir::currentPath());
    m_fixtures = QDir(m_work.path()).filePath(QStringLiteral("Album"));
    // makeAudioFixtures returns an empty string on success, otherwise the message that fails the
    // test.
    const QString failure = makeAudioFixtures(m_fixtures);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestTrackListWindow::windowDefaults() {
    ScriptedReading reading;
    // The tracks are given with number 2 first, so the preview proves the sorting by number.
    reading.result.tracks = {track("02.mp3", 2, 61000, "Druhá"), track("01.mp3", 1, 59600, "První")};
    reading.result.unreadable = {"vadný.mp3", "prázdný.ogg", "zkrácený.flac"};
    TFrmSkladby window(QStringLiteral("/hudba"), {}, reading.reader());
    // One read with the given folder and subfolders included, the default.
    QVERIFY(window.readTracks());
    QCOMPARE(reading.folders, QStringList{"/hudba"});
    QCOMPARE(reading.subfolders, QList<bool>{true});

    QCOMPARE(window.windowTitle(), QStringLiteral("Vložit skladby ze značek"));
    QCOMPARE(window.Adresar->text(), QStringLiteral("/hudba"));
    QVERIFY(window.Podadresare->isChecked());
    QCOMPARE(window.Format->currentText(), QStringLiteral("%n. %t (%d)"));
    QVERIFY(window.Format->count() > 2);
    QVERIFY(window.Format->isEditable());
    QVERIFY(window.PodleCisla->isChecked());
    QVERIFY(!window.Celkem->isChecked());
    QCOMPARE(window.Button1->text(), QStringLiteral("&Vložit"));
    QCOMPARE(window.Button2->text(), QStringLiteral("&Storno"));
    QVERIFY(window.Button1->isDefault());
    QVERIFY(window.Button1->isEnabled());
    // 59600 ms shows as 1:00, so seconds are rounded, not cut off; 61000 ms gives 1:01.
    QCOMPARE(previewLines(window), (QStringList{"1. První (1:00)", "2. Druhá (1:01)"}));
    // The total is 120600 ms, shown as 2:01; the Czech nouns take the plural form for their counts
    // (compare "1 soubor" and "11 skladeb" below).
    QCOMPARE(window.Stav->text(), QStringLiteral("2 skladby, celkem 2:01, 3 soubory nešlo přečíst"));
    // The tooltip names the files that could not be read.
    QVERIFY(window.Stav->toolTip().contains(QStringLiteral("zkrácený.flac")));
}

void TestTrackListWindow::previewFollowsTheChoices() {
    ScriptedReading reading;
    reading.result.tracks = {track("b10.mp3", 1, 1000, "Jedna"), track("b2.mp3", 2, 2000, "Dvě")};
    TFrmSkladby window(QStringLiteral("/hudba"), {}, reading.reader());
    window.readTracks();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.Format->setFocus();
    window.Format->lineEdit()->selectAll();
    // Typing into the editable format box redraws the preview on every change.
    QTest::keyClicks(window.Format->lineEdit(), QStringLiteral("%t - %d"));
    QCOMPARE(previewLines(window), (QStringList{"Jedna - 0:01", "Dvě - 0:02"}));
    clickBox(window.PodleNazvu);
    // Dvě comes first, which fits the titles' order and the natural order of b2 before b10, but
    // not the plain character order of the file names, where b10 precedes b2.
    QCOMPARE(previewLines(window), (QStringList{"Dvě - 0:02", "Jedna - 0:01"}));
    clickBox(window.Celkem);
    // The total line adds 1000 and 2000 ms: 0:03.
    QCOMPARE(previewLines(window), (QStringList{"Dvě - 0:02", "Jedna - 0:01", "Celkem 0:03"}));
    window.Format->setCurrentIndex(1); // a preset
    QCOMPARE(previewLines(window).first(), QStringLiteral("2. Dvě"));
    // lines() gives what will be inserted, matching the preview, total line included.
    QCOMPARE(window.lines(), (QStringList{"2. Dvě", "1. Jedna", "Celkem 0:03"}));
}

void TestTrackListWindow::longListPreviewShowsTheStartAndTheTotal() {
    ScriptedReading reading;
    for (int i = 1; i <= 25; ++i)
        reading.result.tracks.push_back(
            track(QStringLiteral("%1.flac").arg(i), i, 100000, QStringLiteral("S%1").arg(i)));
    TFrmSkladby window(QStringLiteral("/hudba"), {}, reading.reader());
    window.readTracks();
    window.Celkem->setChecked(true);
    const QStringList preview = previewLines(window);
    // The preview keeps kPreviewLines tracks, then one ellipsis line, then the total.
    QCOMPARE(preview.size(), TFrmSkladby::kPreviewLines + 2);
    QCOMPARE(preview.first(), QStringLiteral("1. S1 (1:40)"));
    QCOMPARE(preview.at(TFrmSkladby::kPreviewLines), QStringLiteral("…"));
    // 25 tracks of 100 s make 2500 s, shown as 41:40.
    QCOMPARE(preview.last(), QStringLiteral("Celkem 41:40"));
    // 25 tracks plus the total line, none left out as in the preview.
    QCOMPARE(window.lines().size(), 26); // everything is inserted
}

void TestTrackListWindow::anotherFolderAndSubfoldersAreReadAgain() {
    ScriptedReading reading;
    reading.result.tracks = {track("a.mp3", 1, 1000, "A")};
    // The folder chooser is asked once per Zmenit click; the list holds exactly the two answers
    // the clicks below use, the first one cancelling.
    QStringList offered{QString(), QStringLiteral("/jinde")};
    TFrmSkladby window(
        QStringLiteral("/hudba"), [&offered] { return offered.takeFirst(); }, reading.reader());
    window.readTracks();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(window.Zmenit, Qt::LeftButton); // cancelled: nothing read again
    QCOMPARE(reading.folders.size(), 1);
    QTest::mouseClick(window.Zmenit, Qt::LeftButton);
    QCOMPARE(reading.folders, (QStringList{"/hudba", "/jinde"}));
    QCOMPARE(window.Adresar->text(), QStringLiteral("/jinde"));
    clickBox(window.Podadresare);
    QCOMPARE(reading.folders.last(), QStringLiteral("/jinde"));
    // The first read, then /jinde with subfolders, then /jinde again once the box was unticked.
    QCOMPARE(reading.subfolders, (QList<bool>{true, true, false}));
}

void TestTrackListWindow::nothingToInsert() {
    ScriptedReading reading;
    TFrmSkladby window(QStringLiteral("/prázdno"), {}, reading.reader());
    window.readTracks();
    // With no tracks Vložit is disabled.
    QVERIFY(!window.Button1->isEnabled());
    QCOMPARE(window.Stav->text(), QStringLiteral("V adresáři nejsou žádné zvukové soubory"));
    // The reader answers from the current result, so changing it here changes the next read.
    reading.result.unreadable = {"a.mp3"};
    window.readTracks();
    QVERIFY(!window.Button1->isEnabled());
    QCOMPARE(window.Stav->text(), QStringLiteral("1 soubor nešlo přečíst"));
}

void TestTrackListWindow::progressWindowStopsTheReading() {
    QWidget owner;
    owner.show();
    // Atomic because the work function loops on stopRequested while the user-interface thread goes
    // on running.
    std::atomic<bool> sawStop{false};
    bool repainted = false;
    QTimer repaint;
    connect(&repaint, &QTimer::timeout, [&repainted] { repainted = true; });
    repaint.start(20);
    // After 300 ms, while the reading still waits, the dialog must be open and its Storno button
    // is pressed.
    QTimer::singleShot(300, [&owner] {
        auto* dialog = owner.findChild<QProgressDialog*>(QStringLiteral("TagReadProgress"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        auto* stop = dialog->findChild<QPushButton*>();
        QVERIFY(stop);
        QCOMPARE(stop->text(), QStringLiteral("&Storno"));
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    const std::optional<TrackScanResult> result =
        TagReadProgress(&owner, 0).run([&sawStop](TrackScanProgress& progress) {
            // A found count and the listed flag give the dialog something to show.
            progress.filesFound = 3;
            progress.listed = true;
            // A reading that only ends when told to.
            while (!progress.stopRequested.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            sawStop = true;
            return TrackScanResult{};
        });
    // A stopped reading gives an empty optional, even though the work function returned a result.
    QVERIFY(!result);
    QVERIFY(sawStop.load());
    QVERIFY(repainted); // the user-interface thread kept running meanwhile
    // The dialog is gone once run returns.
    QVERIFY(!owner.findChild<QProgressDialog*>(QStringLiteral("TagReadProgress")));

    // A reading that ends by itself gives its result.
    const std::optional<TrackScanResult> done = TagReadProgress(&owner).run([](TrackScanProgress&) {
        TrackScanResult scan;
        scan.unreadable = {"x.mp3"};
        return scan;
    });
    QVERIFY(done);
    QCOMPARE(done->unreadable, QStringList{"x.mp3"});
}

void TestTrackListWindow::commandAppendsTheTrackListAsOneStep() {
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    CoverSession& session = window.session();
    // A line already present, which the inserted list must follow.
    session.setMemoLines(&CoverDocument::BTo, {QStringLiteral("Dřívější řádek")});
    const CoverDocument before = session.document();
    // Clean state, so the checks below see only what the command did.
    session.setModified(false);
    session.clearUndoHistory();

    // The one folder dialog of the command gets the fixtures folder.
    dialogs.answerFolder(m_fixtures);
    whenTrackWindowShown([](TFrmSkladby* tracks) {
        QCOMPARE(tracks->Stav->text(), QStringLiteral("11 skladeb, celkem 0:26, 3 soubory nešlo přečíst"));
        tracks->Celkem->setChecked(true);
        tracks->Format->setCurrentText(QStringLiteral("%n %t"));
        QTest::mouseClick(tracks->Button1, Qt::LeftButton);
    });
    // The trigger runs the whole command before returning: folder dialog, reading, then the
    // track-list window.
    window.Vloitskladbyzeznaek1->trigger();

    // Exactly one dialog was asked, and it was the folder chooser.
    QVERIFY2(dialogs.unexpected.isEmpty(), qPrintable(dialogs.unexpected.join(", ")));
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(dialogs.asked.first().kind, QStringLiteral("chooseFolder"));
    const CoverDocument& doc = session.document();
    // The order is what the fixtures' tags give under the default sorting by number, with the
    // total line at the end.
    QCOMPARE(doc.BTo.lines,
             (QStringList{"Dřívější řádek", "1 Pěšina", "2 Šťastný den", "4 Řeřicha", "5 Jídelníček",
                          "6 Čtvrtek", "7 Žluťoučký kůň", "8 Ďolíček", "9 Hřebínek", "9 notags", "10 notags",
                          "3 Příliš žluťoučký kůň", "Celkem 0:26"}));
    // The text form stays equal to the lines joined by newlines.
    QCOMPARE(doc.BTo2.text, doc.BTo.lines.join(QLatin1Char('\n')));
    QVERIFY(session.isModified());
    QVERIFY(window.Fsave2->isEnabled());
    QVERIFY(window.Vloitskladbyzeznaek1->isEnabled());

    // One step back restores the list as it was.
    QVERIFY(session.canUndo());
    session.undo();
    QCOMPARE(session.document().BTo.lines, before.BTo.lines);
    QCOMPARE(session.document().BTo2.text, before.BTo2.text);
    QVERIFY(!session.canUndo());

    // The next use offers the choices of the list inserted.
    dialogs.answerFolder(m_fixtures);
    bool offered = false;
    whenTrackWindowShown([&offered](TFrmSkladby* tracks) {
        // The window opens again with the format, total, sorting and subfolder choices last used.
        offered = tracks->Celkem->isChecked() && tracks->Format->currentText() == QStringLiteral("%n %t") &&
                  tracks->PodleCisla->isChecked() && tracks->Podadresare->isChecked();
        QTest::mouseClick(tracks->Button2, Qt::LeftButton);
    });
    window.Vloitskladbyzeznaek1->trigger();
    QVERIFY(offered);
}

void TestTrackListWindow::commandCancelledChangesNothing_data() {
    QTest::addColumn<bool>("folderChosen");
    QTest::newRow("folder dialog cancelled") << false;
    QTest::newRow("track-list window cancelled") << true;
}

void TestTrackListWindow::commandCancelledChangesNothing() {
    QFETCH(bool, folderChosen);
    ScriptedDialogs dialogs;
    TFrmMain window(dialogs);
    window.show();
    CoverSession& session = window.session();
    session.setModified(false);
    session.clearUndoHistory();
    const QStringList before = session.document().BTo.lines;

    // An empty answer cancels the folder dialog, so no reading and no track window follow.
    dialogs.answerFolder(folderChosen ? m_fixtures : QString());
    if (folderChosen) {
        whenTrackWindowShown([](TFrmSkladby* tracks) { QTest::mouseClick(tracks->Button2, Qt::LeftButton); });
    }
    window.Vloitskladbyzeznaek1->trigger();
    QVERIFY(dialogs.unexpected.isEmpty());
    // The prepared folder answer must have been used in both rows.
    QVERIFY(dialogs.allAnswered());
    QCOMPARE(session.document().BTo.lines, before);
    QVERIFY(!session.isModified());
    QVERIFY(!session.canUndo());
    // The command stays available after either way of cancelling.
    QVERIFY(window.Vloitskladbyzeznaek1->isEnabled());
}

RAVELUND_TEST_MAIN(TestTrackListWindow)
#include "tst_tracklistwindow.moc"
