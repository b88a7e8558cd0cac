#!/bin/sh
# Times the reader's panel on a data set: from a click on "検索" to the
# first list page painted, and from selecting the first row to the page
# handed to the view (the window is busy for these) and to the page loaded
# (the view loads on its own). Runs nadr under Xvfb when there is no display.
# Usage: bench/panel_timing.sh [DATA] [NADR_BINARY]
#   DATA         default: sample/data
#   NADR_BINARY  default: build/src/shell/nadr
set -eu
data=${1:-sample/data}
bin=${2:-build/src/shell/nadr}
[ -x "$bin" ] || { echo "panel_timing.sh: $bin is not an executable; build the target nadr" >&2; exit 1; }
[ -f "$data/nadr.dir" ] || { echo "panel_timing.sh: $data holds no data set" >&2; exit 1; }
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
set -- "$bin" --embedding --data "$data" \
    --measure-query 不 --measure-query 之 --measure-query 鶴 --measure-query 明月 \
    --measure-query 春風 --measure-query 白日依山 --measure-query '明?光' --measure-query '春*秋' \
    --measure-query '明月 春風'
if [ -n "${DISPLAY:-}" ]; then
    "$@"
else
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$@"
fi
