// The contents listing's folder search from the command line, for the benchmark.
//
//   contents_search FOLDER MASK        prints the contents lines the search gives, one a line
//   contents_search --make-tree DIR    fills DIR with the benchmark tree
//
// With RAVELUND_BENCH_STATS set, the search also reports folders, files and its peak memory.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "contents/ContentsListing.h"
#include "contents/FileSearch.h"

namespace {

// 40 artists x 25 albums x 19 discs plus their parents: 20 040 folders, 10 files in each of the
// 20 000 deepest and lowest-but-one, i.e. 200 000 files, three in ten of them MP3 in some case.
constexpr int kArtists = 40;
constexpr int kAlbums = 25;
constexpr int kDiscs = 19;

const char* const kArtistWords[] = {"Čechomor",   "Žlutý pes", "ABBA",  "queen",
                                    "Šum Svistu", "Lucie",     "Ørjan", "mňága a žďorp"};
const char* const kAlbumWords[] = {"Písně", "Best of", "živě", "ÚTĚK", "Zvonky štěstí", "demo"};
const char* const kTrackWords[] = {"Píseň", "intro",        "Řeka",  "Outro", "Ďábel",
                                   "song",  "Čtyři dohody", "úsvit", "Kůň",   "track"};
const char* const kExtensions[] = {".mp3", ".MP3", ".wav", ".Mp3", ".flac",
                                   ".jpg", ".TXT", ".m3u", ".ogg", ".nfo"};

bool makeDir(const QByteArray& path) {
    return ::mkdir(path.constData(), 0755) == 0 || errno == EEXIST;
}

bool makeFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool fillFolder(const QByteArray& folder, int seed) {
    for (int i = 0; i < 10; ++i) {
        QByteArray name = folder + '/' + QByteArray::number(i + 1).rightJustified(2, '0') + ' ' +
                          kTrackWords[(seed + i * 3) % 10] + ' ' + QByteArray::number(seed % 997) +
                          kExtensions[(seed + i) % 10];
        if (!makeFile(name))
            return false;
    }
    return true;
}

int makeTree(const QByteArray& root) {
    if (!makeDir(root))
        return 1;
    int folders = 0;
    int files = 0;
    for (int a = 0; a < kArtists; ++a) {
        const QByteArray artist = root + '/' + kArtistWords[a % 8] + ' ' + QByteArray::number(a);
        if (!makeDir(artist))
            return 1;
        ++folders;
        for (int b = 0; b < kAlbums; ++b) {
            const QByteArray album = artist + '/' + kAlbumWords[(a + b) % 6] + ' ' + QByteArray::number(b);
            if (!makeDir(album) || !fillFolder(album, a * 31 + b))
                return 1;
            ++folders;
            files += 10;
            for (int c = 0; c < kDiscs; ++c) {
                // Mixed case on purpose: "cd 3", "CD 4", "Cd 5".
                const char* const prefixes[] = {"cd ", "CD ", "Cd "};
                const QByteArray disc = album + '/' + prefixes[c % 3] + QByteArray::number(c);
                if (!makeDir(disc) || !fillFolder(disc, a * 977 + b * 31 + c))
                    return 1;
                ++folders;
                files += 10;
            }
        }
    }
    std::fprintf(stderr, "made %d folders and %d files in %s\n", folders, files, root.constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make-tree") == 0)
        return makeTree(QByteArray(argv[2]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER MASK | --make-tree DIR\n", argv[0]);
        return 2;
    }
    const QString folder = QFile::decodeName(argv[1]);
    const QString mask = QString::fromUtf8(argv[2]);

    long folders = 0;
    // The same per-folder call the designer makes, without a window to serve.
    const FileSearchResult result = searchFiles(folder, mask, [&folders](const QString&) {
        ++folders;
        return true;
    });

    QByteArray out;
    for (const QString& path : result.paths) {
        out += listingLine(path, mask).toUtf8();
        out += '\n';
        if (out.size() > 1 << 16) {
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            out.clear();
        }
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);

    if (qEnvironmentVariableIsSet("RAVELUND_BENCH_STATS")) {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::fprintf(stderr, "folders %ld, files found %lld, success %d, peak memory %ld KiB\n", folders,
                     static_cast<long long>(result.paths.size()), int(result.success), usage.ru_maxrss);
    }
    return result.success ? 0 : 1;
}
