#!/usr/bin/env bash
# Times the contents listing's folder search for "*.MP3" against `find DIR -iname '*.mp3'` on a
# tree of 200 000 files in 20 040 folders, and reports the ratio and both peak memories.
#   bench/contents/run.sh [BUILD_DIR]     (default: build/ of this source tree)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source_dir="$(cd "$here/../.." && pwd)"
build_dir="${1:-$source_dir/build}"

need=()
command -v hyperfine >/dev/null || need+=(hyperfine)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${need[@]}"
fi

if [ ! -f "$build_dir/build.ninja" ] && [ ! -f "$build_dir/Makefile" ]; then
    cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" --target contents_search >/dev/null
search="$build_dir/bench/contents_search"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
"$search" --make-tree "$tree"

# Both must list the same files before their times mean anything.
found_by_find=$(find "$tree" -iname '*.mp3' | wc -l)
found_by_search=$("$search" "$tree" '*.MP3' | wc -l)
echo "files found: find $found_by_find, search $found_by_search"
[ "$found_by_find" -eq "$found_by_search" ] || { echo "the two listings differ" >&2; exit 1; }

hyperfine --warmup 3 --runs 15 --export-json "$work/times.json" \
    -n find "find '$tree' -iname '*.mp3'" \
    -n search "'$search' '$tree' '*.MP3'"

peak_kib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
find_peak=$(peak_kib find "$tree" -iname '*.mp3')
search_peak=$(peak_kib "$search" "$tree" '*.MP3')
empty="$work/empty"
mkdir "$empty"
base_peak=$(peak_kib "$search" "$empty" '*.MP3' || true)
# A mask nothing matches walks the whole tree too: memory must not grow with the tree.
none_peak=$(peak_kib "$search" "$tree" '*.none' || true)

# The ratio of the mean wall times, from hyperfine's own figures.
ratio=$(sed -n 's/.*"mean": *\([0-9.e-]*\).*/\1/p' "$work/times.json" | head -2 | paste -sd' ' |
    awk '{ printf "%.2f", $2 / $1 }')
echo "search / find wall time: ${ratio}x (goal: at most 1.30x)"
echo "peak memory: find ${find_peak} KiB, search ${search_peak} KiB (search on an empty folder ${base_peak} KiB, whole tree without a match ${none_peak} KiB)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.30) }' || { echo "slower than the goal" >&2; exit 1; }
