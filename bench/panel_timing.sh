#!/bin/sh
# Times the reader's panel on a data set: from a click on "検索" to the
# first list page painted, and from selecting the first row to the page
# handed to the view (the window is busy for these) and to the page loaded
# (the view loads on its own). Runs the timing program under Xvfb when there
# is no display.
# Usage: bench/panel_timing.sh [DATA] [PANEL_TIMING]
#   DATA          default: sample/data
#   PANEL_TIMING  default: build/bench/panel/panel_timing (configure with
#                 -DNADR_BENCH=ON and build the target panel_timing)
set -eu
data=${1:-sample/data}
bin=${2:-build/bench/panel/panel_timing}
[ -x "$bin" ] || { echo "panel_timing.sh: $bin is not an executable; build the target panel_timing" >&2; exit 1; }
[ -f "$data/nadr.dir" ] || { echo "panel_timing.sh: $data holds no data set" >&2; exit 1; }
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
set -- "$bin" "$data" 不 之 鶴 明月 春風 白日依山 '明?光' '春*秋' '明月 春風'
if [ -n "${DISPLAY:-}" ]; then
    "$@"
else
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$@"
fi
