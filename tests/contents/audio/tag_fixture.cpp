// Sets the tags of the audio fixtures through TagLib, as tag editors write them, and writes the
// small MPEG-4 audio container that no Debian encoder of the test machine produces.
//
//   tag_fixture tag FILE [--encoding=latin1|utf8|utf16] [--wav=info|id3] KEY=VALUE...
//       KEY is TITLE, ARTIST, ALBUM, TRACKNUMBER or DISCNUMBER; values are UTF-8.
//       MP3 gets an ID3v2.4 tag for utf8 and an ID3v2.3 tag otherwise, and no ID3v1 tag.
//   tag_fixture m4a FILE MILLISECONDS
//       an M4A file with one AAC audio track of that duration and no tags.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <taglib/fileref.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/wavfile.h>

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the value big-endian, most significant byte first, as MP4 atoms store numbers; for
// example 0x12345678 becomes 12 34 56 78.
void put32(Bytes& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}
void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}
// Copies exactly four characters with no terminator, so names such as "url " keep their trailing
// space.
void putName(Bytes& out, const char* name) {
    out.insert(out.end(), name, name + 4);
}
void zeros(Bytes& out, size_t count) {
    out.insert(out.end(), count, 0);
}
// The size field counts the 8-byte header plus the payload, so an empty payload gives 8; atoms
// nest by using one atom's bytes as another's payload.
Bytes atom(const char* name, const Bytes& payload) {
    Bytes out;
    put32(out, static_cast<uint32_t>(payload.size() + 8));
    putName(out, name);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}
// The same nine 32-bit values go into both the movie header and the track header.
void putMatrix(Bytes& out) {
    for (uint32_t value : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u})
        put32(out, value);
}

// Builds the whole file in memory, from the innermost atoms outward. The sample table holds only
// the sample description, so the duration comes only from the headers. The mdat payload is 1024
// zero bytes.
int writeM4a(const char* path, uint32_t milliseconds) {
    const uint32_t rate = 44100;
    // The product is taken in 64 bits before dividing: 1500 ms gives 1500 × 44100 / 1000 = 66150
    // samples.
    const uint32_t samples = static_cast<uint32_t>(uint64_t(milliseconds) * rate / 1000);

    Bytes ftyp;
    // The major brand is followed by minor version 0 and three compatible brands.
    putName(ftyp, "M4A ");
    put32(ftyp, 0);
    for (const char* brand : {"M4A ", "mp42", "isom"})
        putName(ftyp, brand);

    Bytes mvhd;
    zeros(mvhd, 12); // version, flags, creation and modification time
    // A movie timescale of 1000 lets the duration field hold the milliseconds directly.
    put32(mvhd, 1000);
    put32(mvhd, milliseconds);
    put32(mvhd, 0x10000); // rate 1.0
    put16(mvhd, 0x100);   // volume 1.0
    zeros(mvhd, 10);
    putMatrix(mvhd);
    zeros(mvhd, 24);
    put32(mvhd, 2); // next track

    Bytes tkhd;
    put32(tkhd, 7); // enabled, in movie, in preview
    zeros(tkhd, 8);
    put32(tkhd, 1); // track id
    zeros(tkhd, 4);
    put32(tkhd, milliseconds);
    zeros(tkhd, 12);
    put16(tkhd, 0x100);
    zeros(tkhd, 2);
    putMatrix(tkhd);
    zeros(tkhd, 8);

    Bytes mdhd;
    zeros(mdhd, 12);
    // The media timescale is the sample rate, so the media duration is the sample count.
    put32(mdhd, rate);
    put32(mdhd, samples);
    put16(mdhd, 0x55c4); // "und"
    zeros(mdhd, 2);

    Bytes hdlr;
    zeros(hdlr, 8);
    putName(hdlr, "soun");
    zeros(hdlr, 13); // reserved and an empty name

    Bytes smhd;
    zeros(smhd, 8);
    Bytes url;
    put32(url, 1); // data in this file
    Bytes dref;
    // Version and flags are 0, followed by an entry count of 1.
    put32(dref, 0);
    put32(dref, 1);
    const Bytes dinf = atom("dinf", atom("dref", join({dref, atom("url ", url)})));

    Bytes mp4a;
    zeros(mp4a, 6);
    put16(mp4a, 1); // data reference
    zeros(mp4a, 8);
    put16(mp4a, 2);  // channels
    put16(mp4a, 16); // bits per sample
    zeros(mp4a, 4);
    // The sample rate is stored as a 16.16 fixed-point value, so 44100 is shifted into the high
    // half.
    put32(mp4a, rate << 16);
    Bytes stsd;
    // Version and flags are 0, followed by one sample description.
    put32(stsd, 0);
    put32(stsd, 1);
    const Bytes stbl = atom("stbl", atom("stsd", join({stsd, atom("mp4a", mp4a)})));

    const Bytes minf = atom("minf", join({atom("smhd", smhd), dinf, stbl}));
    const Bytes mdia = atom("mdia", join({atom("mdhd", mdhd), atom("hdlr", hdlr), minf}));
    const Bytes trak = atom("trak", join({atom("tkhd", tkhd), mdia}));
    const Bytes moov = atom("moov", join({atom("mvhd", mvhd), trak}));
    const Bytes mdat = atom("mdat", Bytes(1024, 0));
    const Bytes file = join({atom("ftyp", ftyp), moov, mdat});

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    // The exit code is 0 only if the stream is still good after writing; a file that failed to
    // open also leaves it failed.
    return out ? 0 : 1;
}

// Options may appear anywhere after the file name. A repeated KEY replaces its earlier value, and
// an argument with no '=' ends the run with exit code 2.
int setTags(int argc, char** argv) {
    const char* path = argv[2];
    std::string encoding = "utf16";
    std::string wav = "info";
    TagLib::PropertyMap wanted;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--encoding=", 0) == 0) {
            encoding = arg.substr(11);
        } else if (arg.rfind("--wav=", 0) == 0) {
            wav = arg.substr(6);
        } else if (const size_t eq = arg.find('='); eq != std::string::npos) {
            wanted.replace(TagLib::String(arg.substr(0, eq), TagLib::String::UTF8),
                           TagLib::StringList(TagLib::String(arg.substr(eq + 1), TagLib::String::UTF8)));
        } else {
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    // Any encoding other than latin1 or utf8, including an unknown one, means UTF-16.
    const TagLib::String::Type textEncoding = encoding == "latin1" ? TagLib::String::Latin1
                                              : encoding == "utf8" ? TagLib::String::UTF8
                                                                   : TagLib::String::UTF16;
    // The default must be set before the properties are applied, because it governs the ID3v2
    // frames created from them.
    TagLib::ID3v2::FrameFactory::instance()->setDefaultTextEncoding(textEncoding);

    const std::string name = path;
    // The extension match is case-sensitive, so ".MP3" falls through to the generic FileRef path.
    const auto endsWith = [&name](const char* extension) {
        const size_t length = std::strlen(extension);
        return name.size() >= length && name.compare(name.size() - length, length, extension) == 0;
    };
    if (endsWith(".mp3")) {
        TagLib::MPEG::File file(path);
        // Passing true creates the ID3v2 tag if the file has none; StripOthers removes the file's
        // other tag types when saving.
        file.ID3v2Tag(true)->setProperties(wanted);
        const auto version = encoding == "utf8" ? TagLib::ID3v2::v4 : TagLib::ID3v2::v3;
        return file.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, version) ? 0 : 1;
    }
    if (endsWith(".wav")) {
        TagLib::RIFF::WAV::File file(path);
        // Any --wav value other than "id3" writes a RIFF INFO tag.
        if (wav == "id3") {
            file.ID3v2Tag()->setProperties(wanted);
            return file.save(TagLib::RIFF::WAV::File::ID3v2, TagLib::File::StripOthers) ? 0 : 1;
        }
        file.InfoTag()->setProperties(wanted);
        return file.save(TagLib::RIFF::WAV::File::Info, TagLib::File::StripOthers) ? 0 : 1;
    }
    TagLib::FileRef file(path);
    // A file TagLib cannot open ends the run with exit code 1.
    if (file.isNull())
        return 1;
    // Other formats read their existing properties first and replace only the wanted keys, so
    // every other key is written back unchanged.
    TagLib::PropertyMap properties = file.file()->properties();
    for (const auto& [key, values] : wanted)
        properties.replace(key, values);
    file.file()->setProperties(properties);
    return file.save() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "tag") == 0)
        return setTags(argc, argv);
    // The m4a mode needs exactly three arguments after the program name; a non-numeric length
    // makes std::stoul throw, and nothing here catches it.
    if (argc == 4 && std::strcmp(argv[1], "m4a") == 0)
        return writeM4a(argv[2], static_cast<uint32_t>(std::stoul(argv[3])));
    // Anything else prints the usage and returns 2, the same code as an unknown tag argument.
    std::fprintf(stderr, "usage: tag_fixture tag FILE [--encoding=E] [--wav=info|id3] KEY=VALUE...\n"
                         "       tag_fixture m4a FILE MILLISECONDS\n");
    return 2;
}
