// libFuzzer target: the audio tag reader of the track list on any bytes. The first byte picks
// the format the rest is read as; the reader must refuse or read, never crash or hang.

#include <cstddef>
#include <cstdint>

#include "contents/AudioTags.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    constexpr AudioFormat kFormats[] = {AudioFormat::Mp3,  AudioFormat::Flac, AudioFormat::Ogg,
                                        AudioFormat::Opus, AudioFormat::Mp4,  AudioFormat::Wav};
    const AudioFormat format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
    readAudioBytes(QByteArrayView(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)), format);
    return 0;
}
