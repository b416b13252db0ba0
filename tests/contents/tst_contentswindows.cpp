// The contents listing's windows driven as a user would: the mask window, the insert-folders
// window and the progress of a long search.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "contents/ContentsListing.h"
#include "contents/FolderPreview.h"
#include "contents/ui/ContentsCommands.h"
#include "contents/ui/DirectoryList.h"
#include "contents/ui/FrmMaska.h"
#include "contents/ui/FrmVlozDir.h"
#include "contents/ui/SearchProgress.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {

// Runs `step` on the next modal window once it is shown.
void whenModalShown(std::function<void(QWidget*)> step) {
    // The zero-delay timer only fires once events are processed, so the step has to be scheduled
    // before the call that opens the modal window and blocks; by the time it fires, that window is
    // expected to be the active modal one.
    QTimer::singleShot(0, [step] {
        QWidget* modal = QApplication::activeModalWidget();
        // Inside the lambda QVERIFY returns only from the lambda: a missing window is recorded as
        // a failure, but the step is skipped and the test function goes on.
        QVERIFY(modal);
        step(modal);
    });
}

// Expected head of a preview: the lines folderPreviewLines gives for the path from the folder's
// drive root down to it, with an empty third argument; callers append the subfolder lines they
// expect.
QStringList pathLinesOf(const QString& folder) {
    return folderPreviewLines(driveRootOf(folder), folder, {});
}

// Writes to the same native settings store, group and key that the insert-folders window reads, so
// each test picks where the folder list starts; an empty folder removes the key, which gives the
// first-use case.
void rememberFolder(const QString& folder) {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                    QStringLiteral("Velmora"));
    store.beginGroup(TFrmVlozDir::kSettingsGroup);
    if (folder.isEmpty())
        store.remove(TFrmVlozDir::kLastFolderKey);
    else
        store.setValue(TFrmVlozDir::kLastFolderKey, folder);
}

// Reads back what the window stored; an absent key gives an empty string.
QString lastFolder() {
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kavrin"),
                    QStringLiteral("Velmora"));
    store.beginGroup(TFrmVlozDir::kSettingsGroup);
    return store.value(TFrmVlozDir::kLastFolderKey).toString();
}

// Row of the first list line equal to the text, or -1 when no line matches; indexOf returns
// qsizetype, hence the cast to int.
int rowOf(const DirectoryList& list, const QString& text) {
    return int(list.lines().indexOf(text));
}

} // namespace

// Each slot drives the real windows; init runs before every one of them, so each test starts in
// the Music folder with that folder remembered.
class TestContentsWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void maskWindowDefaults();
    void maskWindowChoices_data();
    void maskWindowChoices();
    void askFileMaskShowsTheWindow();
    void insertFoldersStartsInTheFolderLastUsed();
    void insertFoldersStartsInTheDocumentsFolder_data();
    void insertFoldersStartsInTheDocumentsFolder();
    void homeFolderIsADriveOfItsOwn();
    void movingInTheListChangesCurrentDirectory();
    void insertedLinesAreThePreviewAsEdited_data();
    void insertedLinesAreThePreviewAsEdited();
    void insertFoldersCommandCancelled();
    void longSearchShowsProgressAndCanStop();

private:
    // One temporary tree for the whole test object; init recreates its folders before every test,
    // and mkpath also succeeds when a folder already exists.
    QTemporaryDir m_tree;
};

void TestContentsWindows::init() {
    // Music gets Rock, with three subfolders, and Jazz, so previews have both a folder with
    // children and one without.
    QVERIFY(QDir(m_tree.path()).mkpath(QStringLiteral("Music/Rock/Queen")));
    QVERIFY(QDir(m_tree.path()).mkpath(QStringLiteral("Music/Rock/ABBA")));
    // The dot-named folder never shows in the expected previews (Rock lists only ABBA and Queen),
    // so it checks that hidden folders are left out.
    QVERIFY(QDir(m_tree.path()).mkpath(QStringLiteral("Music/Rock/.hidden")));
    QVERIFY(QDir(m_tree.path()).mkpath(QStringLiteral("Music/Jazz")));
    // Later tests read QDir::currentPath() as the music folder, so this must succeed before
    // rememberFolder stores it.
    QVERIFY(QDir::setCurrent(QDir(m_tree.path()).filePath(QStringLiteral("Music"))));
    // The folder list starts where the user last was in it: here, in the music folder.
    rememberFolder(QDir::currentPath());
}

void TestContentsWindows::maskWindowDefaults() {
    // Never shown: the titles, size, texts and defaults are checked as the constructor leaves
    // them.
    TFrmMaska window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Maska souboru..."));
    QCOMPARE(window.toolTip(), QStringLiteral("Druh masky"));
    QCOMPARE(window.size(), QSize(280, 132));
    QVERIFY(window.Vse->isChecked());
    QCOMPARE(window.Maska->text(), QStringLiteral("*.*"));
    QCOMPARE(window.RxLabel1->text(), QStringLiteral("Zvolte masku :"));
    QCOMPARE(window.RxLabel2->text(), QStringLiteral("*.MP3"));
    QCOMPARE(window.RxLabel3->text(), QStringLiteral("*.WAV"));
    QCOMPARE(window.Button1->text(), QStringLiteral("&Ok"));
    QVERIFY(window.Button1->isDefault());
    QCOMPARE(window.Button2->text(), QStringLiteral("&Storno"));
    QCOMPARE(window.Vse->toolTip(), QStringLiteral("Vlastní maska"));
    QCOMPARE(window.MP3->toolTip(), QStringLiteral("Soubory s příponou MP3"));
    QCOMPARE(window.WAV->toolTip(), QStringLiteral("Soubory s příponou Wav"));
    QCOMPARE(window.Button1->toolTip(), QStringLiteral("Pokračovat"));
    QCOMPARE(window.Button2->toolTip(), QStringLiteral("Stornovat"));
}

void TestContentsWindows::maskWindowChoices_data() {
    // Steps: "click NAME" clicks a control, "type TEXT" replaces the edit's text, "key Enter",
    // "key Escape", "close" uses the title-bar button.
    QTest::addColumn<QStringList>("steps");
    // The expected chosenMask(); every way of cancelling (Storno, Escape, title-bar close) expects
    // "storno".
    QTest::addColumn<QString>("mask");

    QTest::newRow("Ok keeps the default") << QStringList{"click Button1"} << "*.*";
    QTest::newRow("MP3 option") << QStringList{"click MP3", "click Button1"} << "*.MP3";
    // A click on a label must select the option it belongs to, which the expected mask proves.
    QTest::newRow("WAV label selects its option")
        << QStringList{"click RxLabel3", "click Button1"} << "*.WAV";
    QTest::newRow("MP3 label selects its option") << QStringList{"click RxLabel2", "key Enter"} << "*.MP3";
    QTest::newRow("own mask typed") << QStringList{"type *.ogg", "key Enter"} << "*.ogg";
    // An option only pre-fills the edit; text typed afterwards is what the window returns.
    QTest::newRow("option only pre-fills the edit")
        << QStringList{"click WAV", "type *.flac", "click Button1"} << "*.flac";
    // Picking the own-mask option through its label keeps whatever the edit already holds, here
    // the text the MP3 option put there.
    QTest::newRow("own option keeps the filled text")
        << QStringList{"click MP3", "click RxLabel1", "click Button1"} << "*.MP3";
    QTest::newRow("Storno") << QStringList{"click MP3", "click Button2"} << "storno";
    QTest::newRow("Escape") << QStringList{"type *.mp3", "key Escape"} << "storno";
    QTest::newRow("title-bar close") << QStringList{"click WAV", "close"} << "storno";
}

void TestContentsWindows::maskWindowChoices() {
    QFETCH(QStringList, steps);
    QFETCH(QString, mask);

    TFrmMaska window;
    // The window is shown and exposed so that clicks and keys reach real, visible widgets.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString& step : steps) {
        // section(' ', 1) keeps everything after the first space, so "type *.ogg" gives "*.ogg"
        // and a text containing spaces stays whole.
        const QString argument = step.section(QLatin1Char(' '), 1);
        if (step.startsWith(QLatin1String("click "))) {
            // Controls are found by object name, so step names must match the widgets' object
            // names; QVERIFY2 reports the one that is missing.
            auto* target = window.findChild<QWidget*>(argument);
            QVERIFY2(target, qPrintable(argument));
            // A point 2 pixels in from the left edge and halfway down lands on an option's
            // indicator or the start of a label's text, where a wide control takes clicks.
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, target->height() / 2));
        } else if (step.startsWith(QLatin1String("type "))) {
            // Focus plus select-all makes the typed text replace the edit's contents instead of
            // adding to them.
            window.Maska->setFocus();
            window.Maska->selectAll();
            QTest::keyClicks(window.Maska, argument);
        } else if (step == QLatin1String("key Enter")) {
            // Keys go to the focused widget, as a real keyboard does, falling back to the window
            // itself when nothing has focus.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                            Qt::Key_Return);
        } else if (step == QLatin1String("key Escape")) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window,
                            Qt::Key_Escape);
        } else if (step == QLatin1String("close")) {
            window.close();
        }
    }
    // Every row must end with the window hidden, whether it was accepted or cancelled.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.chosenMask(), mask);
}

void TestContentsWindows::askFileMaskShowsTheWindow() {
    // askFileMask shows the window modally and blocks until it closes, so the clicks are scheduled
    // before the call.
    whenModalShown([](QWidget* modal) {
        auto* window = qobject_cast<TFrmMaska*>(modal);
        QVERIFY(window);
        QTest::mouseClick(window->MP3, Qt::LeftButton, {}, QPoint(2, window->MP3->height() / 2));
        QTest::mouseClick(window->Button1, Qt::LeftButton);
    });
    QCOMPARE(TFrmMaska::askFileMask(nullptr), QStringLiteral("*.MP3"));
}

void TestContentsWindows::insertFoldersStartsInTheFolderLastUsed() {
    const QString music = QDir::currentPath();
    // Opening the window moves nothing: the process stays where it stood.
    QVERIFY(QDir::setCurrent(m_tree.path()));
    TFrmVlozDir window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), QStringLiteral("Vyberte adresář který chcete vložit..."));
    QCOMPARE(window.size(), QSize(500, 385));
    QCOMPARE(window.Button1->text(), QStringLiteral("&Vložit"));
    QVERIFY(window.Button1->isDefault());
    QCOMPARE(window.Button2->text(), QStringLiteral("&Storno"));
    // The list opens in the remembered Music folder, not in the process's current folder.
    QCOMPARE(window.dir->folder(), music);
    QCOMPARE(window.dir->lines().first(), driveRootOf(music));
    QCOMPARE(window.DriveComboBox1->currentData().toString(), driveRootOf(music));
    // The path lines of Music, then its subfolders in sorted order, Jazz before Rock.
    QCOMPARE(window.Memo1->toPlainText().split(QLatin1Char('\n')),
             (pathLinesOf(music) + QStringList{"Jazz", "Rock"}));
    // Compared in canonical form, as the process's current path may be spelled differently from
    // the temporary path.
    QCOMPARE(QDir::currentPath(), QFileInfo(m_tree.path()).canonicalFilePath());
}

void TestContentsWindows::insertFoldersStartsInTheDocumentsFolder_data() {
    // Also the data for insertFoldersStartsInTheDocumentsFolder, which reads each row's columns.
    QTest::addColumn<QString>("remembered"); // "-" for none
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("start"); // "documents" or "home"
    QTest::newRow("first time") << "-" << true << "documents";
    // A remembered folder that no longer exists counts as none.
    QTest::newRow("remembered folder gone") << "/nonexistent/folder" << true << "documents";
    // Without a documents folder the window falls back to the home folder.
    QTest::newRow("no documents folder") << "-" << false << "home";
}

void TestContentsWindows::insertFoldersStartsInTheDocumentsFolder() {
    QFETCH(QString, remembered);
    QFETCH(bool, documentsExist);
    QFETCH(QString, start);
    rememberFolder(remembered == QLatin1String("-") ? QString() : remembered);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Guard before the next lines create, or recursively delete, the documents folder: the test
    // environment must have placed home away from the real user's.
    QVERIFY(documents.startsWith(QDir::homePath())); // the test's own home, never the user's
    if (documentsExist)
        QVERIFY(QDir().mkpath(QDir(documents).filePath(QStringLiteral("Projekty"))));
    else
        QVERIFY(QDir(documents).removeRecursively());

    TFrmVlozDir window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QString expected = start == QLatin1String("documents") ? documents : QDir::homePath();
    // Canonical form, for the same reason as in the test above.
    QCOMPARE(window.dir->folder(), QFileInfo(expected).canonicalFilePath());
    // Never the program's own hidden folder, wherever the process stands.
    QVERIFY(window.dir->folder() != QDir::currentPath());
    // SkipEmptyParts makes an empty preview an empty list rather than one empty string.
    const QStringList preview = window.Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Only the documents folder's own name heads the preview, not a path from the filesystem root,
    // because the home folder counts as a drive (see homeFolderIsADriveOfItsOwn).
    QCOMPARE(preview, (documentsExist ? QStringList{QDir(documents).dirName(), "Projekty"} : QStringList{}));
}

void TestContentsWindows::homeFolderIsADriveOfItsOwn() {
    const QString home = homeFolder();
    const QString album = QDir(home).filePath(QStringLiteral("Hudba/Album"));
    // CD2 is made before CD1, so the sorted preview does not merely follow creation order.
    QVERIFY(QDir().mkpath(QDir(album).filePath(QStringLiteral("CD2"))));
    QVERIFY(QDir().mkpath(QDir(album).filePath(QStringLiteral("CD1"))));
    rememberFolder(album);

    TFrmVlozDir window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The home folder comes first among the drives, named after itself.
    QCOMPARE(window.DriveComboBox1->itemData(0).toString(), home);
    QCOMPARE(window.DriveComboBox1->itemText(0), QDir(home).dirName());
    QCOMPARE(window.DriveComboBox1->currentIndex(), 0);
    // The preview reads as on a drive: the path below the home folder, then the subfolders.
    QCOMPARE(window.dir->lines().first(), home);
    // Below the home folder the path is Hudba then Album, followed by Album's subfolders in sorted
    // order.
    QCOMPARE(window.Memo1->toPlainText().split(QLatin1Char('\n')),
             (QStringList{"Hudba", "Album", "CD1", "CD2"}));

    // Another drive and back: the home drive keeps its own folder.
    const int root = window.DriveComboBox1->findData(volumeRootOf(home));
    // Index 0 is the home folder, so the real root must come later.
    QVERIFY(root > 0);
    // setCurrentIndex alone does not emit activated, which Qt sends only for user interaction, so
    // the test emits it as the user's choice.
    window.DriveComboBox1->setCurrentIndex(root);
    emit window.DriveComboBox1->activated(root);
    QCOMPARE(window.dir->folder(), volumeRootOf(home));
    window.DriveComboBox1->setCurrentIndex(0);
    emit window.DriveComboBox1->activated(0);
    // Back on the home drive the list returns to Album, the folder it was in there, and the
    // process moves with it.
    QCOMPARE(window.dir->folder(), album);
    QCOMPARE(QDir::currentPath(), album);
}

void TestContentsWindows::movingInTheListChangesCurrentDirectory() {
    const QString music = QDir::currentPath();
    const QString rock = QDir(music).filePath(QStringLiteral("Rock"));
    {
        TFrmVlozDir window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Enter opens the selected line and does not press the default button.
        window.dir->setFocus();
        window.dir->setCurrentRow(rowOf(*window.dir, QStringLiteral("Rock")));
        QTest::keyClick(window.dir, Qt::Key_Return);
        // The window stays open, so Return opened the line without pressing the default Vložit
        // button.
        QVERIFY(window.isVisible());
        QCOMPARE(QDir::currentPath(), rock);
        // Rock's path lines are Music's plus "Rock"; its children follow, the dot-named folder
        // left out.
        QCOMPARE(window.Memo1->toPlainText().split(QLatin1Char('\n')),
                 (pathLinesOf(music) + QStringList{"Rock", "ABBA", "Queen"}));

        // A double click on a line of the path goes back up.
        const int musicRow = rowOf(*window.dir, QStringLiteral("Music"));
        // List items are painted in the viewport, so clicks use the item's rectangle in viewport
        // coordinates.
        const QRect line = window.dir->visualItemRect(window.dir->item(musicRow));
        QTest::mouseClick(window.dir->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(QDir::currentPath(), rock); // a single click only selects
        QTest::mouseDClick(window.dir->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(QDir::currentPath(), music);

        window.dir->setCurrentRow(rowOf(*window.dir, QStringLiteral("Jazz")));
        // The keypad Enter key opens a line just as Return does.
        QTest::keyClick(window.dir, Qt::Key_Enter);
        QCOMPARE(window.Memo1->toPlainText().split(QLatin1Char('\n')),
                 (pathLinesOf(music) + QStringList{"Jazz"}));
        // Storno: the move to Jazz must survive the cancelled window.
        QTest::mouseClick(window.Button2, Qt::LeftButton);
    }
    // The move outlives the window, even when it was cancelled.
    const QString jazz = QDir(music).filePath(QStringLiteral("Jazz"));
    QCOMPARE(QDir::currentPath(), jazz);
    // And the list starts there next time, in this run or the next.
    QCOMPARE(lastFolder(), jazz);
    // Away from Jazz, the next window's start can only come from the stored folder.
    QVERIFY(QDir::setCurrent(m_tree.path()));
    TFrmVlozDir again;
    // Not shown: the start folder is already set by the constructor.
    QCOMPARE(again.dir->folder(), jazz);
}

void TestContentsWindows::insertedLinesAreThePreviewAsEdited_data() {
    // Also the data for insertedLinesAreThePreviewAsEdited; "inserted" is filled in by the test
    // for the "-" row, since it depends on the current path.
    QTest::addColumn<QString>("typed"); // "-" leaves the preview alone
    QTest::addColumn<QStringList>("inserted");

    QTest::newRow("preview as shown") << "-" << QStringList{};
    QTest::newRow("edited preview") << "Jazz\nBlues" << QStringList{"Jazz", "Blues"};
    QTest::newRow("emptied preview inserts nothing") << "" << QStringList{};
}

void TestContentsWindows::insertedLinesAreThePreviewAsEdited() {
    QFETCH(QString, typed);
    QFETCH(QStringList, inserted);
    if (typed == QLatin1String("-"))
        inserted = pathLinesOf(QDir::currentPath()) + QStringList{"Jazz", "Rock"};

    ContentsListing listing;
    // A line already in the contents, which has to stay ahead of what gets inserted.
    QStringList contents{"Obsah"};
    whenModalShown([typed](QWidget* modal) {
        auto* window = qobject_cast<TFrmVlozDir*>(modal);
        QVERIFY(window);
        if (typed != QLatin1String("-")) {
            // Select-all and Delete empty the memo; each line is then typed with Return between
            // them, so "Jazz\nBlues" gives two lines and an empty string leaves the memo empty.
            window->Memo1->selectAll();
            QTest::keyClick(window->Memo1, Qt::Key_Delete);
            const QStringList typedLines = typed.split(QLatin1Char('\n'));
            for (int i = 0; i < typedLines.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(window->Memo1, Qt::Key_Return);
                QTest::keyClicks(window->Memo1, typedLines[i]);
            }
        }
        QTest::mouseClick(window->Button1, Qt::LeftButton);
    });
    // runInsertFolders shows the window modally; each inserted line reaches the callback, which
    // appends it after "Obsah".
    runInsertFolders(nullptr, listing, [&contents](const QString& line) { contents << line; });
    QCOMPARE(contents, QStringList{"Obsah"} + inserted);
}

void TestContentsWindows::insertFoldersCommandCancelled() {
    ContentsListing listing;
    QStringList contents{"Obsah"};
    // Closing the window without either button counts as cancelling: the outcome is Cancelled and
    // the callback is never called.
    whenModalShown([](QWidget* modal) { modal->close(); });
    const auto outcome =
        runInsertFolders(nullptr, listing, [&contents](const QString& line) { contents << line; });
    QCOMPARE(outcome, ContentsListing::Outcome::Cancelled);
    QCOMPARE(contents, QStringList{"Obsah"});
}

void TestContentsWindows::longSearchShowsProgressAndCanStop() {
    // The shown main window is the parent under which the progress dialog is looked for.
    QWidget mainWindow;
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    QString labelSeen;
    bool busyPointer = false;
    int folders = 0;
    bool stillPaints = false;
    {
        // SearchProgress lives only in this block; after it is destroyed the override cursor must
        // be gone, checked at the end.
        SearchProgress progress(&mainWindow);
        // The visitor is called once per folder and returns false once the user has stopped the
        // search.
        const FolderVisit visit = progress.visitor();
        // qSleep processes no events, so this timer can only fire while a visit lets the event
        // loop run; stillPaints proves the window keeps repainting during the search.
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, [&stillPaints] { stillPaints = true; });
        repaint.start(10);
        // A slow search: every folder takes a while, until the user presses "Storno".
        while (visit(QStringLiteral("/media/cd/Folder %1/").arg(++folders))) {
            busyPointer = busyPointer || QApplication::overrideCursor() != nullptr;
            // The dialog only comes after a delay; until then findChild returns null and the
            // search goes on.
            if (auto* dialog = mainWindow.findChild<QProgressDialog*>()) {
                labelSeen = dialog->labelText();
                auto* stop = dialog->findChild<QPushButton*>();
                QVERIFY(stop);
                QCOMPARE(stop->text(), QStringLiteral("&Storno"));
                // After this click the next visit returns false, which ends the loop.
                QTest::mouseClick(stop, Qt::LeftButton);
            }
            // 50 ms per folder makes the search slow enough to reach the dialog's delay.
            QTest::qSleep(50);
            // Caps the run at 200 visits, about 10 seconds, so a dialog that never appears fails
            // the test instead of hanging it.
            QVERIFY2(folders < 200, "the progress window never came");
        }
    }
    QVERIFY(busyPointer);
    QVERIFY(stillPaints);
    QVERIFY(labelSeen.contains(QLatin1String("/media/cd/Folder ")));
    // At 50 ms a visit, folders * 50 is roughly the time elapsed, so the dialog cannot have come
    // before its delay.
    QVERIFY(folders * 50 >= SearchProgress::kDialogDelayMs);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

RAVELUND_TEST_MAIN(TestContentsWindows)
#include "tst_contentswindows.moc"
