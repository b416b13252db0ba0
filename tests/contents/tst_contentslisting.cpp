// The contents listing without windows: the wildcard mask, the folder search, the lines it
// gives, the insert-folders preview and the two commands with scripted dialogs.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "contents/ContentsListing.h"
#include "contents/FileMask.h"
#include "contents/FileSearch.h"
#include "contents/FolderPreview.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnvironment.h"

namespace {

// Creates the entries under `root`: a name ending in "/" is a folder, anything else an empty file.
void makeTree(const QString& root, const QStringList& entries) {
    for (const QString& entry : entries) {
        const QString path = QDir(root).filePath(entry);
        if (entry.endsWith(QLatin1Char('/'))) {
            // QVERIFY in a helper returns only from the helper: the test is marked failed, but the
            // caller goes on with the entries made so far.
            QVERIFY(QDir().mkpath(path));
        } else {
            // Parent folders are made first, so an entry such as "A/C/w.mp3" needs no separate
            // folder entry.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            // Opening for writing creates the empty file, which is closed when file goes out of
            // scope at the end of the iteration.
            QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        }
    }
}

// Keeps the input order, so comparisons check the order the search gave.
QStringList relativeTo(const QString& root, const QStringList& paths) {
    QStringList relative;
    for (const QString& path : paths)
        relative << QDir(root).relativeFilePath(path);
    return relative;
}

} // namespace

class TestContentsListing : public QObject {
    Q_OBJECT

private slots:
    void maskMatching_data();
    void maskMatching();
    void insertFolderContents_data();
    void insertFolderContents();
    void runningTwiceAppendsTwice();
    void sortsByLocaleCollation_data();
    void sortsByLocaleCollation();
    void unreadableFolderSkipped();
    void symbolicLinkLoopsEnd();
    void namesThatAreNotUtf8();
    void folderRemovedDuringSearch();
    void cancelAtEachStepChangesNothing_data();
    void cancelAtEachStepChangesNothing();
    void folderBrowserOffersRememberedFolder();
    void commandCannotStartTwice();
    void folderPreview_data();
    void folderPreview();
    void driveOfAFolder_data();
    void driveOfAFolder();
    void hiddenFoldersNotListed();
    void insertFoldersAppendsChosenLines();
    void memoLines_data();
    void memoLines();
};

// The rows fix the mask rules. Case is ignored, for accented letters too, but accents are not. The
// whole name must match, "*" may take nothing, and "*.*" also takes a name with no dot. "?" is
// exactly one character and brackets are literal. An empty mask matches nothing, and no match
// spans a "/".
void TestContentsListing::maskMatching_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");

    QTest::newRow("extension in other case") << "*.MP3"
                                             << "song.mp3" << true;
    QTest::newRow("extension only as a prefix") << "*.MP3"
                                                << "song.mp3x" << false;
    QTest::newRow("extension as part of a name") << "*.MP3"
                                                 << "song.mp3.txt" << false;
    QTest::newRow("star takes nothing") << "*.mp3"
                                        << ".mp3" << true;
    QTest::newRow("dot-star takes no extension") << "*.*"
                                                 << "README" << true;
    QTest::newRow("dot-star with a prefix") << "read*.*"
                                            << "readme" << true;
    QTest::newRow("dot-star prefix still checked") << "read*.*"
                                                   << "notes" << false;
    QTest::newRow("question mark is one letter") << "??.mp3"
                                                 << "01.mp3" << true;
    QTest::newRow("question mark is not two") << "??.mp3"
                                              << "001.mp3" << false;
    QTest::newRow("question mark is one accented letter") << "?.txt"
                                                          << "č.txt" << true;
    QTest::newRow("accented letter in other case") << "ČTYŘI*"
                                                   << "čtyři dohody.mp3" << true;
    QTest::newRow("accent is not ignored") << "ctyri*"
                                           << "čtyři.mp3" << false;
    QTest::newRow("brackets are plain letters") << "[a]*"
                                                << "[a] b.mp3" << true;
    QTest::newRow("brackets are not a class") << "[a]*"
                                              << "a b.mp3" << false;
    // The pattern ends in "c", so the last star must stop just before the final "c" of the name.
    // "xaxcxb" has no "c" after its "b" and fails.
    QTest::newRow("several stars go back") << "*a*b*c"
                                           << "xaxbxbxcxc" << true;
    QTest::newRow("several stars fail") << "*a*b*c"
                                        << "xaxcxb" << false;
    QTest::newRow("empty mask takes nothing") << ""
                                              << "a" << false;
    QTest::newRow("a slash never matches") << "*/*"
                                           << "a" << false;
}

void TestContentsListing::maskMatching() {
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(FileMask(mask).matches(name), matches);
}

// Each row gives the entries to create, the mask answered in the mask window, and the lines
// expected to be appended, each a file name without its folder.
void TestContentsListing::insertFolderContents_data() {
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("appended");

    const QStringList album{"01 Intro.mp3", "02 Song.MP3", "cover.jpg", "Bonus/b.mp3"};
    // An upper-case extension mask drops the matched extension from each line. The same mask in
    // lower case keeps the names whole, in their own case.
    QTest::newRow("MP3 mask drops the extension")
        << album << "*.MP3" << QStringList{"01 Intro", "02 Song", "b"};
    QTest::newRow("own lower-case mask keeps it")
        << album << "*.mp3" << QStringList{"01 Intro.mp3", "02 Song.MP3", "b.mp3"};
    QTest::newRow("WAV mask drops the extension")
        << QStringList{"a.wav", "b.WAV.txt", "c.Wav"} << "*.WAV" << QStringList{"a", "c"};
    // "*.*" also takes hidden files and the files of hidden folders. The folder's own files come
    // first in name order, then each subfolder's, so "x" of ".dotfolder" precedes ".h.mp3" of
    // "sub".
    QTest::newRow("all files, hidden ones too")
        << QStringList{"b.txt", ".hidden", "noext", "sub/.h.mp3", ".dotfolder/x"} << "*.*"
        << QStringList{".hidden", "b.txt", "noext", "x", ".h.mp3"};
    QTest::newRow("several dots lose only the extension")
        << QStringList{"a.b.mp3"} << "*.MP3" << QStringList{"a.b"};
    // Depth first: the folder's own files, then each subfolder in name order, its own subfolders
    // searched before the next one. That gives A, A/C, then b, with case ignored between "A" and
    // "b". The empty A/C/D adds nothing.
    QTest::newRow("own files first, then subfolders in name order")
        << QStringList{"z.mp3", "b/x.mp3", "A/y.mp3", "A/C/w.mp3", "A/C/D/"} << "*.mp3"
        << QStringList{"z.mp3", "y.mp3", "w.mp3", "x.mp3"};
    QTest::newRow("matches only in subfolders are inserted")
        << QStringList{"readme.txt", "CD1/01.mp3", "CD2/01.mp3"} << "*.MP3" << QStringList{"01", "01"};
    // The folder named "a.mp3" matches the mask but is not listed; only the file inside it is.
    QTest::newRow("folders are not files")
        << QStringList{"a.mp3/", "a.mp3/b.mp3"} << "*.mp3" << QStringList{"b.mp3"};
    QTest::newRow("no match inserts nothing")
        << QStringList{"a.txt", "sub/b.txt"} << "*.MP3" << QStringList{};
    QTest::newRow("mask with odd characters") << QStringList{"[1] (live) + 50%.mp3", "1 (live).mp3"} << "[1]*"
                                              << QStringList{"[1] (live) + 50%.mp3"};
}

void TestContentsListing::insertFolderContents() {
    QFETCH(QStringList, entries);
    QFETCH(QString, mask);
    QFETCH(QStringList, appended);

    QTemporaryDir root;
    makeTree(root.path(), entries);
    // ScriptedDialogs answers the mask window and then the folder browser from the queued answers,
    // in that order.
    ScriptedDialogs dialogs;
    dialogs.answerMask(mask);
    dialogs.answerFolder(root.path());
    ContentsListing listing;
    // The contents start with a line of their own, so the check shows that lines are appended
    // after it, not put in its place.
    QStringList contents{"Obsah"};

    const auto outcome =
        listing.insertFolderContents(dialogs, [&contents](const QString& line) { contents << line; });

    QCOMPARE(contents, QStringList{"Obsah"} + appended);
    QCOMPARE(outcome, appended.isEmpty() ? ContentsListing::Outcome::NothingFound
                                         : ContentsListing::Outcome::Inserted);
    // No dialog beyond the two answered was asked, every queued answer was used, and no message
    // was shown, even when nothing matched.
    QVERIFY(dialogs.unexpected.isEmpty());
    QVERIFY(dialogs.allAnswered());
    QVERIFY(dialogs.messages().isEmpty());
}

// Lines already in the contents are not checked against, so each run appends its lines again. Each
// run uses up one mask answer and one folder answer, so both are queued again for the second run.
void TestContentsListing::runningTwiceAppendsTwice() {
    QTemporaryDir root;
    makeTree(root.path(), {"01 Intro.mp3", "Bonus/b.mp3"});
    ScriptedDialogs dialogs;
    ContentsListing listing;
    QStringList contents{"Obsah"};
    for (int run = 0; run < 2; ++run) {
        dialogs.answerMask(QStringLiteral("*.MP3"));
        dialogs.answerFolder(root.path());
        listing.insertFolderContents(dialogs, [&contents](const QString& line) { contents << line; });
    }
    QCOMPARE(contents, (QStringList{"Obsah", "01 Intro", "b", "01 Intro", "b"}));
}

void TestContentsListing::sortsByLocaleCollation_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("order");

    // Czech sorts "č" as a letter of its own after "c", and "ch" after "h".
    QTest::newRow("Czech") << "cs_CZ" << QStringList{"Ábel.mp3", "cesta.mp3", "Čtyři.mp3", "dva.mp3",
                                                     "hora.mp3", "Chata.mp3", "Zebra.mp3", "zebra.mp3"};
    // In English "ch" is two letters, so "Chata" falls between "cesta" and "Čtyři". Every row
    // lists "Zebra" before "zebra", the upper-case name first when the letters tie.
    QTest::newRow("English") << "en_US" << QStringList{"Ábel.mp3", "cesta.mp3", "Chata.mp3", "Čtyři.mp3",
                                                       "dva.mp3",  "hora.mp3",  "Zebra.mp3", "zebra.mp3"};
    // Without a chosen language, accented letters still stand beside their base letters.
    QTest::newRow("no language chosen")
        << "C" << QStringList{"Ábel.mp3", "cesta.mp3", "Chata.mp3", "Čtyři.mp3",
                              "dva.mp3",  "hora.mp3",  "Zebra.mp3", "zebra.mp3"};
}

void TestContentsListing::sortsByLocaleCollation() {
    QFETCH(QString, locale);
    QFETCH(QStringList, order);

    QTemporaryDir root;
    // Created in an order unlike the expected one; "Zebra" and "zebra" are two files here and
    // both are listed.
    QStringList shuffled = order;
    // Reversing and then rotating by three turns the expected indexes 0 to 7 into the creation
    // order 4, 3, 2, 1, 0, 7, 6, 5.
    std::reverse(shuffled.begin(), shuffled.end());
    std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
    makeTree(root.path(), shuffled);

    // The third argument, the per-folder callback, is left empty. The locale is given explicitly
    // so the order does not depend on the system's.
    const FileSearchResult found = searchFiles(root.path(), QStringLiteral("*.mp3"), {}, QLocale(locale));
    QCOMPARE(relativeTo(root.path(), found.paths), order);

    // Folders follow the same order.
    QTemporaryDir folders;
    QStringList inFolders;
    // chopped(4) drops ".mp3", so each name becomes a folder holding one "f.mp3", and the folders
    // must sort as the files did.
    for (const QString& name : shuffled)
        inFolders << name.chopped(4) + QStringLiteral("/f.mp3");
    makeTree(folders.path(), inFolders);
    const FileSearchResult nested = searchFiles(folders.path(), QStringLiteral("*.mp3"), {}, QLocale(locale));
    QStringList expected;
    for (const QString& name : order)
        expected << name.chopped(4) + QStringLiteral("/f.mp3");
    QCOMPARE(relativeTo(folders.path(), nested.paths), expected);
}

void TestContentsListing::unreadableFolderSkipped() {
    // Permissions do not keep the root user out, so the locked folder would be read and the
    // comparison would fail.
    if (::geteuid() == 0)
        QSKIP("running as root: folder permissions do not keep root out");
    QTemporaryDir root;
    makeTree(root.path(), {"a.mp3", "locked/x.mp3", "locked/deeper/y.mp3", "open/z.mp3"});
    const QString locked = QDir(root.path()).filePath(QStringLiteral("locked"));
    // With no permissions at all, neither "locked" nor "locked/deeper" under it can be listed.
    QVERIFY(QFile::setPermissions(locked, {}));
    const FileSearchResult found = searchFiles(root.path(), QStringLiteral("*.mp3"));
    // Permissions are given back before the comparison, so QTemporaryDir can remove the folder
    // even when the QCOMPARE fails and returns at once.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(relativeTo(root.path(), found.paths), (QStringList{"a.mp3", "open/z.mp3"}));
}

// The expected list fits one rule: a link to a folder is followed unless it leads to that folder
// or to one above it on the current path. So "two/to one" is followed from "two", but inside it
// "self", "up" and "to two" all lead back up the path and are not followed.
void TestContentsListing::symbolicLinkLoopsEnd() {
    QTemporaryDir root;
    makeTree(root.path(), {"a.mp3", "one/b.mp3", "two/c.mp3"});
    const QDir dir(root.path());
    // A link to itself, to the start, and two folders pointing at each other.
    QVERIFY(QFile::link(QStringLiteral("."), dir.filePath(QStringLiteral("one/self"))));
    QVERIFY(QFile::link(QStringLiteral(".."), dir.filePath(QStringLiteral("one/up"))));
    QVERIFY(QFile::link(QStringLiteral("../two"), dir.filePath(QStringLiteral("one/to two"))));
    QVERIFY(QFile::link(QStringLiteral("../one"), dir.filePath(QStringLiteral("two/to one"))));
    // A link to a file is a file; a dangling one is listed as what it is, a name.
    QVERIFY(QFile::link(QStringLiteral("a.mp3"), dir.filePath(QStringLiteral("alias.mp3"))));
    QVERIFY(QFile::link(QStringLiteral("gone"), dir.filePath(QStringLiteral("dead.mp3"))));

    const FileSearchResult found =
        searchFiles(root.path(), QStringLiteral("*.mp3"), {}, QLocale(QLocale::English));
    // The English locale keeps the order independent of the system's. At each level files come
    // before folders, so within "one" the file b.mp3 precedes the linked folder "to two".
    QCOMPARE(relativeTo(root.path(), found.paths),
             (QStringList{"a.mp3", "alias.mp3", "dead.mp3", "one/b.mp3", "one/to two/c.mp3", "two/c.mp3",
                          "two/to one/b.mp3"}));
}

void TestContentsListing::namesThatAreNotUtf8() {
    QTemporaryDir root;
    const QByteArray base = QFile::encodeName(root.path());
    // These names hold bytes that are not valid UTF-8, so they cannot pass through a QString
    // unchanged. They are created with POSIX calls on raw byte paths instead of QFile.
    const QByteArray badFile = base + "/bad\xff.mp3";
    const QByteArray badFolder = base + "/folder\xfe";
    const int fd = ::open(badFile.constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(::mkdir(badFolder.constData(), 0755) == 0);
    const int inner = ::open((badFolder + "/in.mp3").constData(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(inner >= 0);
    ::close(inner);

    const FileSearchResult found = searchFiles(root.path(), QStringLiteral("*.MP3"));
    // The root's own file comes first, then the one inside the folder.
    QCOMPARE(found.paths.size(), 2);
    // The undecodable byte shows as U+FFFD, the replacement character, and the upper-case mask
    // drops ".mp3".
    QCOMPARE(listingLine(found.paths[0], QStringLiteral("*.MP3")), QStringLiteral("bad\uFFFD"));
    QCOMPARE(listingLine(found.paths[1], QStringLiteral("*.MP3")), QStringLiteral("in"));
    // The undecodable byte is one character.
    QCOMPARE(searchFiles(root.path(), QStringLiteral("bad?.mp3")).paths.size(), 1);

    // Such names cannot be removed through their decoded text.
    ::unlink((badFolder + "/in.mp3").constData());
    ::rmdir(badFolder.constData());
    ::unlink(badFile.constData());
}

// When the callback is told of folder "a", whose path ends in a separator, it deletes "b" before
// the search reaches it. The search must then skip b and b/deeper without failing and still find
// c. Returning true lets the search go on.
void TestContentsListing::folderRemovedDuringSearch() {
    QTemporaryDir root;
    makeTree(root.path(), {"a/1.mp3", "b/2.mp3", "b/deeper/3.mp3", "c/4.mp3"});
    const QString doomed = QDir(root.path()).filePath(QStringLiteral("b"));
    const FileSearchResult found =
        searchFiles(root.path(), QStringLiteral("*.mp3"), [&doomed](const QString& folder) {
            if (folder.endsWith(QLatin1String("/a/")))
                QDir(doomed).removeRecursively();
            return true;
        });
    QCOMPARE(relativeTo(root.path(), found.paths), (QStringList{"a/1.mp3", "c/4.mp3"}));
}

// "storno" as the mask answer stands for cancelling the mask window, as the Cancelled outcome
// expected in every row requires.
void TestContentsListing::cancelAtEachStepChangesNothing_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("folder");   // "-" when the browser is not reached
    QTest::addColumn<int>("stopAtFolder"); // 0: the search is not stopped
    // Whether the folder chosen in the browser becomes the remembered one. Once the browser has
    // been answered it does, even if the search is then stopped.
    QTest::addColumn<bool>("remembers");

    QTest::newRow("mask window cancelled") << "storno"
                                           << "-" << 0 << false;
    QTest::newRow("folder browser cancelled") << "*.MP3"
                                              << "" << 0 << false;
    // Stopping at folder 1 stops at the root itself; stopping at folder 3 stops inside a
    // subfolder, after some files were found.
    QTest::newRow("search stopped at the start") << "*.MP3"
                                                 << "root" << 1 << true;
    QTest::newRow("search stopped in a subfolder") << "*.MP3"
                                                   << "root" << 3 << true;
}

void TestContentsListing::cancelAtEachStepChangesNothing() {
    QFETCH(QString, mask);
    QFETCH(QString, folder);
    QFETCH(int, stopAtFolder);
    QFETCH(bool, remembers);

    QTemporaryDir root;
    makeTree(root.path(), {"01.mp3", "a/02.mp3", "b/03.mp3", "c/04.mp3"});
    ScriptedDialogs dialogs;
    dialogs.answerMask(mask);
    // A folder answer is queued only when the browser is to be reached, so allAnswered can hold.
    // An empty answer cancels the browser.
    if (folder != QLatin1String("-"))
        dialogs.answerFolder(folder == QLatin1String("root") ? root.path() : folder);
    ContentsListing listing;
    const QString remembered = listing.rememberedFolder();
    QStringList contents{"Obsah", "Track"};
    int visited = 0;

    const auto outcome = listing.insertFolderContents(
        dialogs, [&contents](const QString& line) { contents << line; },
        [&visited, stopAtFolder](const QString&) { return stopAtFolder == 0 || ++visited < stopAtFolder; });

    QCOMPARE(outcome, ContentsListing::Outcome::Cancelled);
    // Even when the search stops after some folders were searched, none of the lines found before
    // the stop are appended.
    QCOMPARE(contents, (QStringList{"Obsah", "Track"}));
    // A folder chosen in the browser is remembered even when the search is then stopped.
    // Cancelling earlier keeps whatever was remembered before.
    QCOMPARE(listing.rememberedFolder(), remembers ? root.path() : remembered);
    QVERIFY(dialogs.unexpected.isEmpty());
    QVERIFY(dialogs.allAnswered());
    QVERIFY(dialogs.messages().isEmpty());
}

void TestContentsListing::folderBrowserOffersRememberedFolder() {
    QTemporaryDir root;
    makeTree(root.path(), {"first/a.mp3", "second/"});
    const QString first = QDir(root.path()).filePath(QStringLiteral("first"));
    const QString second = QDir(root.path()).filePath(QStringLiteral("second"));
    ScriptedDialogs dialogs;
    ContentsListing listing;
    const auto append = [](const QString&) {};

    dialogs.answerMask(QStringLiteral("*.*"));
    dialogs.answerFolder(first);
    listing.insertFolderContents(dialogs, append);
    dialogs.answerMask(QStringLiteral("*.*"));
    dialogs.answerFolder(second);
    listing.insertFolderContents(dialogs, append);
    // The remembered folder is offered only while it exists.
    QVERIFY(QDir(second).removeRecursively());
    dialogs.answerMask(QStringLiteral("*.*"));
    dialogs.answerFolder(QString());
    listing.insertFolderContents(dialogs, append);

    // Collects the starting folder offered at each of the three browser openings. First comes the
    // home folder while nothing is remembered, then the first folder chosen, then nothing once the
    // remembered "second" has been removed.
    QStringList offered;
    for (const ScriptedDialogs::Asked& asked : dialogs.asked) {
        if (asked.kind == QLatin1String("chooseFolder")) {
            QCOMPARE(asked.caption,
                     QStringLiteral("Vyberte adresář ze kterého se mají vložit soubory do pole obsahu"));
            offered << asked.text;
        }
    }
    QCOMPARE(offered, (QStringList{QDir::homePath(), first, QString()}));
}

void TestContentsListing::commandCannotStartTwice() {
    QTemporaryDir root;
    makeTree(root.path(), {"a.mp3", "sub/b.mp3"});
    ScriptedDialogs dialogs;
    dialogs.answerMask(QStringLiteral("*.MP3"));
    dialogs.answerFolder(root.path());
    ContentsListing listing;
    QSignalSpy running(&listing, &ContentsListing::runningChanged);
    QStringList contents;
    const auto append = [&contents](const QString& line) { contents << line; };
    QList<ContentsListing::Outcome> nested;
    bool windowShown = false;
    bool runningInside = true;

    // While the search lets events through, the user picks either command again.
    listing.insertFolderContents(dialogs, append, [&](const QString&) {
        // The callback runs during the search, so isRunning must be true every time it is called.
        runningInside = runningInside && listing.isRunning();
        // Neither command may start while one runs. Each nested call gives Busy without consuming
        // a queued answer or calling the window function.
        nested << listing.insertFolderContents(dialogs, append);
        nested << listing.insertFolders(
            [&windowShown]() -> std::optional<QStringList> {
                windowShown = true;
                return QStringList{"X"};
            },
            append);
        return true;
    });

    QCOMPARE(contents, (QStringList{"a", "b"}));
    // The callback runs once for each of the two folders, the root and "sub", and tries both
    // commands each time: 2 × 2 = 4 Busy outcomes.
    QCOMPARE(nested.size(), 4);
    QVERIFY(std::all_of(nested.begin(), nested.end(),
                        [](auto o) { return o == ContentsListing::Outcome::Busy; }));
    QVERIFY(!windowShown);
    QVERIFY(runningInside);
    QVERIFY(dialogs.unexpected.isEmpty());
    QVERIFY(!listing.isRunning());
    // runningChanged fires only twice for the whole run, true at the start and false at the end;
    // the refused nested calls emit nothing.
    QCOMPARE(running.size(), 2);
    QCOMPARE(running[0][0].toBool(), true);
    QCOMPARE(running[1][0].toBool(), false);

    // Once it has ended, the command starts again.
    dialogs.answerMask(QStringLiteral("storno"));
    // A Cancelled outcome rather than Busy shows that the running state was cleared.
    QCOMPARE(listing.insertFolderContents(dialogs, append), ContentsListing::Outcome::Cancelled);
}

// Rows give the volume's root, the chosen folder, its subfolders as found, and the preview lines.
// The folder's path below the volume root comes first, one line per part, then the subfolders in
// Czech collation order with case ignored. At the volume root only the subfolders remain, and
// trailing separators change nothing.
void TestContentsListing::folderPreview_data() {
    QTest::addColumn<QString>("volumeRoot");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("subfolders");
    QTest::addColumn<QStringList>("preview");

    QTest::newRow("volume root lists only its subfolders")
        << "/media/cd"
        << "/media/cd" << QStringList{"Queen", "abba", "Čechomor", "ZZ Top"}
        << QStringList{"abba", "Čechomor", "Queen", "ZZ Top"};
    QTest::newRow("nested folder lists its path first")
        << "/media/cd"
        << "/media/cd/Music/Rock" << QStringList{"Queen", "ABBA"}
        << QStringList{"Music", "Rock", "ABBA", "Queen"};
    QTest::newRow("system root") << "/"
                                 << "/home/user" << QStringList{} << QStringList{"home", "user"};
    QTest::newRow("trailing separator")
        << "/media/cd/"
        << "/media/cd/Music/" << QStringList{"b", "A"} << QStringList{"Music", "A", "b"};
}

void TestContentsListing::folderPreview() {
    QFETCH(QString, volumeRoot);
    QFETCH(QString, folder);
    QFETCH(QStringList, subfolders);
    QFETCH(QStringList, preview);
    QCOMPARE(folderPreviewLines(volumeRoot, folder, subfolders, QLocale(QStringLiteral("cs_CZ"))), preview);
    // folderListLines starts with the volume root exactly as given, trailing separator and all.
    QCOMPARE(folderListLines(volumeRoot, folder, subfolders).first(), volumeRoot);
}

// The rows fit one rule: for a folder inside the home folder, the drive is the deeper of the home
// folder and the volume root; elsewhere it is the volume root. The match is on whole path parts,
// so "/home/janek" is not inside "/home/jan".
void TestContentsListing::driveOfAFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("volumeRoot");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("drive");
    QTest::newRow("inside the home folder") << "/home/jan/Hudba/Album"
                                            << "/"
                                            << "/home/jan"
                                            << "/home/jan";
    QTest::newRow("the home folder itself") << "/home/jan"
                                            << "/"
                                            << "/home/jan"
                                            << "/home/jan";
    QTest::newRow("home on a volume of its own") << "/home/jan/Hudba"
                                                 << "/home"
                                                 << "/home/jan"
                                                 << "/home/jan";
    QTest::newRow("a volume mounted inside home") << "/home/jan/nas/Hudba"
                                                  << "/home/jan/nas"
                                                  << "/home/jan"
                                                  << "/home/jan/nas";
    QTest::newRow("outside the home folder") << "/media/jan/CD/Hudba"
                                             << "/media/jan/CD"
                                             << "/home/jan"
                                             << "/media/jan/CD";
    QTest::newRow("a name that only begins like home") << "/home/janek/Hudba"
                                                       << "/"
                                                       << "/home/jan"
                                                       << "/";
    QTest::newRow("home is the system root") << "/data"
                                             << "/"
                                             << "/"
                                             << "/";
}

void TestContentsListing::driveOfAFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, volumeRoot);
    QFETCH(QString, home);
    QFETCH(QString, drive);
    QCOMPARE(driveRootFor(folder, volumeRoot, home), drive);
}

// visibleSubfolders gives bare folder names, without hidden folders or files. They are sorted here
// because their order is not under test.
void TestContentsListing::hiddenFoldersNotListed() {
    QTemporaryDir root;
    makeTree(root.path(), {".cache/", "Shown/", "file.txt", "Other/"});
    QStringList names = visibleSubfolders(root.path());
    names.sort();
    QCOMPARE(names, (QStringList{"Other", "Shown"}));
}

// A window function returning no value cancels, and an empty list finds nothing; neither appends.
// Otherwise each chosen line is appended as given, a blank one included.
void TestContentsListing::insertFoldersAppendsChosenLines() {
    ContentsListing listing;
    QStringList contents{"Obsah"};
    const auto append = [&contents](const QString& line) { contents << line; };
    QCOMPARE(listing.insertFolders([] { return std::optional<QStringList>(); }, append),
             ContentsListing::Outcome::Cancelled);
    QCOMPARE(listing.insertFolders([] { return std::optional<QStringList>(QStringList{}); }, append),
             ContentsListing::Outcome::NothingFound);
    QCOMPARE(contents, QStringList{"Obsah"});
    listing.insertFolders(
        [] {
            return std::optional<QStringList>(QStringList{"Music", "", "Rock"});
        },
        append);
    QCOMPARE(contents, (QStringList{"Obsah", "Music", "", "Rock"}));
}

// A final line break does not start another line, so "\n" alone is one empty line, while an empty
// text has none.
void TestContentsListing::memoLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("two lines") << "a\nb" << QStringList{"a", "b"};
    QTest::newRow("final line break") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("blank line inside") << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("only a line break") << "\n" << QStringList{""};
}

void TestContentsListing::memoLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    // The :: prefix reaches the free function memoLines, which the slot of the same name would
    // otherwise hide inside this class.
    QCOMPARE(::memoLines(text), lines);
}

RAVELUND_TEST_MAIN(TestContentsListing)
#include "tst_contentslisting.moc"
