// What happens before the main window exists: the command line, the user's start directory and
// the registration of the project file type with the desktop.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/CommandLine.h"
#include "shell/FileAssociation.h"
#include "shell/StartDirectory.h"
#include "support/TestEnvironment.h"

namespace {

// Creates any missing parent folders before opening, so callers can name a file inside a folder
// that does not exist yet. When the open fails, QVERIFY records the failure and returns from this
// helper only, and the calling test carries on.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // Returns an empty array when the file cannot be opened, so a missing file compares equal to
    // empty content instead of failing here.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A folder of shipped files with its list, as the build tree or an installation holds it.
void makeShippedFolder(const QString& folder, const QMap<QString, QByteArray>& files,
                       const QStringList& extraListed = {}) {
    // The manifest lists every written file, in the QMap's key order, and then the names in
    // extraListed, which have no file behind them. Each name takes one line and the list ends with
    // a newline.
    QStringList names;
    for (auto it = files.begin(); it != files.end(); ++it) {
        writeFile(QDir(folder).filePath(it.key()), it.value());
        names << it.key();
    }
    // The manifest is written after the files, inside the same folder, under
    // StartDirectory::kManifestName.
    writeFile(QDir(folder).filePath(StartDirectory::kManifestName),
              (names + extraListed).join('\n').toUtf8() + '\n');
}

// Records one requested tool run. The callbacks passed to FileAssociation::write append one of
// these per request, so tests can check which update tools would run, in what order and with which
// arguments, without starting a process.
struct ToolRun {
    QString program;
    QStringList arguments;
};

} // namespace

// Each private slot runs as a test function. A slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
class TestShellStartup : public QObject {
    Q_OBJECT

private slots:
    void joinArguments_data();
    void joinArguments();
    void projectPath_data();
    void projectPath();

    void shippedDirectoryPrefersTheInstalledLayout();
    void seedCopiesOnlyMissingFiles();
    void seedIgnoresNamesOutsideTheFolder();
    void seedMakesReadOnlyFilesWritable();
    void prepareCreatesSeedsAndMakesCurrent();
    void prepareFallsBackToShippedFolder();

    void execArgument_data();
    void execArgument();
    void associationWrittenOnceAndKeptWhenUnchanged();
    void associationRewritesOnlyWhatChanged();
    void associationToolsRunOnlyWhenInstalled();
    void associationWriteFailureIsReported();
};

// ---- Command line

void TestShellStartup::joinArguments_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("joined");

    // Empty arguments are dropped and the rest are joined by single blanks, which rebuilds a path
    // the shell split at its blank. No arguments, or only empty ones, give an empty string.
    QTest::newRow("none") << QStringList{} << QString();
    QTest::newRow("one") << QStringList{"/home/eva/obal.tbp"} << "/home/eva/obal.tbp";
    QTest::newRow("path split at its blank")
        << QStringList{"/home/eva/Moje", "CD/obal.tbp"} << "/home/eva/Moje CD/obal.tbp";
    QTest::newRow("run of blanks becomes one") << QStringList{"a", "", "", "b"} << "a b";
    QTest::newRow("empty first argument") << QStringList{"", "obal.tbp"} << "obal.tbp";
    QTest::newRow("only empty arguments") << QStringList{"", ""} << QString();

    // Builds "1" to "120". Only the first 100 are joined, so the 120-argument row gives the same
    // string as the exactly-100 row, "1 2 … 100".
    QStringList many;
    for (int i = 1; i <= 120; ++i)
        many << QString::number(i);
    QStringList first100 = many.mid(0, 100);
    QTest::newRow("more than 100 arguments") << many << first100.join(' ');
    QTest::newRow("exactly 100 arguments") << first100 << first100.join(' ');
}

void TestShellStartup::joinArguments() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, joined);
    QCOMPARE(CommandLine::joinArguments(arguments), joined);
}

void TestShellStartup::projectPath_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("launchDirectory");
    QTest::addColumn<QString>("path");

    // The arguments are joined as in joinArguments. A relative result is resolved against the
    // launch directory and cleaned, so a leading ".." climbs one level out of it before the rest
    // is appended.
    QTest::newRow("no arguments") << QStringList{} << "/home/eva" << QString();
    QTest::newRow("absolute") << QStringList{"/data/obal.tbp"} << "/home/eva"
                              << "/data/obal.tbp";
    QTest::newRow("relative to where the user started") << QStringList{"Moje", "CD/obal.tbp"} << "/home/eva"
                                                        << "/home/eva/Moje CD/obal.tbp";
    QTest::newRow("relative with dots") << QStringList{"../petr/obal.tbp"} << "/home/eva"
                                        << "/home/petr/obal.tbp";
}

void TestShellStartup::projectPath() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, launchDirectory);
    QFETCH(QString, path);
    QCOMPARE(CommandLine::projectPath(arguments, launchDirectory), path);
}

// ---- Start directory

void TestShellStartup::shippedDirectoryPrefersTheInstalledLayout() {
    // shippedDirectory takes the folder holding the executable. With no manifest anywhere it gives
    // an empty string, and with a manifest only in bin it gives bin. Once the share folder beside
    // bin also holds a manifest, that installed folder wins.
    QTemporaryDir root;
    const QString bin = root.filePath("prefix/bin");
    const QString share = root.filePath("prefix/share/ravelund");
    QDir().mkpath(bin);
    QCOMPARE(StartDirectory::shippedDirectory(bin), QString());

    makeShippedFolder(bin, {{"Ravelund.html", "build"}});
    // The expected paths go through QDir::cleanPath, so the result must come back cleaned.
    QCOMPARE(StartDirectory::shippedDirectory(bin), QDir::cleanPath(bin));

    makeShippedFolder(share, {{"Ravelund.html", "installed"}});
    QCOMPARE(StartDirectory::shippedDirectory(bin), QDir::cleanPath(share));
}

void TestShellStartup::seedCopiesOnlyMissingFiles() {
    QTemporaryDir root;
    const QString shipped = root.filePath("shipped");
    const QString start = root.filePath("start");
    // seed compares existing names without regard to case. "Default.im6" is shipped, but
    // "default.im6" already exists, so it is neither copied nor reported, and the user's contents
    // stay.
    makeShippedFolder(shipped, {{"default.tbd", "[SecCD]\nshipped=1\n"},
                                {"Default.im6", "disc"},
                                {"Ravelund.html", "help"},
                                {"d_sabl1.pod", "layout"}});
    // The user changed the default project and keeps the disc picture under another case.
    writeFile(QDir(start).filePath("default.tbd"), "[SecCD]\nmine=1\n");
    writeFile(QDir(start).filePath("default.im6"), "my disc");

    const StartDirectory::SeedResult seeded = StartDirectory::seed(start, shipped);

    // Only the two names with no counterpart at all are copied. The manifest itself is never
    // copied into the start directory.
    QVERIFY(seeded.failed.isEmpty());
    QCOMPARE(QSet<QString>(seeded.copied.begin(), seeded.copied.end()),
             QSet<QString>({"Ravelund.html", "d_sabl1.pod"}));
    QCOMPARE(readFile(QDir(start).filePath("default.tbd")), QByteArray("[SecCD]\nmine=1\n"));
    QCOMPARE(readFile(QDir(start).filePath("default.im6")), QByteArray("my disc"));
    QVERIFY(!QFile::exists(QDir(start).filePath("Default.im6")));
    QCOMPARE(readFile(QDir(start).filePath("Ravelund.html")), QByteArray("help"));
    QVERIFY(!QFile::exists(QDir(start).filePath(StartDirectory::kManifestName)));

    // A second start copies nothing.
    QVERIFY(StartDirectory::seed(start, shipped).copied.isEmpty());
}

void TestShellStartup::seedIgnoresNamesOutsideTheFolder() {
    QTemporaryDir root;
    const QString shipped = root.filePath("shipped");
    const QString start = root.filePath("start");
    QDir().mkpath(start);
    writeFile(root.filePath("secret.txt"), "outside");
    // The manifest also lists a path that climbs out of the folder, a name with no file, and "..".
    // None of these is copied and none counts as a failure, so copied holds only the real file and
    // the start directory gains nothing else.
    makeShippedFolder(shipped, {{"Ravelund.html", "help"}}, {"../secret.txt", "missing.pod", ".."});

    const StartDirectory::SeedResult seeded = StartDirectory::seed(start, shipped);

    QCOMPARE(seeded.copied, QStringList{"Ravelund.html"});
    QVERIFY(seeded.failed.isEmpty());
    QCOMPARE(QDir(start).entryList(QDir::Files), QStringList{"Ravelund.html"});
}

void TestShellStartup::seedMakesReadOnlyFilesWritable() {
    QTemporaryDir root;
    const QString shipped = root.filePath("shipped");
    const QString start = root.filePath("start");
    QDir().mkpath(start);
    makeShippedFolder(shipped, {{"default.tbd", "[SecCD]\n"}});
    // The shipped copy is readable only by owner and group. The copy in the start directory must
    // still end up writable by its owner.
    QFile::setPermissions(QDir(shipped).filePath("default.tbd"), QFile::ReadOwner | QFile::ReadGroup);

    StartDirectory::seed(start, shipped);

    QVERIFY(QFile::permissions(QDir(start).filePath("default.tbd")) & QFile::WriteOwner);
}

void TestShellStartup::prepareCreatesSeedsAndMakesCurrent() {
    // prepare changes the process-wide current directory, so the previous one is saved here and
    // restored at the end.
    const QString previous = QDir::currentPath();
    QTemporaryDir root;
    const QString shipped = root.filePath("shipped");
    makeShippedFolder(shipped, {{"Ravelund.html", "help"}});
    // This folder is three levels below a data folder that does not exist yet. prepare creates the
    // whole chain, seeds it from the shipped folder and makes it current.
    const QString user = root.filePath("data/Kavrin/Velmora");

    const StartDirectory::Prepared prepared = StartDirectory::prepare(user, shipped);

    QCOMPARE(prepared.error, QString());
    QCOMPARE(QDir(prepared.directory).canonicalPath(), QDir(user).canonicalPath());
    QCOMPARE(QDir::current().canonicalPath(), QDir(user).canonicalPath());
    QVERIFY(QFile::exists(QDir(user).filePath("Ravelund.html")));
    QDir::setCurrent(previous);
}

void TestShellStartup::prepareFallsBackToShippedFolder() {
    const QString previous = QDir::currentPath();
    QTemporaryDir root;
    const QString shipped = root.filePath("shipped");
    makeShippedFolder(shipped, {{"Ravelund.html", "help"}});
    // A plain file stands where the folder should be created.
    writeFile(root.filePath("data"), "not a folder");

    // Creating the chain fails because "data" is a file. prepare then returns an error message and
    // makes the shipped folder current instead.
    const StartDirectory::Prepared prepared =
        StartDirectory::prepare(root.filePath("data/Kavrin/Velmora"), shipped);

    QVERIFY(prepared.error.contains(QStringLiteral("Nelze vytvořit pracovní adresář")));
    QCOMPARE(QDir::current().canonicalPath(), QDir(shipped).canonicalPath());
    QDir::setCurrent(previous);
}

// ---- File association

void TestShellStartup::execArgument_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("argument");

    // A path with no special characters stays bare in Exec. A path with a blank is wrapped in
    // double quotes.
    QTest::newRow("plain") << "/usr/bin/ravelund"
                           << "/usr/bin/ravelund";
    QTest::newRow("blank") << "/opt/Tamberk CD/ravelund"
                           << "\"/opt/Tamberk CD/ravelund\"";
    // Inside quotes ", `, $ and \ take a backslash; the desktop-entry string doubles backslashes.
    QTest::newRow("dollar") << "/opt/a$b/ravelund"
                            << "\"/opt/a\\\\$b/ravelund\"";
    // Worked example: inside the quotes, a"b becomes a\"b, and the desktop-entry string escaping
    // then doubles that backslash, so the entry holds a\\"b.
    QTest::newRow("quote") << "/opt/a\"b/ravelund"
                           << "\"/opt/a\\\\\"b/ravelund\"";
    // The quoting turns one backslash into two, and the string escaping doubles each of them
    // again, so the entry holds four.
    QTest::newRow("backslash") << "/opt/a\\b/ravelund"
                               << "\"/opt/a\\\\\\\\b/ravelund\"";
    // A percent sign is doubled and no quotes are added, so it is not read as a field code like
    // the %f the entry appends.
    QTest::newRow("percent") << "/opt/100%/ravelund"
                             << "/opt/100%%/ravelund";
}

void TestShellStartup::execArgument() {
    QFETCH(QString, program);
    QFETCH(QString, argument);
    QCOMPARE(FileAssociation::execArgument(program), argument);
}

void TestShellStartup::associationWrittenOnceAndKeptWhenUnchanged() {
    QTemporaryDir dataHome;
    QList<ToolRun> runs;
    const auto record = [&](const QString& program, const QStringList& arguments) {
        runs << ToolRun{program, arguments};
    };
    // The association is built from the data home, the program path and the icon bytes. write
    // produces the MIME package, the desktop entry and the icon under the data home, and reports
    // for each one whether it changed.
    const FileAssociation association(dataHome.path(), "/opt/Tamberk CD/ravelund", "<svg/>");

    const FileAssociation::Outcome first = association.write(record);

    // The first write into an empty data home creates all three files. The Exec line quotes the
    // program path because the path contains a blank.
    QCOMPARE(first.error, QString());
    QVERIFY(first.mimeChanged && first.desktopEntryChanged && first.iconChanged);
    const QString mime = QString::fromUtf8(readFile(association.mimePackagePath()));
    QVERIFY(mime.contains("type=\"application/x-velmoracd\""));
    QVERIFY(mime.contains("<glob pattern=\"*.tbp\"/>"));
    const QString entry = QString::fromUtf8(readFile(association.desktopEntryPath()));
    QVERIFY(entry.startsWith("[Desktop Entry]\n"));
    QVERIFY(entry.contains("\nName=Tamberk CD\n"));
    QVERIFY(entry.contains("\nExec=\"/opt/Tamberk CD/ravelund\" %f\n"));
    QVERIFY(entry.contains("\nMimeType=application/x-velmoracd;\n"));
    QVERIFY(entry.contains("\nIcon=velmoracd\n"));
    QCOMPARE(readFile(association.iconPath()), QByteArray("<svg/>"));

    // The entry's modification time is saved, and the write is repeated after a 20 ms pause.
    // Unchanged files must keep that time and lead to no tool request.
    const QDateTime written = QFileInfo(association.desktopEntryPath()).lastModified();
    runs.clear();
    QTest::qWait(20);
    const FileAssociation::Outcome second = association.write(record);

    QVERIFY(!second.mimeChanged && !second.desktopEntryChanged && !second.iconChanged);
    QVERIFY(runs.isEmpty());
    QCOMPARE(QFileInfo(association.desktopEntryPath()).lastModified(), written);
}

void TestShellStartup::associationRewritesOnlyWhatChanged() {
    QTemporaryDir dataHome;
    QTemporaryDir tools;
    // Two executable scripts that do nothing go into a folder, which then becomes the only PATH
    // entry. write finds both update tools there and passes their full paths to the callback.
    for (const char* name : {"update-mime-database", "update-desktop-database"}) {
        const QString tool = tools.filePath(name);
        writeFile(tool, "#!/bin/sh\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools.path()));
    QList<ToolRun> runs;
    const auto record = [&](const QString& program, const QStringList& arguments) {
        runs << ToolRun{program, arguments};
    };

    // A first write requests both tools, MIME first. update-mime-database gets the data home's
    // mime folder, and update-desktop-database gets its applications folder.
    FileAssociation(dataHome.path(), "/usr/bin/ravelund", "<svg/>").write(record);
    QCOMPARE(runs.size(), 2);
    QCOMPARE(runs[0].program, tools.filePath("update-mime-database"));
    QCOMPARE(runs[0].arguments, QStringList{dataHome.filePath("mime")});
    QCOMPARE(runs[1].program, tools.filePath("update-desktop-database"));
    QCOMPARE(runs[1].arguments, QStringList{dataHome.filePath("applications")});

    // The program moved: only its desktop entry changes.
    runs.clear();
    // The data home, MIME package and icon stay the same while the program path changes. Only the
    // desktop entry differs, so only update-desktop-database is requested, and Exec is bare
    // because the new path has no blank.
    const FileAssociation moved(dataHome.path(), "/opt/ravelund/bin/ravelund", "<svg/>");
    const FileAssociation::Outcome outcome = moved.write(record);
    // PATH is restored before the checks, because a failing check returns from the test at once.
    qputenv("PATH", savedPath);

    QVERIFY(outcome.desktopEntryChanged);
    QVERIFY(!outcome.mimeChanged && !outcome.iconChanged);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].program, tools.filePath("update-desktop-database"));
    QVERIFY(readFile(moved.desktopEntryPath()).contains("Exec=/opt/ravelund/bin/ravelund %f"));
}

void TestShellStartup::associationToolsRunOnlyWhenInstalled() {
    QTemporaryDir dataHome;
    QTemporaryDir emptyBin;
    const QByteArray savedPath = qgetenv("PATH");
    // PATH names only an empty folder, so neither tool is found. The files are still written, but
    // the callback is never called.
    qputenv("PATH", QFile::encodeName(emptyBin.path()));
    int runs = 0;
    const FileAssociation::Outcome outcome = FileAssociation(dataHome.path(), "/usr/bin/ravelund", "<svg/>")
                                                 .write([&](const QString&, const QStringList&) { ++runs; });
    qputenv("PATH", savedPath);

    QVERIFY(outcome.mimeChanged && outcome.desktopEntryChanged);
    QCOMPARE(runs, 0);
}

void TestShellStartup::associationWriteFailureIsReported() {
    QTemporaryDir root;
    // The data home is a plain file: nothing can be created under it.
    writeFile(root.filePath("data"), "not a folder");
    // The data home is a plain file, so nothing can be created under it. write returns a non-empty
    // error, reports no changed file and requests no tool.
    int runs = 0;
    const FileAssociation::Outcome outcome =
        FileAssociation(root.filePath("data"), "/usr/bin/ravelund", "<svg/>")
            .write([&](const QString&, const QStringList&) { ++runs; });

    QVERIFY(!outcome.error.isEmpty());
    QVERIFY(!outcome.mimeChanged && !outcome.desktopEntryChanged);
    QCOMPARE(runs, 0);
}

RAVELUND_TEST_MAIN(TestShellStartup)
#include "tst_shellstartup.moc"
