#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// What one audio file's tags and stream say about the track.
struct AudioTags {
    QString title; // empty when the tags name none
    QString artist;
    QString album;
    int trackNumber = 0; // 0: none
    int discNumber = 0;  // 0: none
    qint64 durationMs = 0;

    bool operator==(const AudioTags&) const = default;
};

// The audio formats whose tags are read. Ogg files may hold either Vorbis or Opus.
enum class AudioFormat { Mp3, Flac, Ogg, Opus, Mp4, Wav };

// The format a file name's extension stands for (case ignored); nothing for other files.
std::optional<AudioFormat> audioFormatOf(const QString& fileName);

// Longest text kept of one tag field; longer texts are cut, so a hostile tag cannot make a
// contents line of megabytes.
constexpr int kMaxTagTextLength = 500;

// Reads the tags and the duration of one file, in the format its extension names. Nothing when
// the file cannot be opened or is not a readable file of that format. Texts come out in the
// encoding the tag declares; ID3v1 tags, which declare none, are read as code page 1250, and RIFF
// INFO texts as UTF-8 when they are valid UTF-8 and as code page 1250 otherwise. Line breaks and
// other control characters in texts become blanks, and texts are trimmed.
std::optional<AudioTags> readAudioFile(const QString& path);
std::optional<AudioTags> readAudioFile(const QString& path, AudioFormat format);

// The same from a file's bytes held in memory.
std::optional<AudioTags> readAudioBytes(QByteArrayView bytes, AudioFormat format);
