#!/usr/bin/env bash
# Opens a 6000 x 4000 JPEG (quality 95, photo-like) as the back picture of the main window, RUNS
# times (default 5), each in a fresh process on the offscreen platform, and prints the median and
# the largest of: the time from choosing the file to the cover painted with it, the longest time
# the window could not react, and the process's peak resident memory before and after.
#   bench/pictures/run.sh     BENCH_DIR=folder for the picture, RUNS=n
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
bench_dir=${BENCH_DIR:-/tmp/ravelund-picture-bench}
runs=${RUNS:-5}

[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target open_back_picture zastrel_make_photo >/dev/null

mkdir -p "$bench_dir/start"
find data -maxdepth 1 -type f ! -name CMakeLists.txt -exec cp {} "$bench_dir/start/" \;
[ -f "$bench_dir/photo.jpg" ] || "$root/build/bench/zastrel_make_photo" 6000 4000 "$bench_dir/photo.bmp" "$bench_dir/photo.jpg"

# The program's settings go to the benchmark's folder, never the user's.
export XDG_CONFIG_HOME="$bench_dir/config" XDG_DATA_HOME="$bench_dir/data"
results=()
for ((i = 0; i < runs; i++)); do
    results+=("$(QT_QPA_PLATFORM=offscreen "$root/build/bench/open_back_picture" "$bench_dir/start" "$bench_dir/photo.jpg" | tr '\n' ' ')")
done
printf '%s\n' "${results[@]}" | python3 -c '
import statistics, sys
rows = [dict(zip(line.split()[::2], map(int, line.split()[1::2]))) for line in sys.stdin if line.strip()]
print(f"6000 x 4000 JPEG as the back picture, {len(rows)} runs (median / largest):")
for key in ("shown_ms", "decode_ms", "longest_freeze_ms", "peak_before_kib", "peak_after_kib"):
    values = [row[key] for row in rows]
    print(f"  {key:18} {int(statistics.median(values)):10d} / {max(values)}")
'
