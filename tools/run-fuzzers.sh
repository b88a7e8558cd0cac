#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang and runs each for SECONDS
# (default 60), one after the other. Crashes land in build-fuzz/crashes.
set -euo pipefail
seconds=${1:-60}
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-fuzz"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNADR_SANITIZE=ON -DNADR_FUZZ=ON -DNADR_GUI=OFF -DNADR_TESTS=OFF >/dev/null
harnesses=(fuzz_filelist fuzz_index fuzz_variants fuzz_contents)
cmake --build "$build" --target "${harnesses[@]}"
mkdir -p "$build/crashes"
for h in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$h"
  echo "== $h for ${seconds}s"
  "$build/fuzz/$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$build/crashes/$h-" -print_final_stats=1 "$build/corpus/$h" 2>&1 | tail -n 12
done
