#!/usr/bin/env bash
# Times the PDF export of a CD cover at 600 dots per inch side by side with two other programs
# that make CD inserts from the command line, in one run:
#   - ravelund --export-pdf: the default project, and the default project with two 24-megapixel
#     photos (6000 x 4000 and 4000 x 6000 JPEGs of quality 95) as its front and back pictures;
#   - glabels-3-batch: a gLabels document of an A4 sheet with the same texts (titles, the track
#     list, the spine title turned on its side) and, for the photo case, the same two photos at
#     the sizes of the cover's pictures;
#   - cdlabelgen + ps2pdf -r600: the same texts as category, subcategory and items, and for the
#     photo case the photos as cover and tray images. cdlabelgen reads EPS only: the photos are
#     converted once beforehand (ImageMagick, JPEG inside), which is not timed.
# The programs take turns run by run (after one warm-up run each), so a change in the machine's
# load falls on all of them alike. Wall time is the median of RUNS runs, peak memory the largest
# resident size (/usr/bin/time; for cdlabelgen + ps2pdf the larger of the two programs). Each
# PDF's text is checked with pdftotext for the Czech titles.
#   bench/export/run.sh     BENCH_DIR=folder for the files (default /tmp/ravelund-export-bench),
#                           RUNS=n (default 7)
# Installs glabels, cdlabelgen, ghostscript, imagemagick, poppler-utils and time when missing,
# builds ravelund and the photo maker of the blur benchmark.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
bench_dir=${BENCH_DIR:-/tmp/ravelund-export-bench}
runs=${RUNS:-7}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
missing=()
for p in glabels cdlabelgen ghostscript imagemagick poppler-utils time; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi
magick=$(ls /usr/bin/convert-im6.q16 /usr/bin/convert 2>/dev/null | head -n1)

scripts/deps.sh
[ -f build/CMakeCache.txt ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ravelund shipped_files zastrel_make_photo >/dev/null
ravelund=$root/build/ravelund

mkdir -p "$bench_dir"
cd "$bench_dir"
# The program keeps its settings and start folder under the home folder: a private one here.
export HOME=$bench_dir/home XDG_CONFIG_HOME=$bench_dir/home/.config
mkdir -p "$HOME"
export QT_QPA_PLATFORM=offscreen

# ---- The pictures and the documents, made once.
[ -f wide.jpg ] || "$root/build/bench/zastrel_make_photo" 6000 4000 wide.bmp wide.jpg
[ -f tall.jpg ] || "$root/build/bench/zastrel_make_photo" 4000 6000 tall.bmp tall.jpg
rm -f wide.bmp tall.bmp
[ -f wide.eps ] || "$magick" wide.jpg -compress jpeg -quality 95 eps2:wide.eps
[ -f tall.eps ] || "$magick" tall.jpg -compress jpeg -quality 95 eps2:tall.eps

# The default project with the two photos: front picture (slot 2) and back picture (slot 1).
sed -e 's/^Img1Type=.*/Img1Type=.jpg\r/' -e 's/^Img2Type=.*/Img2Type=.jpg\r/' \
    "$root/data/default.tbd" >fotky.tbp
cp tall.jpg fotky.im1
cp wide.jpg fotky.im2

title="NÁZEV ALBA"
artist="Interpret"
spine="INTERPRET – NÁZEV ALBA"
tracks=("01  Úvod" "02  První skladba" "03  Druhá skladba" "04  Píseň o domově" "05  Ranní vlak"
    "06  Mezihra" "07  Noční město" "08  Balada" "09  Poslední tanec" "10  Závěr")

# A gLabels document: one A4 label holding the cover as the designer lays it out (millimetres
# from the sheet's corner), the photos only when $1 is "photos".
glabels_document() {
    local images="" lines="" track
    if [ "$1" = photos ]; then
        images='<Object-image a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="13.8mm" y="20.1mm" w="121.4mm" h="120.7mm" src="wide.jpg"/>
    <Object-image a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="20.6mm" y="161.1mm" w="137.1mm" h="117.7mm" src="tall.jpg"/>'
    fi
    for track in "${tracks[@]}"; do lines+="$track
"; done
    cat <<DOC
<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Ravelund" part="A4" size="A4" description="CD cover">
    <Meta category="media"/>
    <Label-rectangle id="0" width="210mm" height="297mm" round="0">
      <Layout nx="1" ny="1" x0="0mm" y0="0mm" dx="210mm" dy="297mm"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    $images
    <Object-text a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="20mm" y="22mm" w="108mm" h="12mm" justify="Center" valign="Top" auto_shrink="False">
      <Span font_family="Liberation Sans" font_size="24" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1">$title</Span>
    </Object-text>
    <Object-text a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="20mm" y="46mm" w="108mm" h="6mm" justify="Center" valign="Top" auto_shrink="False">
      <Span font_family="Liberation Sans" font_size="10" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1">$artist</Span>
    </Object-text>
    <Object-text a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="29.6mm" y="163mm" w="121mm" h="5mm" justify="Left" valign="Top" auto_shrink="False">
      <Span font_family="Liberation Sans" font_size="8" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1">$spine</Span>
    </Object-text>
    <Object-text a0="1" a1="0" a2="0" a3="1" a4="0" a5="0" x="29.6mm" y="181mm" w="100mm" h="60mm" justify="Left" valign="Top" auto_shrink="False">
      <Span font_family="Liberation Sans" font_size="8" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1">$lines</Span>
    </Object-text>
    <Object-text a0="0" a1="-1" a2="1" a3="0" a4="0" a5="0" x="13.8mm" y="279mm" w="117mm" h="6mm" justify="Center" valign="Top" auto_shrink="False">
      <Span font_family="Liberation Sans" font_size="8" font_weight="Bold" font_italic="False" color="0x000000ff" line_spacing="1">$spine</Span>
    </Object-text>
  </Objects>
  <Merge type="None" src=""/>
  <Data/>
</Glabels-document>
DOC
}
glabels_document plain >default.glabels
glabels_document photos >fotky.glabels
items=$(IFS=%; echo "${tracks[*]}")

# cdlabelgen + ps2pdf as one command; $1 "photos" adds the EPS images.
cat >cdlabel.sh <<SH
#!/usr/bin/env bash
set -e
images=()
[ "\$1" = photos ] && images=(-e wide.eps -E tall.eps)
cdlabelgen -c "$title" -s "$artist" -i "$items" -D "\${images[@]}" -o "cd-\$1.ps"
ps2pdf -r600 "cd-\$1.ps" "cd-\$1.pdf"
SH
chmod +x cdlabel.sh

# Runs a command once: its wall time in seconds and its peak resident size in kB land in
# last_seconds and last_kb.
measure() {
    local start end result status kb
    start=$EPOCHREALTIME
    result=$(/usr/bin/time -f '%x %M' "$@" 2>&1 >/dev/null | tail -n1)
    end=$EPOCHREALTIME
    read -r status kb <<<"$result"
    [ "$status" = 0 ] || { echo "failed: $*" >&2; exit 1; }
    last_seconds=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    last_kb=$kb
}
median_of() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

groups=(
    "default|ravelund $ravelund --export-pdf r-default.pdf --dpi 600|glabels glabels-3-batch -o g-default.pdf default.glabels|cdlabelgen ./cdlabel.sh plain"
    "photos|ravelund $ravelund --export-pdf r-photos.pdf --dpi 600 fotky.tbp|glabels glabels-3-batch -o g-photos.pdf fotky.glabels|cdlabelgen ./cdlabel.sh photos"
)
declare -A median peak
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for group in "${groups[@]}"; do
    IFS='|' read -r -a parts <<<"$group"
    key=${parts[0]}
    entries=("${parts[@]:1}")
    declare -A times=() most=()
    for entry in "${entries[@]}"; do
        measure ${entry#* } # warm-up
        times[${entry%% *}]=""
        most[${entry%% *}]=0
    done
    for ((run = 0; run < runs; run++)); do
        for entry in "${entries[@]}"; do
            tool=${entry%% *}
            measure ${entry#* }
            times[$tool]+=" $last_seconds"
            [ "$last_kb" -gt "${most[$tool]}" ] && most[$tool]=$last_kb
        done
    done
    for entry in "${entries[@]}"; do
        tool=${entry%% *}
        median[$tool $key]=$(median_of <<<"${times[$tool]}")
        peak[$tool $key]=${most[$tool]}
    done
    unset times most
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# Czech text as it comes back out of each PDF.
czech() {
    local text
    text=$(pdftotext "$1" - 2>/dev/null)
    if grep -qF "Píseň o domově" <<<"$text" && grep -qF "$title" <<<"$text"; then
        echo "correct"
    else
        echo "mangled: $(grep -m1 -o '[^ ]* o dom[^ ]*' <<<"$text" || echo 'missing')"
    fi
}

echo
echo "$(nproc) cores; load average before $load_before, after $load_after; median of $runs runs"
printf '%-12s %-11s %9s %9s %9s  %s\n' "cover" "program" "seconds" "peak MiB" "PDF KiB" "Czech text"
for key in default photos; do
    for tool in ravelund glabels cdlabelgen; do
        case $tool in
        ravelund) pdf=r-$key.pdf ;;
        glabels) pdf=g-$key.pdf ;;
        cdlabelgen) pdf=cd-$([ $key = photos ] && echo photos || echo plain).pdf ;;
        esac
        awk -v k="$key" -v t="$tool" -v s="${median[$tool $key]}" -v p="${peak[$tool $key]}" \
            -v f="$(stat -c %s "$pdf")" -v c="$(czech "$pdf")" \
            'BEGIN { printf "%-12s %-11s %9.3f %9.1f %9.0f  %s\n", k, t, s, p / 1024, f / 1024, c }'
    done
done
echo "(default: the default project; photos: the same with a 6000 x 4000 front and a 4000 x 6000 back photo)"
awk -v r="${median[ravelund default]}" -v g="${median[glabels default]}" -v c="${median[cdlabelgen default]}" 'BEGIN {
    printf "default cover: ravelund %.3f s (goal < 0.5 s), %.1fx faster than glabels, %.1fx faster than cdlabelgen + ps2pdf\n",
        r, g / r, c / r }'
awk -v r="${median[ravelund photos]}" -v g="${median[glabels photos]}" -v c="${median[cdlabelgen photos]}" 'BEGIN {
    printf "two photos: ravelund %.3f s, %.1fx faster than glabels, %.1fx faster than cdlabelgen + ps2pdf\n", r, g / r, c / r }'
