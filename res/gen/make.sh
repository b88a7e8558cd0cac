#!/bin/sh
# Redraws the pictures under res/ and the splash animation main.gif.
# Needs the Qt 6 development packages and ImageMagick (convert).
# Usage: res/gen/make.sh [BUILD_DIR]   (BUILD_DIR: a configured build folder)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
res=$(dirname "$here")
build=${1:-$res/../build}
cmake --build "$build" --target nadr-drawres
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/src/shell/nadr-drawres" "$tmp"
for f in toolbar_bg toolbar_normal toolbar_disabled toolbar_hot about prev_page next_page book book16 book_closed book_open; do
    cp "$tmp/$f.png" "$res/$f.png"
done
# The desktop entry's icon in the theme sizes.
rm -rf "$res/icons/hicolor"
mkdir -p "$res/icons"
cp -r "$tmp/hicolor" "$res/icons/hicolor"
# 24 frames at 12 per second; the last frame rests for two seconds, then it loops.
convert -delay 8 $(ls "$tmp"/splash/frame_*.png | head -n -1) -delay 200 "$(ls "$tmp"/splash/frame_*.png | tail -n 1)" \
    -loop 0 -layers Optimize "$res/main.gif"
