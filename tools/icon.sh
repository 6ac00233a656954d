#!/usr/bin/env bash
# Writes the window's icon into the program from the menu icon, packaging/tolvaren.png: one line
# of RGBA hex a row; and the Windows exe's icon, packaging/tolvaren.ico, from packaging/tolvaren.svg
# at Explorer's sizes. Run again whenever the icon changes; the package test compares them with the
# menu icon. Needs librsvg2-bin and icoutils.
set -euo pipefail
cd "$(dirname "$0")/.."
out=platform/services/window_icon_pixels.inc
read -r width height < <(identify -format '%w %h\n' packaging/tolvaren.png)
{
    echo "// Written by tools/icon.sh from packaging/tolvaren.png: $width x $height, RGBA, one row a line."
    echo "constexpr int kIconWidth = $width, kIconHeight = $height;"
    echo "const char* const kIconRows[kIconHeight] = {"
    convert packaging/tolvaren.png -depth 8 RGBA:- | od -An -v -tx1 | tr -d ' \n' |
        fold -w $((width * 8)) | sed 's/.*/    "&",/'
    echo
    echo "};"
} >"$out"

sizes=(16 24 32 48 256)
for size in "${sizes[@]}"; do rsvg-convert -w "$size" -h "$size" packaging/tolvaren.svg -o "/tmp/tolvaren-$size.png"; done
# The largest stays a PNG inside the icon, as Windows Vista and later take it.
icotool -c -o packaging/tolvaren.ico /tmp/tolvaren-{16,24,32,48}.png -r /tmp/tolvaren-256.png
rm -f /tmp/tolvaren-{16,24,32,48,256}.png
