// Times, per metafile, the record check, the conversion in this process (as the designer did it
// before) and the whole load through the converter program (as the designer does it now), on
// metafiles made here: a small one, a clip-art-sized one and a large one of each kind.
//   metafile_cost [rounds]

#include "cover/Metafile.h"
#include "metafile/MetafileConversion.h"
#include "metafile/MetafileRecords.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

// Builds a byte string by chained calls, writing every value little-endian whatever the host's
// byte order.
class Bytes {
public:
    Bytes& u16(quint16 v) { return put(v); }
    Bytes& i16(qint16 v) { return put(v); }
    Bytes& u32(quint32 v) { return put(v); }
    Bytes& i32(qint32 v) { return put(v); }
    Bytes& raw(const QByteArray& b) {
        m_data += b;
        return *this;
    }
    const QByteArray& data() const { return m_data; }

private:
    // Appends exactly sizeof(T) bytes, so the size of each field is set by the type of the
    // overload called.
    template <typename T> Bytes& put(T v) {
        char buffer[sizeof(T)];
        qToLittleEndian(v, buffer);
        m_data.append(buffer, sizeof(T));
        return *this;
    }
    QByteArray m_data;
};

// Coloured 16-point polygons over a 1000 x 1000 drawing, one brush each.
QByteArray emfWithPolygons(int polygons) {
    // The records are built before the header, because the header carries their total byte size
    // and their count.
    Bytes records;
    for (int i = 0; i < polygons; ++i) {
        // Each polygon adds four records (brush, select, polygon, delete). That is where the 4 *
        // polygons + 2 below comes from, with the header and the end record making the 2. The
        // colour is masked to its low 24 bits.
        records.u32(39).u32(24).u32(1).u32(0).u32(quint32(i * 2654435761u) & 0xFFFFFF).u32(0); // brush
        records.u32(37).u32(12).u32(1);                                                           // select
        // The record is 28 + 16 * 4 = 92 bytes: 28 bytes of fields, then 16 points of two 16-bit
        // coordinates each.
        records.u32(86).u32(28 + 16 * 4).i32(0).i32(0).i32(1000).i32(1000).u32(16);             // polygon16
        for (int p = 0; p < 16; ++p)
            records.i16(qint16((i * 37 + p * 61) % 1000)).i16(qint16((i * 53 + p * 97) % 1000));
        records.u32(40).u32(12).u32(1); // delete the brush
    }
    // The end record: five 32-bit values, 20 bytes, matching the size it states.
    records.u32(14).u32(20).u32(0).u32(16).u32(20);
    Bytes header;
    header.u32(1).u32(108).i32(0).i32(0).i32(999).i32(999).i32(0).i32(0).i32(26458).i32(26458);
    // The header written by these four lines is 40 + 16 + 32 + 20 = 108 bytes, so the total size
    // is 108 plus the records.
    header.u32(0x464D4520).u32(0x10000).u32(quint32(108 + records.data().size())).u32(quint32(4 * polygons + 2));
    header.u16(2).u16(0).u32(0).u32(0).u32(0).i32(960).i32(480).i32(254).i32(127);
    header.u32(0).u32(0).u32(0).i32(254000).i32(127000);
    return header.raw(records.data()).data();
}

// Record sizes here count 16-bit words. The window origin record is 4 + 2 + 2 + 2 = 10 bytes, i.e.
// 5 words. The polygon record is 4 words of header plus 16 points of 2 words, i.e. 36 words.
QByteArray wmfWithPolygons(int polygons) {
    Bytes body;
    body.u32(5).u16(0x020B).i16(0).i16(0);     // window origin
    body.u32(5).u16(0x020C).i16(1000).i16(1000); // window extent
    for (int i = 0; i < polygons; ++i) {
        body.u32(7).u16(0x02FC).u16(0).u32(quint32(i * 2654435761u) & 0xFFFFFF).u16(0); // brush
        body.u32(4).u16(0x012D).u16(0);                                                     // select
        body.u32(4 + 32).u16(0x0324).i16(16);                                               // polygon
        for (int p = 0; p < 16; ++p)
            body.i16(qint16((i * 37 + p * 61) % 1000)).i16(qint16((i * 53 + p * 97) % 1000));
        body.u32(4).u16(0x01F0).u16(0); // delete the brush
    }
    body.u32(3).u16(0);
    Bytes file;
    file.u32(0x9AC6CDD7).u16(0).i16(0).i16(0).i16(1000).i16(1000).u16(96).u32(0);
    // XORs the ten 16-bit words of the 20 bytes written so far. The result must therefore be
    // computed before anything else is appended.
    quint16 checksum = 0;
    for (int i = 0; i < 10; ++i)
        checksum ^= qFromLittleEndian<quint16>(file.data().constData() + 2 * i);
    file.u16(checksum);
    // Uses 18 as the byte size of this second header; halving (18 + body) gives the file's length
    // in words. The 36-word value matches the polygon record, the largest one written.
    file.u16(1).u16(9).u16(0x0300).u32(quint32((18 + body.data().size()) / 2)).u16(1).u32(4 + 32).u16(0);
    return file.raw(body.data()).data();
}

// Processor time of this process and of its children that have ended, in milliseconds.
double processorMs() {
    // Sums user and system time of the process and of its reaped children. This way the converter
    // program's work counts once it has ended.
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total += (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    }
    return total;
}

struct Cost {
    double wallMs;      // median
    double processorMs; // median, the converter's included
};

// Runs `work` `rounds` times and returns the middle of each sorted list. With 30 rounds that is
// index 15, the upper of the two middle values. Any failed round ends the program with status 1.
Cost measure(int rounds, const std::function<bool()>& work) {
    std::vector<double> walls, processors;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        // The processor snapshot is taken before the timer starts. The difference then covers
        // everything the work did, including children that ended during it.
        const double processorBefore = processorMs();
        timer.start();
        if (!work()) {
            std::fprintf(stderr, "a conversion failed\n");
            std::exit(1);
        }
        walls.push_back(double(timer.nsecsElapsed()) / 1e6);
        processors.push_back(processorMs() - processorBefore);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(processors.begin(), processors.end());
    return {walls[walls.size() / 2], processors[processors.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Defaults to 30 rounds. A zero, negative or unreadable count becomes 1.
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    const Metafile::Converter converter = Metafile::Converter::installed();
    if (converter.program.isEmpty()) {
        std::fprintf(stderr, "ravelund-metafile not found (set RAVELUND_PROGRAM_DIR)\n");
        return 1;
    }
    struct Sample {
        const char* name;
        QByteArray bytes;
    };
    const Sample samples[] = {
        {"EMF, 10 shapes", emfWithPolygons(10)},     {"EMF, 1000 shapes", emfWithPolygons(1000)},
        {"EMF, 20000 shapes", emfWithPolygons(20000)}, {"WMF, 10 shapes", wmfWithPolygons(10)},
        {"WMF, 1000 shapes", wmfWithPolygons(1000)}, {"WMF, 20000 shapes", wmfWithPolygons(20000)},
    };
    std::printf("median of %d rounds, milliseconds per metafile: wall clock / processor time (the\n"
                "converter program's included)\n",
                rounds);
    std::printf("%-18s %9s %7s %17s %17s %17s\n", "metafile", "bytes", "check", "in process", "isolated",
                "extra");
    for (const Sample& sample : samples) {
        // The kind is detected once, outside the timed work, so no column includes it.
        const auto kind = MetafileRecords::detect(sample.bytes);
        const Cost check =
            measure(rounds, [&] { return MetafileRecords::checkedLength(sample.bytes, kind) > 0; });
        const Cost inProcess = measure(rounds, [&] {
            return MetafileConversion::convert(sample.bytes, kind).failure == MetafileResult::Failure::None;
        });
        // Success here means only that the converter returned a non-empty SVG; the error text is
        // not examined.
        const Cost isolated = measure(rounds, [&] {
            QString error;
            return !Metafile::toSvg(sample.bytes, kind, converter, &error).svg.isEmpty();
        });
        // The last two columns are the cost of isolation: the converter run minus the in-process
        // conversion, for wall clock and processor time.
        std::printf("%-18s %9lld %7.3f %8.1f / %6.1f %8.1f / %6.1f %8.1f / %6.1f\n", sample.name,
                    (long long)sample.bytes.size(), check.wallMs, inProcess.wallMs, inProcess.processorMs,
                    isolated.wallMs, isolated.processorMs, isolated.wallMs - inProcess.wallMs,
                    isolated.processorMs - inProcess.processorMs);
    }
    return 0;
}
