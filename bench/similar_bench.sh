#!/usr/bin/env bash
# Similar passages on a data set: time and peak memory of passages of 20,
# 100 and 1000 characters (one process each), the recall at edit rates up to
# a fifth of the length, and the cost of reading every page once.
#   bench/similar_bench.sh BUILD_DIR DATA [QUERIES]
set -euo pipefail
build=$1 data=$2 queries=${3:-10}
bench=$build/bench/similar_bench
"$bench" "$data" --length 20 --queries "$queries" --rates 0.05,0.1,0.15,0.2
"$bench" "$data" --length 100 --queries "$queries" --rates 0.05,0.1,0.15,0.2
"$bench" "$data" --length 1000 --queries "$queries" --rates 0.1,0.2 --scan
