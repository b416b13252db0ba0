#!/usr/bin/env bash
# Makes the audio fixtures of the track-list tests: a short silent WAV written here, encoded with
# lame, flac, oggenc and opusenc, the tags set through TagLib by tag_fixture, plus files that
# cannot be read.
#   make_fixtures.sh OUT_DIR TAG_FIXTURE
set -euo pipefail
out="$1"
tag="$(realpath "$2")"
mkdir -p "$out"
cd "$out"

le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }

# silent.wav SECONDS: 44.1 kHz, 16-bit mono silence.
silent_wav() {
    local rate=44100 bytes=$((44100 * 2 * $2))
    {
        printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVE'
        printf 'fmt '; le32 16; le16 1; le16 1; le32 $rate; le32 $((rate * 2)); le16 2; le16 16
        printf 'data'; le32 $bytes
        head -c "$bytes" /dev/zero
    } >"$1"
}

# An ID3v1 tag in code page 1250, as Czech tag editors wrote them: title, artist, album, track.
id3v1() {
    field() {
        printf '%s' "$1" | iconv -f UTF-8 -t CP1250 >field.tmp
        truncate -s "$2" field.tmp # cut, or padded with NULs
        cat field.tmp
    }
    {
        printf 'TAG'; field "$2" 30; field "$3" 30; field "$4" 30; field 2003 4; field '' 28
        printf '\0'; printf "\\x$(printf %02x "$5")"; printf '\xff'
    } >>"$1"
    rm field.tmp
}

silent_wav two.wav 2
silent_wav three.wav 3

lame --quiet -b 64 three.wav notags.mp3
cp notags.mp3 utf8.mp3
cp notags.mp3 utf16.mp3
cp notags.mp3 id3v1.mp3
"$tag" tag utf8.mp3 --encoding=utf8 'TITLE=Příliš žluťoučký kůň' 'ARTIST=Úpěl ďábelské ódy' \
    'ALBUM=Čeština' 'TRACKNUMBER=3/12' 'DISCNUMBER=1/2'
"$tag" tag utf16.mp3 --encoding=utf16 'TITLE=Řeřicha' 'ARTIST=Dvořák' 'TRACKNUMBER=4'
id3v1 id3v1.mp3 'Žluťoučký kůň' 'Dvořák' 'Šumava' 7

flac --silent -o tagged.flac two.wav
"$tag" tag tagged.flac 'TITLE=Šťastný den' 'ARTIST=Hašek' 'TRACKNUMBER=2/10'
oggenc --quiet -o tagged.ogg two.wav
"$tag" tag tagged.ogg 'TITLE=Čtvrtek' 'TRACKNUMBER=6'
opusenc --quiet two.wav tagged.opus
"$tag" tag tagged.opus 'TITLE=Ďolíček' 'TRACKNUMBER=8'
"$tag" m4a tagged.m4a 2000
"$tag" tag tagged.m4a 'TITLE=Jídelníček' 'ARTIST=Čapek' 'TRACKNUMBER=5/9'
cp two.wav info.wav
"$tag" tag info.wav --wav=info 'TITLE=Pěšina' 'ARTIST=Němcová' 'TRACKNUMBER=1'
cp two.wav id3.wav
"$tag" tag id3.wav --wav=id3 'TITLE=Hřebínek' 'TRACKNUMBER=9'
mv two.wav notags.wav
rm three.wav

# Files of an audio kind that hold no audio of it.
printf 'Toto není zvuk.\n' >broken.mp3
head -c 200 tagged.flac >truncated.flac
: >empty.ogg
printf 'Jen text.\n' >readme.txt
