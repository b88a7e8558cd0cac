#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for SECONDS
# (default 60), one after the other, or all at once with --parallel (at the
# lowest priority). NADR_FUZZERS="fuzz_a fuzz_b" picks some. Crashes land
# in build-fuzz/crashes.
set -euo pipefail
seconds=${1:-60}
parallel=${2:-}
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNADR_SANITIZE=ON -DNADR_FUZZ=ON -DNADR_GUI=OFF -DNADR_TESTS=OFF >/dev/null
harnesses=(${NADR_FUZZERS:-fuzz_filelist fuzz_index fuzz_variants fuzz_contents fuzz_kanripojuan fuzz_kanripocatalog fuzz_textimport})
cmake --build "$build" --target "${harnesses[@]}"
mkdir -p "$build/crashes"
run() {
  mkdir -p "$build/corpus/$1"
  nice -n 19 "$build/fuzz/$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$1-" -print_final_stats=1 "$build/corpus/$1" >"$build/$1.log" 2>&1
  echo "== $1 for ${seconds}s"
  tail -n 12 "$build/$1.log"
}
if [ "$parallel" = --parallel ]; then
  for h in "${harnesses[@]}"; do run "$h" & done
  wait
else
  for h in "${harnesses[@]}"; do run "$h"; done
fi
