#!/usr/bin/env bash
# Makes the small sample corpus, builds its data set next to the programs
# in BUILD_DIR and shows the contents and one page; with --reader it then
# starts the desktop reader on it.
# Usage: tools/run-sample.sh [BUILD_DIR] [--reader]
set -euo pipefail
build=build
reader=
for arg in "$@"; do
  case $arg in
    --reader) reader=1 ;;
    *) build=$arg ;;
  esac
done
here=$(cd "$(dirname "$0")/.." && pwd)
cli="$build/tools/nadr-cli"
sample="$here/sample"
data="$sample/data"
if [ ! -f "$data/nadr.dir" ]; then
  rm -rf "$sample"
  mkdir -p "$sample"
  python3 "$here/tools/make-sample-corpus.py" --size small "$sample/corpus" "$sample/variants.txt"
  "$cli" build "$sample/corpus" "$data" --variants "$sample/variants.txt"
fi
# A data set made by an earlier version whose spans file this one cannot use
# is built again from its corpus, so that phrases read through notes.
if "$cli" --data "$data" check 2>/dev/null | grep "not used; rebuild" >/dev/null && [ -d "$sample/corpus" ]; then
  "$cli" build "$sample/corpus" "$data" --variants "$sample/variants.txt"
fi
"$cli" --data "$data" check -q
"$cli" --data "$data" contents | head -n 30
echo "..."
"$cli" --data "$data" text 0
echo
if [ -n "$reader" ]; then
  nadr="$build/src/shell/nadr"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run-sample.sh: no display; start the reader on a desktop with: $nadr --data $data" >&2
    exit 0
  fi
  exec "$nadr" --data "$data"
fi
