#!/usr/bin/env bash
# Times `nadr-cli import kanripo` and `nadr-cli build` on Kanseki Repository
# texts and prints wall time and peak memory, each per million characters
# of text, beside a plain read of the same files (grep counting one
# character) as the floor any importer has to pay.
#   bench/import_bench.sh BUILD_DIR [--catalog DIR] CLONE...   real texts
#   bench/import_bench.sh BUILD_DIR --synthetic N              N made-up texts
# The made-up texts have the shape of an average repository text: ten juan
# files of 50 pages (half-leaves) of ten lines of 20 characters, with notes
# and page breaks, about 100 000 characters per text.
set -euo pipefail
build=$1; shift
work=$(mktemp -d /tmp/nadr-import-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
catalog=() sources=()
while [ $# -gt 0 ]; do
  case $1 in
    --catalog) catalog=(--catalog "$2"); shift 2 ;;
    --synthetic)
      python3 - "$2" "$work/src" <<'PY'
import os, random, sys
n, out = int(sys.argv[1]), sys.argv[2]
rng = random.Random(13)
chars = [chr(c) for c in range(0x4E00, 0x4E00 + 3000)]
for t in range(n):
    tid = f"KR{1 + t % 4}a{t:04d}"
    os.makedirs(f"{out}/{tid}", exist_ok=True)
    for j in range(1, 11):
        lines = [f"#+TITLE: 書{t}", f"#+PROPERTY: ID {tid}", f"#+PROPERTY: JUAN 卷{j}"]
        for p in range(50):
            lines.append(f"<pb:{tid}_WYG_{j:03d}-{p // 2 + 1}{'ab'[p % 2]}>¶")
            for l in range(10):
                s = "".join(rng.choice(chars) for _ in range(20))
                if l % 4 == 3:
                    s = s[:8] + "(" + s[8:12] + "/" + s[12:16] + ")" + s[16:]
                lines.append(("　" if l % 3 == 0 else "") + s + "¶")
        with open(f"{out}/{tid}/{tid}_{j:03d}.txt", "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
PY
      sources=("$work/src"); shift 2 ;;
    *) sources+=("$1"); shift ;;
  esac
done
[ ${#sources[@]} -gt 0 ] || { echo "usage: $0 BUILD_DIR [--catalog DIR] CLONE... | --synthetic N" >&2; exit 2; }

measure() {  # command...: sets wall (s) and peak (MiB); the command's stdout goes to $work/out
  sync
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || { cat "$work/err"; exit 1; }
  read -r wall kb < "$work/time"
  peak=$((kb / 1024))
}

measure "$build/tools/nadr-cli" import kanripo "${sources[@]}" "${catalog[@]}" --out "$work/corpus"
iw=$wall im=$peak
summary=$(head -1 "$work/out")
chars=$(sed -n 's/.* pages, \([0-9]*\) characters.*/\1/p' "$work/out")
measure "$build/tools/nadr-cli" build "$work/corpus" "$work/data"
bw=$wall bm=$peak
files=$(find "${sources[@]}" -name 'KR*_[0-9][0-9][0-9].txt' | wc -l)
measure sh -c "find $(printf '%q ' "${sources[@]}") -name 'KR*_[0-9][0-9][0-9].txt' -print0 | xargs -0 cat | grep -c 之"
sw=$wall
mchars=$(echo "$chars / 1000000" | bc -l)
echo "$summary ($files juan files)"
printf 'import       %7.2f s  %5d MiB peak   %6.2f s per million characters\n' "$iw" "$im" "$(echo "$iw / $mchars" | bc -l)"
printf 'build        %7.2f s  %5d MiB peak   %6.2f s per million characters\n' "$bw" "$bm" "$(echo "$bw / $mchars" | bc -l)"
printf 'import+build %7.2f s                 %6.2f s per million characters\n' "$(echo "$iw + $bw" | bc -l)" \
  "$(echo "($iw + $bw) / $mchars" | bc -l)"
printf 'plain read   %7.2f s (cat | grep); import+build / plain read = %.1f\n' "$sw" \
  "$(echo "($iw + $bw) / ($sw + 0.01)" | bc -l)"
