#!/bin/sh
# Starts the desktop program under a virtual X server and saves a picture of
# the screen once the main window is up.
# Usage: tools/screenshot.sh [--search QUERY] [--data DIR] [NADR_BINARY] [OUT.png] [-- nadr arguments...]
#   --search QUERY  start nadr with QUERY searched and its first result opened,
#                   so that the picture shows a page with its hits marked
#   --data DIR      the data set (with --search: default sample/data)
#   NADR_BINARY     default: build/src/shell/nadr
#   OUT.png         default: screenshot.png
# Environment: SCREENSHOT_DELAY seconds to wait before the picture (default 6,
#              10 with --search: the search and the page load come first),
#              SCREENSHOT_SIZE screen size (default 1280x800).
# Needs xvfb (xvfb-run) and ImageMagick's import, or xwd plus convert.
set -eu
search=
has_search=
data=
while [ $# -gt 0 ]; do
    case $1 in
        --search) [ $# -ge 2 ] || { echo "screenshot.sh: --search needs a query" >&2; exit 2; }
                  search=$2; has_search=1; shift 2 ;;
        --data) [ $# -ge 2 ] || { echo "screenshot.sh: --data needs a folder" >&2; exit 2; }
                data=$2; shift 2 ;;
        *) break ;;
    esac
done
bin=${1:-build/src/shell/nadr}
out=${2:-screenshot.png}
[ $# -ge 2 ] && shift 2 || shift $#
[ "${1:-}" = "--" ] && shift
if [ -n "$has_search" ]; then
    [ -n "$data" ] || data=sample/data
    [ -f "$data/nadr.dir" ] || { echo "screenshot.sh: $data holds no data set (tools/run-sample.sh makes one)" >&2; exit 1; }
    set -- --embedding --data "$data" --search "$search" "$@"
elif [ -n "$data" ]; then
    set -- --embedding --data "$data" "$@"
fi
# Without arguments the splash is left out, so the picture shows the window.
[ $# -eq 0 ] && set -- --embedding
if [ -n "$has_search" ]; then delay=${SCREENSHOT_DELAY:-10}; else delay=${SCREENSHOT_DELAY:-6}; fi
size=${SCREENSHOT_SIZE:-1280x800}
[ -x "$bin" ] || { echo "screenshot.sh: $bin is not an executable; build the target nadr first" >&2; exit 1; }
case $out in /*) ;; *) out=$(pwd)/$out ;; esac

# The web engine refuses to run as root inside its sandbox, and there is no GPU under Xvfb.
export QTWEBENGINE_DISABLE_SANDBOX=1
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
export QT_QPA_PLATFORM=xcb

inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
#!/bin/sh
bin=$1; out=$2; delay=$3; shift 3
"$bin" "$@" &
pid=$!
sleep "$delay"
if ! kill -0 "$pid" 2>/dev/null; then
    echo "screenshot.sh: nadr ended before the picture was taken" >&2
    exit 1
fi
if command -v import >/dev/null 2>&1; then
    import -window root "$out"
else
    xwd -root -silent | convert xwd:- "$out"
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null || true
INNER
chmod +x "$inner"
xvfb-run -a -s "-screen 0 ${size}x24" "$inner" "$bin" "$out" "$delay" "$@"
echo "$out"
