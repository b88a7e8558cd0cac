#!/bin/sh
# Measures the longest time the reader's window stays busy (a 10 ms timer
# on the GUI thread and the longest gap between its firings) while the
# work of a search goes on elsewhere: the written forms counted, a form
# unticked, the 用例 tab filled and sorted again. Each query is searched
# over the whole work with variant characters on. Runs under Xvfb when
# there is no display.
# Usage: bench/panel_stalls.sh [DATA] [PANEL_STALLS] [QUERY...]
#   DATA          default: sample/data
#   PANEL_STALLS  default: build/bench/panel/panel_stalls (configure with
#                 -DNADR_BENCH=ON and build the target panel_stalls; a
#                 Release build measures what a user sees)
#   QUERY...      default: 不 之 万 國家
set -eu
data=${1:-sample/data}
bin=${2:-build/bench/panel/panel_stalls}
[ $# -ge 2 ] && shift 2 || shift $#
[ -x "$bin" ] || { echo "panel_stalls.sh: $bin is not an executable; build the target panel_stalls" >&2; exit 1; }
[ -f "$data/nadr.dir" ] || { echo "panel_stalls.sh: $data holds no data set" >&2; exit 1; }
[ $# -gt 0 ] || set -- 不 之 万 國家
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
set -- "$bin" "$data" "$@"
if [ -n "${DISPLAY:-}" ]; then
    "$@"
else
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" "$@"
fi
