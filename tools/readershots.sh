#!/bin/sh
# Takes the reader's review screenshots (see tools/shots/readershots.cpp)
# under a virtual X server, with a profile of its own.
# Usage: tools/readershots.sh DATA_DIR OUT_DIR [READERSHOTS_BINARY]
set -eu
data=${1:?data set folder}
out=${2:?output folder}
bin=${3:-build/tools/shots/readershots}
[ -x "$bin" ] || { echo "readershots.sh: build the target readershots first" >&2; exit 1; }
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
export XDG_CONFIG_HOME="$profile"
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
export QT_QPA_PLATFORM=xcb
xvfb-run -a -s "-screen 0 ${SCREENSHOT_SIZE:-1280x800}x24" "$bin" --data "$data" --out "$out"
