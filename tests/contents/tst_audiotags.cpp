// Reading the tags of audio files and making the track list from them, on fixture files encoded
// and tagged at test time (audio/make_fixtures.sh): every format, Czech texts in each encoding,
// missing tags, damaged files, the order and the lines.

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "audio/AudioFixtures.h"
#include "contents/AudioTags.h"
#include "contents/TrackList.h"
#include "support/TestEnvironment.h"

namespace {

// Reads a whole file into memory. A file that cannot be opened gives an empty array, so a missing
// fixture shows up later as a failed comparison rather than as an error here.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds a TrackFile in memory only, with no file on disk behind it, for the sorting and line
// tests. The path is relativePath under the fixed folder "/hudba/"; disc, duration and title
// default to 0, 0 and empty.
TrackFile track(const QString& relativePath, int number, int disc = 0, qint64 durationMs = 0,
                const QString& title = QString()) {
    TrackFile file;
    file.path = QStringLiteral("/hudba/") + relativePath;
    file.relativePath = relativePath;
    file.tags.title = title;
    file.tags.trackNumber = number;
    file.tags.discNumber = disc;
    file.tags.durationMs = durationMs;
    return file;
}

// Keeps the vector's order, so comparing the result checks that order unless the caller sorts it
// first.
QStringList relativePaths(const std::vector<TrackFile>& tracks) {
    QStringList paths;
    for (const TrackFile& file : tracks)
        paths.append(file.relativePath);
    return paths;
}

// The fixtures every reader must accept. The byte tests dereference audioFormatOf for each name,
// so each must carry an extension it knows. The scan test expects exactly these plus kUnreadable,
// so a new fixture belongs in one of the two lists.
const QStringList kReadable = {"utf8.mp3",    "utf16.mp3",  "id3v1.mp3",   "notags.mp3",
                               "tagged.flac", "tagged.ogg", "tagged.opus", "tagged.m4a",
                               "info.wav",    "id3.wav",    "notags.wav"};
// Damaged fixtures that readAudioFile must refuse and scanTracks must report as unreadable. The
// list is kept in sorted order because the scan test compares its own sorted result with it
// directly.
const QStringList kUnreadable = {"broken.mp3", "empty.ogg", "truncated.flac"};

} // namespace

// QtTest runs the private slots as test functions in their declared order, after initTestCase has
// run once.
class TestAudioTags : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void readsEachFormat_data();
    void readsEachFormat();
    void fixturesUseTheEncodingsTheyStandFor();
    void oggNamesHoldEitherCodec();
    void damagedFilesAreNotRead();
    void memoryAndFileReadAlike();
    void damagedBytesNeverCrash();
    void infoTextInCodePage1250();
    void textsAreOneLineAndBounded();
    void numbersOfTracks_data();
    void numbersOfTracks();

    void scanFindsAudioFilesAndCountsFailures();
    void scanWithoutSubfoldersAndHiddenFiles();
    void scanStops();

    void durations_data();
    void durations();
    void lineFormats_data();
    void lineFormats();
    void orderByTrackNumber();
    void orderByFileName();
    void totalLine();
    void czechCounts_data();
    void czechCounts();
    void folderToLines();

private:
    // Removed with everything in it when the test object is destroyed. Tests that modify copies
    // write them straight into this folder rather than into the fixtures folder, so the scan tests
    // never see them.
    QTemporaryDir m_work;
    // The "skladby" folder inside m_work, filled once by initTestCase and scanned whole by the
    // scan and folder tests.
    QString m_fixtures;
};

// A non-empty string from makeAudioFixtures is its failure message. Failing here makes QtTest skip
// every test function of the class, since none of them can run without the fixtures.
void TestAudioTags::initTestCase() {
    m_fixtures = QDir(m_work.path()).filePath(QStringLiteral("skladby"));
    const QString failure = makeAudioFixtures(m_fixtures);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// One row per readable fixture: the expected tag texts, empty where the fixture has no such tag;
// the track and disc numbers, 0 where absent; and the length in whole seconds.
void TestAudioTags::readsEachFormat_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("album");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("disc");
    QTest::addColumn<int>("seconds");
    QTest::newRow("MP3 ID3v2.4 UTF-8") << "utf8.mp3"
                                       << "Příliš žluťoučký kůň"
                                       << "Úpěl ďábelské ódy"
                                       << "Čeština" << 3 << 1 << 3;
    QTest::newRow("MP3 ID3v2.3 UTF-16") << "utf16.mp3"
                                        << "Řeřicha"
                                        << "Dvořák"
                                        << "" << 4 << 0 << 3;
    QTest::newRow("MP3 ID3v1 code page 1250") << "id3v1.mp3"
                                              << "Žluťoučký kůň"
                                              << "Dvořák"
                                              << "Šumava" << 7 << 0 << 3;
    QTest::newRow("MP3 without tags") << "notags.mp3"
                                      << ""
                                      << ""
                                      << "" << 0 << 0 << 3;
    QTest::newRow("FLAC") << "tagged.flac"
                          << "Šťastný den"
                          << "Hašek"
                          << "" << 2 << 0 << 2;
    QTest::newRow("Ogg Vorbis") << "tagged.ogg"
                                << "Čtvrtek"
                                << ""
                                << "" << 6 << 0 << 2;
    QTest::newRow("Opus") << "tagged.opus"
                          << "Ďolíček"
                          << ""
                          << "" << 8 << 0 << 2;
    QTest::newRow("M4A") << "tagged.m4a"
                         << "Jídelníček"
                         << "Čapek"
                         << "" << 5 << 0 << 2;
    QTest::newRow("WAV RIFF INFO") << "info.wav"
                                   << "Pěšina"
                                   << "Němcová"
                                   << "" << 1 << 0 << 2;
    QTest::newRow("WAV ID3v2") << "id3.wav"
                               << "Hřebínek"
                               << ""
                               << "" << 9 << 0 << 2;
    QTest::newRow("WAV without tags") << "notags.wav"
                                      << ""
                                      << ""
                                      << "" << 0 << 0 << 2;
}

void TestAudioTags::readsEachFormat() {
    QFETCH(QString, file);
    const std::optional<AudioTags> tags = readAudioFile(QDir(m_fixtures).filePath(file));
    QVERIFY(tags);
    QTEST(tags->title, "title");
    QTEST(tags->artist, "artist");
    QTEST(tags->album, "album");
    QTEST(tags->trackNumber, "number");
    QTEST(tags->discNumber, "disc");
    // The length is fetched rather than compared with QTEST because it only has to fall within 150
    // ms: a 3-second fixture passes anywhere from 2851 to 3149 ms.
    QFETCH(int, seconds);
    // Encoders add a few milliseconds of padding at most.
    QVERIFY2(qAbs(tags->durationMs - seconds * 1000) < 150, qPrintable(QString::number(tags->durationMs)));
}

// Checks the fixture files themselves, so that the UTF-8, UTF-16 and ID3v1 rows of readsEachFormat
// really exercise the encodings they are named after.
void TestAudioTags::fixturesUseTheEncodingsTheyStandFor() {
    // The byte after a title frame's header names its encoding: 1 UTF-16, 3 UTF-8.
    const auto titleEncoding = [this](const char* file) {
        const QByteArray bytes = fileBytes(QDir(m_fixtures).filePath(QString::fromLatin1(file)));
        // An ID3v2 frame header is 10 bytes: the four-letter id, a 4-byte size and 2 flag bytes.
        // The title's encoding byte therefore sits at frame + 10. A file without "TIT2" gives -1,
        // which fails either comparison.
        const qsizetype frame = bytes.indexOf("TIT2");
        return frame < 0 ? -1 : int(bytes.at(frame + 10));
    };
    QCOMPARE(titleEncoding("utf16.mp3"), 1);
    QCOMPARE(titleEncoding("utf8.mp3"), 3);
    const QByteArray id3v1 = fileBytes(QDir(m_fixtures).filePath(QStringLiteral("id3v1.mp3")));
    // An ID3v1 tag is the file's last 128 bytes and begins with "TAG". Its title field follows at
    // once, so right(125) begins with the title.
    QCOMPARE(id3v1.right(128).left(3), QByteArray("TAG"));
    // The title bytes are single-byte code page text, not UTF-8, which is what the id3v1.mp3 row
    // of readsEachFormat must decode.
    QVERIFY(id3v1.right(125).startsWith("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2")); // "Žluťoučký kůň"
}

// Reading an Opus file as Ogg, or an Ogg Vorbis file as Opus, must give the same tags as the
// one-argument reads. A file under either name is thus read by what it holds.
void TestAudioTags::oggNamesHoldEitherCodec() {
    const QDir fixtures(m_fixtures);
    const std::optional<AudioTags> opus = readAudioFile(fixtures.filePath(QStringLiteral("tagged.opus")));
    const std::optional<AudioTags> vorbis = readAudioFile(fixtures.filePath(QStringLiteral("tagged.ogg")));
    QVERIFY(opus && vorbis);
    QCOMPARE(readAudioFile(fixtures.filePath(QStringLiteral("tagged.opus")), AudioFormat::Ogg), opus);
    QCOMPARE(readAudioFile(fixtures.filePath(QStringLiteral("tagged.ogg")), AudioFormat::Opus), vorbis);
}

void TestAudioTags::damagedFilesAreNotRead() {
    for (const QString& file : kUnreadable)
        QVERIFY2(!readAudioFile(QDir(m_fixtures).filePath(file)), qPrintable(file));
    // A .mp3 name in neither fixture list. Since the scan test finds only the listed names, no
    // such audio file lies among the fixtures.
    QVERIFY(!readAudioFile(QDir(m_fixtures).filePath(QStringLiteral("chybí.mp3"))));
    // A name whose extension is not an audio one must give no value either.
    QVERIFY(!readAudioFile(QDir(m_fixtures).filePath(QStringLiteral("readme.txt"))));
    // A file of another kind under an audio name.
    QVERIFY(!readAudioFile(QDir(m_fixtures).filePath(QStringLiteral("tagged.flac")), AudioFormat::Mp4));
}

// readAudioBytes on the whole contents, with the format taken from the name, must give the same
// AudioTags as reading the file, compared through AudioTags' operator==.
void TestAudioTags::memoryAndFileReadAlike() {
    for (const QString& file : kReadable) {
        const QString path = QDir(m_fixtures).filePath(file);
        const std::optional<AudioTags> fromBytes = readAudioBytes(fileBytes(path), *audioFormatOf(file));
        QVERIFY2(fromBytes, qPrintable(file));
        // Dereferenced without a check: readsEachFormat has already required every readable
        // fixture to read.
        QCOMPARE(*fromBytes, *readAudioFile(path));
    }
}

// No assertions: a fixture passes as long as each call returns, whatever it returns. The fixed
// seed gives the same damaged copies on every run, so a failing copy can be produced again.
void TestAudioTags::damagedBytesNeverCrash() {
    // Cut short and scrambled copies of every fixture: read or refused, never a crash.
    QRandomGenerator random(1250);
    for (const QString& file : kReadable) {
        const QByteArray bytes = fileBytes(QDir(m_fixtures).filePath(file));
        const AudioFormat format = *audioFormatOf(file);
        // Six cuts, from nothing up to all but the last byte. first() needs a length no larger
        // than the array, so each fixture must be longer than 300 bytes.
        for (qsizetype length :
             {qsizetype(0), qsizetype(4), qsizetype(64), qsizetype(300), bytes.size() / 2, bytes.size() - 1})
            readAudioBytes(QByteArrayView(bytes).first(length), format);
        // The headers and tags lie in the first and last kilobytes.
        for (int round = 0; round < 60; ++round) {
            // Each round starts again from the intact bytes, so the damage of earlier rounds does
            // not pile up. The 8 changes within one round do add up.
            QByteArray damaged = bytes;
            for (int i = 0; i < 8; ++i) {
                // A coin toss picks the head or the tail: the head is the first min(2048, size)
                // bytes, the tail the last min(256, size), counted back from the end. For a
                // 10000-byte file, the tail gives indexes 9744 to 9999.
                const qsizetype at =
                    random.bounded(2)
                        ? random.bounded(qMin<qsizetype>(2048, damaged.size()))
                        : damaged.size() - 1 - random.bounded(qMin<qsizetype>(256, damaged.size()));
                // Any byte value, which may equal the byte already there.
                damaged[at] = char(random.bounded(256));
            }
            readAudioBytes(damaged, format);
        }
    }
}

void TestAudioTags::infoTextInCodePage1250() {
    // An older Windows tool's INFO chunk: the title in code page 1250, which is not UTF-8.
    QByteArray wav = fileBytes(QDir(m_fixtures).filePath(QStringLiteral("notags.wav")));
    // The tagless fixture must be a RIFF file, since the size at bytes 4 to 7 is rewritten below.
    QVERIFY(wav.startsWith("RIFF"));
    // The explicit length keeps the final zero byte, which the constructor from a plain char
    // pointer would stop before. The INAM size below counts that byte.
    const QByteArray title("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\0", 15); // "Žluťoučký kůň"
    // RIFF sizes are 32-bit little-endian.
    const auto le32 = [](quint32 value) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(value, bytes.data());
        return bytes;
    };
    // The LIST chunk's data: the "INFO" type, then one INAM subchunk made of its id, size 15 and
    // the title bytes, 4 + 4 + 4 + 15 = 27 bytes.
    QByteArray info = "INFO" + QByteArray("INAM") + le32(quint32(title.size())) + title;
    // RIFF chunks are padded to an even length. The 27 bytes become 28, while the INAM size stays
    // 15 because the pad byte is not counted.
    if (info.size() % 2)
        info.append('\0');
    // The LIST chunk's size covers its padded data, 28 bytes.
    wav += "LIST" + le32(quint32(info.size())) + info;
    // The RIFF size is the file length less the 8 bytes of "RIFF" and the size field itself.
    // Rewriting it makes the header span the appended chunk.
    const QByteArray riffSize = le32(quint32(wav.size() - 8));
    wav.replace(4, 4, riffSize);
    const std::optional<AudioTags> tags = readAudioBytes(wav, AudioFormat::Wav);
    QVERIFY(tags);
    QCOMPARE(tags->title, QStringLiteral("Žluťoučký kůň"));
}

// The copy goes into m_work, outside the scanned fixtures folder. It starts with no tags, so only
// the two set here are read.
void TestAudioTags::textsAreOneLineAndBounded() {
    const QString path = QDir(m_work.path()).filePath(QStringLiteral("dlouhý.mp3"));
    QVERIFY(QFile::copy(QDir(m_fixtures).filePath(QStringLiteral("notags.mp3")), path));
    // 3000 copies of a character outside ASCII, more than kMaxTagTextLength as the comparison
    // below requires. The expected value shows the cut is counted in characters, not in encoded
    // bytes.
    const QString longArtist(3000, QChar(u'ř'));
    QVERIFY(setFixtureTags(
        path, {QStringLiteral("TITLE=  Jedna\nDvě\tTři  "), QStringLiteral("ARTIST=") + longArtist}));
    const std::optional<AudioTags> tags = readAudioFile(path);
    QVERIFY(tags);
    // Leading and trailing blanks go, and the line break and the tab inside each become one space.
    QCOMPARE(tags->title, QStringLiteral("Jedna Dvě Tři"));
    QCOMPARE(tags->artist, QString(kMaxTagTextLength, QChar(u'ř')));
}

// "3/12" keeps the number before the slash, and a leading zero and surrounding blanks are ignored.
// Text with no digits gives 0, and so does a value beyond int's range: 123456789012 against
// 2147483647.
void TestAudioTags::numbersOfTracks_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("of twelve") << "3/12" << 3;
    QTest::newRow("leading zero") << "03" << 3;
    QTest::newRow("blanks") << " 11 " << 11;
    QTest::newRow("no number") << "A" << 0;
    QTest::newRow("absurd") << "123456789012" << 0;
}

void TestAudioTags::numbersOfTracks() {
    QFETCH(QString, value);
    const QString path = QDir(m_work.path()).filePath(QStringLiteral("číslo.flac"));
    // QFile::copy will not overwrite an existing file, and this function runs once per data row,
    // so the previous row's copy is removed first.
    QFile::remove(path);
    QVERIFY(QFile::copy(QDir(m_fixtures).filePath(QStringLiteral("tagged.flac")), path));
    // Owner read and write are set so setFixtureTags can rewrite the copy, whatever permissions it
    // was created with.
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(setFixtureTags(path,
                           {QStringLiteral("TRACKNUMBER=") + value, QStringLiteral("DISCNUMBER=") + value}));
    const std::optional<AudioTags> tags = readAudioFile(path);
    QVERIFY(tags);
    QTEST(tags->trackNumber, "number");
    QTEST(tags->discNumber, "number");
}

void TestAudioTags::scanFindsAudioFilesAndCountsFailures() {
    TrackScanProgress progress;
    // true takes subfolders in, as scanWithoutSubfoldersAndHiddenFiles shows by passing false.
    const TrackScanResult result = scanTracks(m_fixtures, true, &progress);
    QVERIFY(!result.cancelled);
    QStringList found = relativePaths(result.tracks);
    // Both sides are sorted, since the scan's order is not under test here.
    found.sort();
    QStringList readable = kReadable;
    readable.sort();
    QCOMPARE(found, readable);
    QStringList unreadable = result.unreadable;
    unreadable.sort();
    QCOMPARE(unreadable, kUnreadable);
    // filesFound counts every audio-named file, readable or not: 11 + 3 = 14 here. Once the scan
    // has ended, filesRead has caught up with it and listed is set.
    QCOMPARE(progress.filesFound.load(), int(kReadable.size() + kUnreadable.size()));
    QCOMPARE(progress.filesRead.load(), progress.filesFound.load());
    QVERIFY(progress.listed.load());
    // Each track's path is the scanned folder joined with its relativePath.
    for (const TrackFile& file : result.tracks)
        QCOMPARE(file.path, QDir(m_fixtures).filePath(file.relativePath));
}

// Only two of the five copies may be found. The one in the hidden folder, the hidden "._a.ogg" and
// "d.ogg.txt" are left out, while the upper-case ".OGG" counts.
void TestAudioTags::scanWithoutSubfoldersAndHiddenFiles() {
    QTemporaryDir tree;
    const QDir root(tree.path());
    QVERIFY(root.mkpath(QStringLiteral("CD 2")));
    QVERIFY(root.mkpath(QStringLiteral(".skryté")));
    const QString source = QDir(m_fixtures).filePath(QStringLiteral("tagged.ogg"));
    for (const char* name : {"a.ogg", "CD 2/b.OGG", ".skryté/c.ogg", "._a.ogg", "d.ogg.txt"})
        QVERIFY(QFile::copy(source, root.filePath(QString::fromUtf8(name))));
    // A link back up the tree is not followed.
    QVERIFY(QFile::link(tree.path(), root.filePath(QStringLiteral("CD 2/zpět"))));

    // Were the link under "CD 2" followed, a.ogg would turn up again as "CD 2/zpět/a.ogg". The
    // folder's own a.ogg and the subfolder's b.OGG are all that may be found.
    const TrackScanResult all = scanTracks(tree.path(), true);
    QStringList found = relativePaths(all.tracks);
    found.sort();
    QCOMPARE(found, (QStringList{"CD 2/b.OGG", "a.ogg"}));
    QVERIFY(all.unreadable.isEmpty());
    // Without subfolders only the top-level a.ogg is left; a single result needs no sorting.
    QCOMPARE(relativePaths(scanTracks(tree.path(), false).tracks), QStringList{"a.ogg"});
}

// The stop is requested before the scan begins. The scan must end cancelled, with no tracks and
// without reading any file.
void TestAudioTags::scanStops() {
    TrackScanProgress progress;
    progress.stopRequested = true;
    const TrackScanResult result = scanTracks(m_fixtures, true, &progress);
    QVERIFY(result.cancelled);
    QVERIFY(result.tracks.empty());
    QCOMPARE(progress.filesRead.load(), 0);
}

// Lengths round to the nearest second, a half rounding up: 59499 ms is 59.499 s and shows 0:59,
// while 59500 ms is 60 s and shows 1:00. From 3600 s on, hours appear and minutes get two digits:
// 37230000 ms is 37230 s, or 10 h 20 min 30 s. A negative length shows as zero.
void TestAudioTags::durations_data() {
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0:00";
    QTest::newRow("rounded down") << qint64(59499) << "0:59";
    QTest::newRow("rounded up") << qint64(59500) << "1:00";
    QTest::newRow("minutes") << qint64(754000) << "12:34";
    QTest::newRow("below an hour") << qint64(3599499) << "59:59";
    QTest::newRow("an hour") << qint64(3600000) << "1:00:00";
    QTest::newRow("hours") << qint64(37230000) << "10:20:30";
    QTest::newRow("negative") << qint64(-5000) << "0:00";
}

void TestAudioTags::durations() {
    QFETCH(qint64, milliseconds);
    QTEST(formatDuration(milliseconds), "text");
}

// Fields: %n number, %t title, %a artist, %b album, %d length; 245000 ms shows as 4:05. A track
// number of 0 gives the position passed to trackLine, 7 here. "%%" is a plain percent sign, while
// an unknown "%x" and a lone final "%" stay as written.
void TestAudioTags::lineFormats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("line");
    QTest::newRow("default") << kDefaultTrackFormat << 3 << "3. Řeka (4:05)";
    QTest::newRow("all fields") << "%n|%t|%a|%b|%d" << 3 << "3|Řeka|Vltava|Má vlast|4:05";
    QTest::newRow("no number: the position") << "%n. %t" << 0 << "7. Řeka";
    QTest::newRow("percent sign") << "%t 100%%" << 3 << "Řeka 100%";
    QTest::newRow("not a field") << "%x %t %" << 3 << "%x Řeka %";
    QTest::newRow("no fields") << "Skladba" << 3 << "Skladba";
}

void TestAudioTags::lineFormats() {
    QFETCH(QString, format);
    QFETCH(int, number);
    TrackFile file = track(QStringLiteral("07 řeka.flac"), number, 0, 245000, QStringLiteral("Řeka"));
    file.tags.artist = QStringLiteral("Vltava");
    file.tags.album = QStringLiteral("Má vlast");
    QTEST(trackLine(file, format, 7), "line");
    // Without a title, the file name without its extension stands for it.
    file.tags.title.clear();
    QCOMPARE(trackLine(file, QStringLiteral("%t"), 7), QStringLiteral("07 řeka"));
    file.relativePath = QStringLiteral("CD 1/a.b.mp3");
    // Only the name after the last slash is used, and only the last extension goes, so "CD
    // 1/a.b.mp3" gives "a.b".
    QCOMPARE(trackLine(file, QStringLiteral("%t"), 7), QStringLiteral("a.b"));
}

void TestAudioTags::orderByTrackNumber() {
    // The arguments are path, track number and disc. In the folder itself, y (2) and x (10) of
    // disc 0 lead, then the unnumbered disc-0 files by name, then w of disc 1 and z of disc 2. In
    // "CD 2", b (track 1) precedes a (track 2).
    std::vector<TrackFile> tracks = {
        track("10 bez.mp3", 0), track("2 bez.mp3", 0), track("x.mp3", 10),      track("y.mp3", 2),
        track("z.mp3", 1, 2),   track("w.mp3", 1, 1),  track("CD 10/a.mp3", 1), track("CD 2/a.mp3", 2),
        track("CD 2/b.mp3", 1), track("Bonus.mp3", 0),
    };
    // The Czech locale is passed for the name comparisons.
    sortTracks(tracks, TrackOrder::ByTrackNumber, QLocale(QLocale::Czech));
    // The folder's own files first: disc, then track, the unnumbered by name, "2" before "10";
    // then the subfolders in name order.
    QCOMPARE(relativePaths(tracks),
             (QStringList{"y.mp3", "x.mp3", "2 bez.mp3", "10 bez.mp3", "Bonus.mp3", "w.mp3", "z.mp3",
                          "CD 2/b.mp3", "CD 2/a.mp3", "CD 10/a.mp3"}));
}

void TestAudioTags::orderByFileName() {
    // The track numbers 1 to 7 are given in an order unlike the expected one, which shows they
    // play no part here.
    std::vector<TrackFile> tracks = {track("track10.mp3", 1), track("Track2.mp3", 2), track("track1.mp3", 3),
                                     track("Čtvrtá.mp3", 4),  track("Cesta.mp3", 5),  track("CD 2/a.mp3", 6),
                                     track("Dál.mp3", 7)};
    sortTracks(tracks, TrackOrder::ByFileName, QLocale(QLocale::Czech));
    // "Č" sorts as its own letter after "C". Case does not count between "track" and "Track", and
    // digit runs compare by value, so 1 < 2 < 10. Files in subfolders come after the folder's own
    // files.
    QCOMPARE(relativePaths(tracks), (QStringList{"Cesta.mp3", "Čtvrtá.mp3", "Dál.mp3", "track1.mp3",
                                                 "Track2.mp3", "track10.mp3", "CD 2/a.mp3"}));
}

void TestAudioTags::totalLine() {
    // 20:00.4 + 27:11.6: the lines show 20:00 and 27:12, the total what they add up to.
    std::vector<TrackFile> tracks = {track("a.mp3", 1, 0, 1200400, "A"), track("b.mp3", 2, 0, 1631600, "B")};
    TrackListOptions options;
    options.totalLine = true;
    // 1200400 + 1631600 = 2832000 ms, which is 2832 s, or 47:12.
    QCOMPARE(trackListLines(tracks, options), (QStringList{"1. A (20:00)", "2. B (27:12)", "Celkem 47:12"}));
    options.totalLine = false;
    QCOMPARE(trackListLines(tracks, options).size(), 2);
    // A third track of one hour makes 6432000 ms, or 6432 s, so the total gains an hour field:
    // 1:47:12.
    tracks.push_back(track("c.mp3", 3, 0, 3600000, "C"));
    options.totalLine = true;
    QCOMPARE(trackListLines(tracks, options).last(), QStringLiteral("Celkem 1:47:12"));
}

// The counts pick among three forms of each word: one for 1, one for 2 to 4, and one for 5 and
// more. The 22 row takes the form of 5, not the one its last digit alone would suggest.
void TestAudioTags::czechCounts_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("tracks");
    QTest::newRow("1") << 1 << "1 soubor nešlo přečíst"
                       << "1 skladba";
    QTest::newRow("2") << 2 << "2 soubory nešlo přečíst"
                       << "2 skladby";
    QTest::newRow("4") << 4 << "4 soubory nešlo přečíst"
                       << "4 skladby";
    QTest::newRow("5") << 5 << "5 souborů nešlo přečíst"
                       << "5 skladeb";
    QTest::newRow("22") << 22 << "22 souborů nešlo přečíst"
                        << "22 skladeb";
}

void TestAudioTags::czechCounts() {
    QFETCH(int, count);
    QTEST(unreadableFilesText(count), "files");
    QTEST(trackCountText(count), "tracks");
}

// The unreadable fixtures give no line. Disc 0's numbered tracks come first. The two tagless files
// follow by name, showing their positions 9 and 10 in place of a number and their file names
// without extension as titles. utf8.mp3 is on disc 1, so it comes last. The lengths, 4 × 3 s + 7 ×
// 2 s = 26 s, give "Celkem 0:26".
void TestAudioTags::folderToLines() {
    const TrackScanResult result = scanTracks(m_fixtures, true);
    TrackListOptions options;
    options.totalLine = true;
    QCOMPARE(trackListLines(result.tracks, options, QLocale(QLocale::Czech)),
             (QStringList{"1. Pěšina (0:02)", "2. Šťastný den (0:02)", "4. Řeřicha (0:03)",
                          "5. Jídelníček (0:02)", "6. Čtvrtek (0:02)", "7. Žluťoučký kůň (0:03)",
                          "8. Ďolíček (0:02)", "9. Hřebínek (0:02)", "9. notags (0:03)", "10. notags (0:02)",
                          "3. Příliš žluťoučký kůň (0:03)", "Celkem 0:26"}));
}

RAVELUND_TEST_MAIN(TestAudioTags)
#include "tst_audiotags.moc"
