#!/usr/bin/env bash
# Times "Vložit skladby ze značek" without its windows (tags_bench: reading the tags of 2 000 MP3
# files in 200 folders, the lines with a total, appended as one undo step) against exiftool
# reading the same tags and durations, warm, side by side in one hyperfine run.
#   bench/tags/run.sh [BUILD_DIR]     (default: build/ of this source tree)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build_dir="${1:-$source_dir/build}"

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v exiftool >/dev/null || need+=(libimage-exiftool-perl)
command -v lame >/dev/null || need+=(lame)
if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}"
fi

if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" --target tags_bench >/dev/null
bench="$build_dir/bench/tags_bench"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Ten seconds of 44.1 kHz mono silence, encoded at 64 kbit/s: 80 kB a file, 160 MB in all.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
bytes=$((44100 * 2 * 10))
{
    printf 'RIFF'; le32 $((36 + bytes)); printf 'WAVE'
    printf 'fmt '; le32 16; le16 1; le16 1; le32 44100; le32 88200; le16 2; le16 16
    printf 'data'; le32 $bytes
    head -c "$bytes" /dev/zero
} >"$work/silence.wav"
lame --quiet -b 64 "$work/silence.wav" "$work/sample.mp3"
tree="$work/tree"
"$bench" --make-tree "$tree" "$work/sample.mp3"

peer=(exiftool -fast -q -r -ext mp3 -p '$Track. $Title ($Duration)' "$tree")
# Both must read the same tracks before their times mean anything.
titles() { sed -E 's/^[0-9/]+\. (.*) \([^()]*(\([^()]*\))?\)$/\1/' | sort; }
"$bench" "$tree" | head -n -1 | titles >"$work/ours.txt"
"${peer[@]}" | titles >"$work/peer.txt"
echo "tracks read: ours $(wc -l <"$work/ours.txt"), exiftool $(wc -l <"$work/peer.txt")"
cmp -s "$work/ours.txt" "$work/peer.txt" || { echo "the two read different titles" >&2; exit 1; }
RAVELUND_BENCH_STATS=1 "$bench" "$tree" 2>&1 >/dev/null | grep tracks

printf -v peer_command '%q ' "${peer[@]}"
hyperfine --warmup 2 --runs 5 --export-json "$work/times.json" \
    -n tags "'$bench' '$tree'" \
    -n exiftool "$peer_command"

means=$(sed -n 's/.*"mean": *\([0-9.e-]*\).*/\1/p' "$work/times.json" | head -2 | paste -sd' ')
read -r ours theirs <<<"$means"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "tags: %.3f s, exiftool: %.3f s, exiftool / tags: %.1fx (goal: under 1 s and at least 5x)\n", a, b, b / a }'
awk -v a="$ours" -v b="$theirs" 'BEGIN { exit !(a < 1.0 && b / a >= 5) }' || { echo "slower than the goal" >&2; exit 1; }
