#!/usr/bin/env bash
# Times `zastrel --blur` side by side with libvips (`vips gaussblur`) and ImageMagick in one run:
#   - two 6000 x 4000 pictures: the photo-like one of zastrel_make_photo and a noisier one made by
#     ImageMagick (plasma:fractal), each as a JPEG of quality 95 and as a 24-bit BMP;
#   - radii 1, 5 and 10 (ImageMagick, which takes seconds per run, at radius 5 only);
#   - a 12000 x 8000 photo as JPEG, to show how peak memory grows with the picture's size.
# The tools compared on one picture and radius take turns run by run (after one warm-up run each),
# so a change in the machine's load falls on all of them alike; wall time is the median of RUNS
# runs, peak memory the largest resident size (/usr/bin/time). All outputs are JPEG of quality 95
# or BMP.
#   bench/blur/run.sh     BENCH_DIR=folder for the pictures, RUNS=n (default 7), MAGICK=0 leaves
#                         ImageMagick out, ZASTREL=path times another build of the program
# Installs libvips-tools, imagemagick and time when missing, builds zastrel.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
bench_dir=${BENCH_DIR:-/tmp/zastrel-bench}
runs=${RUNS:-7}
with_magick=${MAGICK:-1}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
missing=()
for p in libvips-tools imagemagick time; do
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
zastrel=${ZASTREL:-$root/build/zastrel}

mkdir -p "$bench_dir"
cd "$bench_dir"
if [ ! -f photo.bmp ] || [ ! -f photo.jpg ]; then
    "$root/build/bench/zastrel_make_photo" 6000 4000 photo.bmp photo.jpg
fi
if [ ! -f plasma.bmp ] || [ ! -f plasma.jpg ]; then
    "$magick" -size 6000x4000 -seed 20240611 plasma:fractal -type TrueColor plasma.png
    "$magick" plasma.png -quality 95 plasma.jpg
    "$magick" plasma.png -type TrueColor BMP3:plasma.bmp
    rm plasma.png
fi
if [ ! -f big.jpg ]; then
    "$root/build/bench/zastrel_make_photo" 12000 8000 big.bmp big.jpg
    rm big.bmp
fi

# One group per picture and radius: "key|name command|name command...", the tools taking turns.
groups=()
for picture in photo plasma; do
    for format in jpg bmp; do
        for radius in 1 5 10; do
            group="$picture $format r$radius|zastrel $zastrel --blur $radius $picture.$format z-$picture-$radius.$format"
            if [ "$format" = jpg ]; then
                group+="|vips vips gaussblur $picture.jpg v-$picture-$radius.jpg[Q=95] $radius"
            else
                group+="|vips vips gaussblur $picture.bmp v-$picture-$radius.bmp $radius"
            fi
            if [ "$with_magick" = 1 ] && [ "$radius" = 5 ]; then
                quality=""
                [ "$format" = jpg ] && quality="-quality 95"
                group+="|magick $magick $picture.$format -blur 0x5 $quality m-$picture-5.$format"
            fi
            groups+=("$group")
        done
    done
done
for radius in 1 5 10; do
    groups+=("big jpg r$radius|zastrel $zastrel --blur $radius big.jpg z-big-$radius.jpg|vips vips gaussblur big.jpg v-big-$radius.jpg[Q=95] $radius")
done

# Runs a command once: its wall time and processor time (user and system, all threads) in
# seconds and its peak resident size in kB land in last_seconds, last_cpu and last_kb.
set -f # the "[Q=95]" of vips's output names is no pattern
measure() {
    local start end result status kb user system
    start=$EPOCHREALTIME
    result=$(/usr/bin/time -f '%x %M %U %S' "$@" 2>&1 >/dev/null | tail -n1)
    end=$EPOCHREALTIME
    read -r status kb user system <<<"$result"
    [ "$status" = 0 ] || { echo "failed: $*" >&2; exit 1; }
    last_seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    last_cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    last_kb=$kb
}

median_of() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
declare -A median cpu peak
for group in "${groups[@]}"; do
    IFS='|' read -r -a parts <<<"$group"
    key=${parts[0]}
    entries=("${parts[@]:1}")
    declare -A times=() cpus=() most=()
    for entry in "${entries[@]}"; do
        measure ${entry#* } # warm-up
        times[${entry%% *}]=""
        cpus[${entry%% *}]=""
        most[${entry%% *}]=0
    done
    for ((run = 0; run < runs; run++)); do
        for entry in "${entries[@]}"; do
            tool=${entry%% *}
            measure ${entry#* }
            times[$tool]+=" $last_seconds"
            cpus[$tool]+=" $last_cpu"
            [ "$last_kb" -gt "${most[$tool]}" ] && most[$tool]=$last_kb
        done
    done
    for entry in "${entries[@]}"; do
        tool=${entry%% *}
        median[$tool $key]=$(median_of <<<"${times[$tool]}")
        cpu[$tool $key]=$(median_of <<<"${cpus[$tool]}")
        peak[$tool $key]=${most[$tool]}
        awk -v n="$tool $key" -v m="${median[$tool $key]}" -v c="${cpu[$tool $key]}" -v p="${most[$tool]}" \
            'BEGIN { printf "  %-22s %8.3f s %6.2f s cpu %8.1f MiB\n", n, m, c, p / 1024 }' >&2
    done
    unset times cpus most
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "$(nproc) cores; load average before $load_before, after $load_after; median of $runs runs"
echo "wall: median seconds; cpu: median processor seconds (user + system); MiB: peak resident size"
printf '%-16s %9s %7s %8s %6s %8s %6s %7s %8s %8s %8s\n' "picture, radius" "zastrel s" "cpu" "vips s" "cpu" \
    "magick s" "cpu" "z/vips" "zastrel" "vips" "magick"
for picture in photo plasma big; do
    for format in jpg bmp; do
        [ "$picture" = big ] && [ "$format" = bmp ] && continue
        for radius in 1 5 10; do
            key="$picture $format r$radius"
            [ -n "${median[zastrel $key]:-}" ] || continue
            awk -v n="$key" -v z="${median[zastrel $key]}" -v v="${median[vips $key]}" \
                -v m="${median[magick $key]:-}" -v zc="${cpu[zastrel $key]}" -v vc="${cpu[vips $key]}" \
                -v mc="${cpu[magick $key]:-}" -v zp="${peak[zastrel $key]}" -v vp="${peak[vips $key]}" \
                -v mp="${peak[magick $key]:-}" 'BEGIN {
                    printf "%-16s %9.3f %7.2f %8.3f %6.2f %8s %6s %7.2f %8.1f %8.1f %8s\n", n, z, zc, v, vc,
                        m == "" ? "-" : sprintf("%.3f", m), mc == "" ? "-" : sprintf("%.2f", mc), z / v,
                        zp / 1024, vp / 1024, mp == "" ? "-" : sprintf("%.1f", mp / 1024) }'
        done
    done
done
echo "(photo and plasma: 6000 x 4000; big: the photo at 12000 x 8000)"
echo
for picture in photo plasma; do
    awk -v p="$picture" -v z1="${median[zastrel $picture jpg r1]}" -v v1="${median[vips $picture jpg r1]}" \
        -v z5="${median[zastrel $picture jpg r5]}" -v v5="${median[vips $picture jpg r5]}" \
        -v z10="${median[zastrel $picture jpg r10]}" -v v10="${median[vips $picture jpg r10]}" 'BEGIN {
        printf "%s JPEG: zastrel/vips radius 5 %.2f (goal <= 0.80), radius 1 %.2f and radius 10 %.2f (goal < 1)\n",
            p, z5 / v5, z1 / v1, z10 / v10 }'
done
awk -v z="${peak[zastrel photo jpg r5]}" -v v="${peak[vips photo jpg r5]}" -v zb="${peak[zastrel big jpg r5]}" \
    -v vb="${peak[vips big jpg r5]}" 'BEGIN {
    printf "peak memory, photo JPEG radius 5: zastrel %.1f MiB, vips %.1f MiB (goal: below vips and below 48 MiB)\n",
        z / 1024, v / 1024
    printf "12000 x 8000 against 6000 x 4000 (twice the width, four times the area): zastrel %.2fx, vips %.2fx\n",
        zb / z, vb / v }'
