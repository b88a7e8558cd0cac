#!/usr/bin/env bash
# Makes the small sample corpus, builds its data set next to the programs
# in BUILD_DIR and shows the contents and one page.
set -euo pipefail
build=${1:-build}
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
"$cli" --data "$data" check -q
"$cli" --data "$data" contents | head -n 30
echo "..."
"$cli" --data "$data" text 0
echo
