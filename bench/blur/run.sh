#!/usr/bin/env bash
# Times `zastrel --blur` against libvips and ImageMagick on a 6000 x 4000 photo-like picture, as
# a 24-bit BMP and as a JPEG of quality 95, and prints wall times, ratios and peak memory.
#   bench/blur/run.sh            (BENCH_DIR=folder for the pictures, RUNS=n timed runs)
# Installs hyperfine, libvips-tools, imagemagick and time when missing, builds zastrel.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
bench_dir=${BENCH_DIR:-/tmp/zastrel-bench}
runs=${RUNS:-5}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
missing=()
for p in hyperfine libvips-tools imagemagick time; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
# ImageMagick's own program, not some other `convert` earlier in PATH.
magick=$(ls /usr/bin/convert-im6.q16 /usr/bin/convert 2>/dev/null | head -n1)

scripts/deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zastrel zastrel_make_photo >/dev/null
zastrel=$root/build/zastrel

mkdir -p "$bench_dir"
cd "$bench_dir"
if [ ! -f photo.bmp ] || [ ! -f photo.jpg ]; then
    "$root/build/bench/zastrel_make_photo" 6000 4000 photo.bmp photo.jpg
fi
decoded=$((6000 * 4000 * 3))

# name|command; the JPEG outputs are written at quality 95 by every tool.
commands=(
    "zastrel r5 jpg|$zastrel --blur 5 photo.jpg z5.jpg"
    "vips s5 jpg|vips gaussblur photo.jpg v5.jpg[Q=95] 5"
    "magick s5 jpg|$magick photo.jpg -blur 0x5 -quality 95 m5.jpg"
    "zastrel r1 jpg|$zastrel --blur 1 photo.jpg z1.jpg"
    "zastrel r10 jpg|$zastrel --blur 10 photo.jpg z10.jpg"
    "zastrel r5 bmp|$zastrel --blur 5 photo.bmp z5.bmp"
    "vips s5 bmp|vips gaussblur photo.bmp v5.bmp 5"
    "magick s5 bmp|$magick photo.bmp -blur 0x5 m5.bmp"
    "zastrel r1 bmp|$zastrel --blur 1 photo.bmp z1.bmp"
    "zastrel r10 bmp|$zastrel --blur 10 photo.bmp z10.bmp"
)

declare -A mean stddev peak
for entry in "${commands[@]}"; do
    name=${entry%%|*}
    command=${entry#*|}
    n=$runs
    [[ $name == magick* ]] && n=$(( runs < 3 ? runs : 3 )) # minutes per run
    hyperfine -N --warmup 1 --runs "$n" --export-csv timing.csv "$command" >/dev/null 2>hyperfine.log ||
        { cat hyperfine.log; exit 1; }
    IFS=, read -r _ m s _ < <(tail -n1 timing.csv)
    mean[$name]=$m
    stddev[$name]=$s
    # Peak resident memory (kB) of one more run.
    peak[$name]=$(/usr/bin/time -f %M $command 2>&1 >/dev/null | tail -n1)
    printf '  %-16s %8.3f s\n' "$name" "$m" >&2
done

echo
echo "6000 x 4000 picture, decoded $((decoded / 1000)) kB; $(nproc) cores; mean of $runs runs (ImageMagick: up to 3)"
printf '%-16s %10s %9s %12s %14s\n' "command" "wall s" "± s" "peak kB" "peak/decoded"
for entry in "${commands[@]}"; do
    name=${entry%%|*}
    awk -v n="$name" -v m="${mean[$name]}" -v s="${stddev[$name]}" -v p="${peak[$name]}" -v d="$decoded" \
        'BEGIN { printf "%-16s %10.3f %9.3f %12d %13.2fx\n", n, m, s, p, p * 1024 / d }'
done
echo
awk -v z="${mean[zastrel r5 jpg]}" -v v="${mean[vips s5 jpg]}" -v m="${mean[magick s5 jpg]}" \
    'BEGIN { printf "JPEG, radius 5: zastrel/vips %.2f (goal <= 1.5), magick/zastrel %.1f (goal >= 10)\n", z / v, m / z }'
awk -v z="${mean[zastrel r5 bmp]}" -v v="${mean[vips s5 bmp]}" -v m="${mean[magick s5 bmp]}" \
    'BEGIN { printf "BMP, radius 5:  zastrel/vips %.2f, magick/zastrel %.1f\n", z / v, m / z }'
awk -v p="${peak[zastrel r5 jpg]}" -v d="$decoded" \
    'BEGIN { printf "zastrel peak memory on the JPEG: %.1f%% above the decoded picture (goal <= 10%%)\n", (p * 1024 / d - 1) * 100 }'
