#include "contents/AudioTags.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include "base/TextCodec.h"

namespace {

QString toQString(const TagLib::String& text) {
    return QString::fromWCharArray(text.toCWString(), qsizetype(text.size()));
}

TagLib::String toTagLibString(const QString& text) {
    return TagLib::String(text.toStdWString());
}

// Field bytes up to the first NUL: tag writers pad fixed-size fields with NULs.
QByteArray untilNul(const TagLib::ByteVector& data) {
    const QByteArray bytes(data.data(), qsizetype(data.size()));
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}

// ID3v1 declares no encoding; Czech tag editors wrote the Windows code page.
class Cp1250Id3v1Handler : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        return toTagLibString(decodeCp1250(untilNul(data)));
    }
    TagLib::ByteVector render(const TagLib::String& text) const override {
        const QByteArray bytes = encodeCp1250(toQString(text)).value_or(QByteArray());
        return TagLib::ByteVector(bytes.constData(), unsigned(bytes.size()));
    }
};

// RIFF INFO declares no encoding either: newer tools write UTF-8, older Windows ones the code page.
class InfoTextHandler : public TagLib::RIFF::Info::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        const QByteArray bytes = untilNul(data);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        return toTagLibString(utf8.hasError() ? decodeCp1250(bytes) : text);
    }
    TagLib::ByteVector render(const TagLib::String& text) const override {
        return text.data(TagLib::String::UTF8);
    }
};

// TagLib keeps one text handler per tag kind for the whole process; they are installed once,
// before the first file is read, and never changed.
void installTextHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        static const Cp1250Id3v1Handler id3v1;
        static const InfoTextHandler info;
        TagLib::ID3v1::Tag::setStringHandler(&id3v1);
        TagLib::RIFF::Info::Tag::setStringHandler(&info);
    });
}

QString cleanText(const TagLib::String& raw) {
    QString text = toQString(raw);
    if (text.size() > kMaxTagTextLength) {
        text.truncate(kMaxTagTextLength);
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    // A line break in a title would split the contents line in two.
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return text.trimmed();
}

// The leading number of "3", "03" or "3/12"; 0 for none or an absurd one.
int leadingNumber(const TagLib::String& raw) {
    const QString text = toQString(raw).trimmed();
    int value = 0;
    int digits = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        if (++digits > 4)
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

int firstNumber(const TagLib::PropertyMap& properties, const char* key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty())
        return 0;
    return leadingNumber(found->second.front());
}

// The tags of a file, the one that counts most first.
std::vector<const TagLib::Tag*> tagsIn(const TagLib::File& file) {
    // A WAV file's tag() is only its ID3v2 tag; its RIFF INFO tag comes after it.
    if (const auto* wav = dynamic_cast<const TagLib::RIFF::WAV::File*>(&file))
        return {wav->ID3v2Tag(), wav->InfoTag()};
    return {file.tag()};
}

std::optional<AudioTags> tagsOf(const TagLib::File& file) {
    const TagLib::AudioProperties* audio = file.audioProperties();
    // A file of the right kind holds an audio stream; one without a sample rate holds none.
    if (!file.isValid() || !audio || audio->sampleRate() <= 0)
        return std::nullopt;
    AudioTags tags;
    tags.durationMs = std::max(0, audio->lengthInMilliseconds());
    const TagLib::PropertyMap properties = file.properties();
    tags.trackNumber = firstNumber(properties, "TRACKNUMBER");
    tags.discNumber = firstNumber(properties, "DISCNUMBER");
    for (const TagLib::Tag* tag : tagsIn(file)) {
        if (!tag)
            continue;
        const auto fill = [](QString& field, const TagLib::String& text) {
            if (field.isEmpty())
                field = cleanText(text);
        };
        fill(tags.title, tag->title());
        fill(tags.artist, tag->artist());
        fill(tags.album, tag->album());
        // Tags whose number the properties do not show: ID3v1 behind an ID3v2 tag, RIFF INFO.
        if (tags.trackNumber == 0 && tag->track() <= 9999)
            tags.trackNumber = int(tag->track());
    }
    return tags;
}

template <typename File, typename... Args>
std::optional<AudioTags> readAs(TagLib::IOStream& stream, Args... args) {
    stream.seek(0);
    const File file(&stream, args...);
    return tagsOf(file);
}

std::optional<AudioTags> readStream(TagLib::IOStream& stream, AudioFormat format) {
    installTextHandlers();
    auto* frames = TagLib::ID3v2::FrameFactory::instance();
    switch (format) {
    case AudioFormat::Mp3:
        return readAs<TagLib::MPEG::File>(stream, frames, true);
    case AudioFormat::Flac:
        return readAs<TagLib::FLAC::File>(stream, frames, true);
    case AudioFormat::Ogg:
        if (auto tags = readAs<TagLib::Ogg::Vorbis::File>(stream, true))
            return tags;
        return readAs<TagLib::Ogg::Opus::File>(stream, true);
    case AudioFormat::Opus:
        if (auto tags = readAs<TagLib::Ogg::Opus::File>(stream, true))
            return tags;
        return readAs<TagLib::Ogg::Vorbis::File>(stream, true);
    case AudioFormat::Mp4:
        return readAs<TagLib::MP4::File>(stream, true);
    case AudioFormat::Wav:
        return readAs<TagLib::RIFF::WAV::File>(stream, true);
    }
    return std::nullopt;
}

} // namespace

std::optional<AudioFormat> audioFormatOf(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    const QStringView extension = QStringView(fileName).mid(dot + 1);
    const auto is = [&extension](const char* name) {
        return extension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("mp3"))
        return AudioFormat::Mp3;
    if (is("flac"))
        return AudioFormat::Flac;
    if (is("ogg") || is("oga"))
        return AudioFormat::Ogg;
    if (is("opus"))
        return AudioFormat::Opus;
    if (is("m4a"))
        return AudioFormat::Mp4;
    if (is("wav"))
        return AudioFormat::Wav;
    return std::nullopt;
}

std::optional<AudioTags> readAudioFile(const QString& path) {
    const std::optional<AudioFormat> format = audioFormatOf(path);
    if (!format)
        return std::nullopt;
    return readAudioFile(path, *format);
}

std::optional<AudioTags> readAudioFile(const QString& path, AudioFormat format) {
    const QByteArray name = QFile::encodeName(path);
    TagLib::FileStream stream(name.constData(), true);
    if (!stream.isOpen())
        return std::nullopt;
    return readStream(stream, format);
}

std::optional<AudioTags> readAudioBytes(QByteArrayView bytes, AudioFormat format) {
    if (bytes.size() > qsizetype(std::numeric_limits<unsigned>::max()))
        return std::nullopt;
    TagLib::ByteVectorStream stream(TagLib::ByteVector(bytes.data(), unsigned(bytes.size())));
    return readStream(stream, format);
}
