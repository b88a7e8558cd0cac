#!/usr/bin/env bash
# Builds a data set from a corpus tree with nadr-cli and, side by side, an
# SQLite FTS5 trigram table over the same searched-cell texts; prints wall
# time, peak memory and size of each and the ratios. With --half it also
# measures a corpus of every other volume, to show how both grow.
#   bench/build_bench.sh BUILD_DIR CORPUS VARIANTS [--half]
set -euo pipefail
build=$1 corpus=$2 variants=$3 half=${4:-}
work=$(mktemp -d /tmp/nadr-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

measure() {  # label, command...: prints "label wall_s peak_mb"
  local label=$1; shift
  sync  # the previous run's written data is not flushed on this run's time
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2> "$work/err" || { cat "$work/err"; exit 1; }
  read -r wall kb < "$work/time"
  echo "$label $wall $((kb / 1024))"
}

run() {  # corpus label
  local c=$1 label=$2
  rm -rf "$work/data" "$work/fts.db"
  read -r _ nw nm < <(measure nadr "$build/tools/nadr-cli" build "$c" "$work/data" --variants "$variants")
  read -r _ fw fm < <(measure fts5 "$build/bench/build_fts5" "$c" "$work/fts.db")
  local ns fs pages
  ns=$(du -sm "$work/data" | cut -f1)
  fs=$(du -sm "$work/fts.db" | cut -f1)
  pages=$("$build/tools/nadr-cli" --data "$work/data" check | sed -n 's/^ok: Index-fl.h: \([0-9]*\) records.*/\1/p')
  printf '%-6s %8s pages | nadr-cli build %6.1f s %5d MiB %5d MB | FTS5 trigram %6.1f s %5d MiB %5d MB | time ratio FTS5/nadr %.2f, memory ratio %.2f\n' \
    "$label" "$pages" "$nw" "$nm" "$ns" "$fw" "$fm" "$fs" "$(echo "$fw / $nw" | bc -l)" "$(echo "$fm / $nm" | bc -l)"
}

if [ "$half" = "--half" ]; then
  mkdir -p "$work/half"
  i=0
  for v in "$corpus"/*/*/*/; do
    i=$((i + 1))
    [ $((i % 2)) -eq 0 ] || continue
    rel=${v#"$corpus"/}
    mkdir -p "$work/half/$(dirname "$rel")"
    ln -s "$v" "$work/half/${rel%/}"
  done
  run "$work/half" half
fi
run "$corpus" full
