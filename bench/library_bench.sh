#!/usr/bin/env bash
# Times a library of data sets on a made-up shelf of Kanseki Repository
# texts: `nadr-cli import kanripo ... --build` into a library, opening it
# (`contents`), and whole-process searches of a rare character, a common
# one and a four-character phrase, each beside ripgrep over the same juan
# files (the best of three runs each).
#   bench/library_bench.sh BUILD_DIR [N [P]]  N texts (default 4000), P pages a juan (default 5)
# A text has 15 juan of P pages of ten lines of 20 characters; the texts go
# round the six sections KR1..KR6, so that the default shelf passes one
# data set in every section and each is cut into runs of texts.
set -euo pipefail
build=$1
n=${2:-4000}
pages_per_juan=${3:-5}
cli=$build/tools/nadr-cli
work=$(mktemp -d /tmp/nadr-library-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

python3 - "$n" "$work/src" "$pages_per_juan" <<'PY'
import os, random, sys
n, out, pages = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
rng = random.Random(17)
chars = [chr(c) for c in range(0x4E00, 0x4E00 + 3000)] + ["之"] * 60
for t in range(n):
    tid = f"KR{1 + t % 6}a{t // 6:04d}"
    os.makedirs(f"{out}/{tid}", exist_ok=True)
    for j in range(1, 16):
        lines = [f"#+TITLE: 書{t}", f"#+PROPERTY: ID {tid}", f"#+PROPERTY: JUAN 卷{j}"]
        for p in range(pages):
            lines.append(f"<pb:{tid}_WYG_{j:03d}-{p // 2 + 1}{'ab'[p % 2]}>¶")
            for l in range(10):
                s = "".join(rng.choice(chars) for _ in range(20))
                if (t * 15 + j) % 97 == 0 and p == 2 and l == 4:
                    s = s[:6] + "天地玄黃" + s[10:]
                if (t * 15 + j) % 1999 == 0 and p == 1 and l == 1:
                    s = s[:3] + "鼉" + s[4:]
                lines.append(s + "¶")
        with open(f"{out}/{tid}/{tid}_{j:03d}.txt", "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
PY

best() {  # command...: sets wall (s, the best of three) and peak (MiB); stdout goes to $work/out
  wall=999999 peak=0
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" > "$work/out" 2> "$work/err" || { cat "$work/err"; exit 1; }
    read -r w kb < "$work/time"
    wall=$(python3 -c "print(min($wall, $w))")
    peak=$((kb / 1024 > peak ? kb / 1024 : peak))
  done
}

/usr/bin/time -f "%e %M" -o "$work/time" "$cli" import kanripo "$work/src" --out "$work/corpus" --build "$work/lib" \
  > "$work/out" 2> "$work/err" || { cat "$work/err"; exit 1; }
read -r iw ik < "$work/time"
members=$(($(wc -l < "$work/lib/nadr-library.txt") - 1))
pages=$(sed -n 's/.* \([0-9]*\) pages, .*/\1/p' "$work/out" | head -1)
echo "shelf: $n texts, $pages pages; import and build into a library of $members data sets: ${iw} s, $((ik / 1024)) MiB"
echo "cores: $(nproc)"
echo "disk: library $(du -sm "$work/lib" | cut -f1) MiB, juan files $(du -sm "$work/src" | cut -f1) MiB"

best "$cli" --data "$work/lib" contents
echo "open (nadr-cli contents, whole process): ${wall} s, ${peak} MiB"

printf '%-10s %8s %8s %10s %10s %8s\n' query rows rg-lines nadr-cli-s rg-s ratio
for q in 鼉 之 天地玄黃; do
  best "$cli" --data "$work/lib" search "$q" --tsv
  rows=$(($(wc -l < "$work/out") - 1))
  nw=$wall
  best rg -c --no-filename "$q" "$work/src"
  lines=$(awk '{s += $1} END {print s + 0}' "$work/out")
  rw=$wall
  printf '%-10s %8s %8s %10s %10s %8s\n' "$q" "$rows" "$lines" "$nw" "$rw" \
    "$(python3 -c "print(f'{$nw / max($rw, 0.001):.2f}')")"
done
