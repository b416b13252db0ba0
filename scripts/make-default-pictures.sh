#!/usr/bin/env bash
# Makes the two default pictures shipped in data/ (ImageMagick 6 `convert`):
#   default.imd  - the default background and moving picture: a soft, light diagonal gradient
#                  the size of the front page, so that any text stays readable over it;
#   Default.im6  - the default disc picture: a round label with the clamping ring and the
#                  centre hole, on white paper.
# Both are 24-bit Windows bitmaps (BITMAPINFOHEADER), as the program renames them to ".bmp"
# for loading.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data"
command -v convert >/dev/null || { echo "ImageMagick's convert is needed (apt-get install imagemagick)" >&2; exit 1; }

# Front page 459 x 456; stretched slightly onto the back page and shrunk into the small boxes.
convert -size 459x456 xc: \
    -sparse-color Bilinear '0,0 #fdfbf6  458,0 #f1f5f9  0,455 #eef2f7  458,455 #e2e9f1' \
    -alpha off -type TrueColor "BMP3:$out/default.imd"

# Disc 438 x 438: centre at 218.5; outer edge, clamping ring (radius 66) and hole (radius 27)
# in proportion to a 120 mm disc with its 15 mm hole.
c=218.5
convert -size 438x438 radial-gradient:'#f6f8fc'-'#b9c8dc' \
    \( -size 438x438 xc:black -fill white -draw "circle $c,$c $c,0.5" \) \
    -alpha off -compose CopyOpacity -composite -compose Over -background white -flatten \
    -fill none -stroke '#8a98ad' -strokewidth 2 -draw "circle $c,$c $c,1.5" \
    -fill '#f1f4f9' -stroke '#a6b3c5' -strokewidth 1.5 -draw "circle $c,$c $c,152.5" \
    -fill white -stroke '#8a98ad' -strokewidth 2 -draw "circle $c,$c $c,191.5" \
    -alpha off -type TrueColor "BMP3:$out/Default.im6"

ls -l "$out/default.imd" "$out/Default.im6"
