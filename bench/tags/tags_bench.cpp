// "Vložit skladby ze značek" without its windows, for the benchmark: reads the tags of a folder
// tree on a reading thread, makes the lines and appends them to the contents list of a cover
// session as one undo step, as the command does.
//
//   tags_bench FOLDER                        prints the inserted lines, one a line
//   tags_bench --make-tree DIR SAMPLE.mp3    fills DIR with 200 folders of 10 tagged MP3 files
//
// With RAVELUND_BENCH_STATS set, it reports the tracks, the unreadable files and its own time to
// the inserted list on standard error.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <thread>

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>

#include "base/UserDialogs.h"
#include "contents/TrackList.h"
#include "cover/TextFont.h"
#include "shell/CoverSession.h"

namespace {

constexpr int kArtists = 20;
constexpr int kAlbumsPerArtist = 10;
constexpr int kTracksPerAlbum = 10;

const char* const kTitleWords[] = {"Píseň", "Řeka",      "Ďábel",  "Čtyři dohody", "Úsvit",
                                   "Kůň",   "Žluťoučký", "Šumava", "Ódy",          "Třešně"};

TagLib::String utf8(const QString& text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

int makeTree(const QString& root, const QString& sample) {
    QFile sampleFile(sample);
    if (!sampleFile.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = sampleFile.readAll();
    TagLib::ID3v2::FrameFactory::instance()->setDefaultTextEncoding(TagLib::String::UTF16);
    for (int artist = 1; artist <= kArtists; ++artist) {
        for (int album = 1; album <= kAlbumsPerArtist; ++album) {
            const QString folder =
                QStringLiteral("%1/Interpret %2/Album %3").arg(root).arg(artist).arg(album);
            if (!QDir().mkpath(folder))
                return 1;
            for (int track = 1; track <= kTracksPerAlbum; ++track) {
                const QString title =
                    QString::fromUtf8(kTitleWords[(track + album) % 10]) + QStringLiteral(" %1").arg(track);
                const QString path =
                    QStringLiteral("%1/%2 %3.mp3").arg(folder).arg(track, 2, 10, QLatin1Char('0')).arg(title);
                QFile out(path);
                if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
                    return 1;
                out.close();
                TagLib::MPEG::File file(QFile::encodeName(path).constData());
                TagLib::PropertyMap tags;
                tags.replace("TITLE", TagLib::StringList(utf8(title)));
                tags.replace("ARTIST",
                             TagLib::StringList(utf8(QStringLiteral("Interpret č. %1").arg(artist))));
                tags.replace("ALBUM", TagLib::StringList(utf8(QStringLiteral("Album č. %1").arg(album))));
                tags.replace("TRACKNUMBER", TagLib::StringList(utf8(
                                                QStringLiteral("%1/%2").arg(track).arg(kTracksPerAlbum))));
                file.ID3v2Tag(true)->setProperties(tags);
                if (!file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3))
                    return 1;
            }
        }
    }
    return 0;
}

// The command asks nothing once the folder is chosen.
class NoDialogs : public UserDialogs {
public:
    int ShowDotaz(const QString&, const QString&, int) override { return 0; }
    ThreeWayAnswer ShowDotaz2(const QString&, const QString&, int) override { return {0, true}; }
    void information(const QString&) override {}
    void error(const QString&) override {}
    QString openFile(const FileRequest&) override { return {}; }
    QString saveFile(const FileRequest&) override { return {}; }
    std::optional<TextFont> chooseFont(const TextFont&) override { return std::nullopt; }
    std::optional<qint32> chooseColor(qint32) override { return std::nullopt; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    QString askFileMask() override { return QStringLiteral("storno"); }
};

} // namespace

int main(int argc, char** argv) {
    // The session's fonts and pictures need the graphics layer, not a screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--make-tree") == 0)
        return makeTree(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (argc != 2) {
        std::fprintf(stderr, "usage: tags_bench FOLDER | tags_bench --make-tree DIR SAMPLE.mp3\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const QString folder = QString::fromLocal8Bit(argv[1]);
    NoDialogs dialogs;
    CoverSession session(dialogs);

    TrackScanProgress progress;
    TrackScanResult scan;
    std::thread reader([&] { scan = scanTracks(folder, true, &progress); });
    reader.join();
    TrackListOptions options;
    options.totalLine = true;
    const QStringList lines = trackListLines(scan.tracks, options);
    {
        const CoverSession::CompoundStep step(session);
        session.document().BTo.lines.append(lines);
        session.ChBL();
        session.FNoSave();
    }
    const qint64 elapsed = clock.elapsed();

    const QStringList& inserted = session.document().BTo.lines;
    QByteArray out = inserted.mid(inserted.size() - lines.size()).join(QLatin1Char('\n')).toUtf8();
    out.append('\n');
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    if (qEnvironmentVariableIsSet("RAVELUND_BENCH_STATS"))
        std::fprintf(stderr, "tracks %zu, unreadable %lld, time to the inserted list %lld ms\n",
                     scan.tracks.size(), qlonglong(scan.unreadable.size()), qlonglong(elapsed));
    return 0;
}
