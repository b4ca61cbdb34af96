#!/usr/bin/env bash
# Measures the full-text search of a site: the cost of writing its index, and the search in
# headless Chromium.
#
#   bench/text_search.sh                        builds a Release lexpaint and measures it
#   LEXPAINT=/path/to/lexpaint bench/text_search.sh   measures that binary instead (no build)
#
# For each tree of TREES (default "/usr/include/llvm-14 /usr/include"), it writes the site RUNS
# times (default 3) with the full-text index and as many without it (--no-text-search),
# interleaved, and prints the median wall seconds and peak memory of each, their ratio, and the
# bytes of the text and of its postings against those of the source files of the pages. Then it
# runs bench/text_search.mjs on the site, from file:// and over HTTP (a server on 127.0.0.1): the
# time to the first results of selective, common and pattern queries, the bytes each loads, the
# longest task, and SAMPLES random literal queries and patterns (default 50 and 20) checked
# against grep -rn / grep -rnE on the same files. Sites go to BENCH_DIR (default /dev/shm).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/bench/common.sh"
trees=${TREES:-/usr/include/llvm-14 /usr/include}
runs=${RUNS:-3}
bench_dir=${BENCH_DIR:-$(scratch_root)}
LEXPAINT=$(lexpaint_binary "$repo")
work=$(mktemp -d "$bench_dir/lexpaint-text-search.XXXXXX")
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for tree in $trees; do
  tree=$(readlink -f "$tree")
  : >"$work/with.times"
  : >"$work/without.times"
  for run in $(seq "$runs"); do
    # Alternating which goes first.
    order="with without"
    (( run % 2 == 0 )) && order="without with"
    for mode in $order; do
      rm -rf "$work/site-$mode"
      extra=()
      [[ $mode == without ]] && extra=(--no-text-search)
      /usr/bin/time -f '%e %M' -o "$work/time" "$LEXPAINT" --tree "${extra[@]}" "$tree" "$work/site-$mode" >/dev/null 2>&1 || true
      cat "$work/time" >>"$work/$mode.times"
    done
  done
  with_s=$(cut -d' ' -f1 "$work/with.times" | median)
  without_s=$(cut -d' ' -f1 "$work/without.times" | median)
  with_kb=$(cut -d' ' -f2 "$work/with.times" | sort -n | tail -1)
  without_kb=$(cut -d' ' -f2 "$work/without.times" | sort -n | tail -1)
  echo "== $tree"
  awk -v a="$with_s" -v b="$without_s" -v m="$with_kb" -v n="$without_kb" 'BEGIN {
    printf "run: %.2f s with the text index, %.2f s without (%.2fx; target <= 1.25x); peak memory %.0f MB with, %.0f MB without (target < 512)\n", a, b, a / b, m / 1024, n / 1024 }'
  node "$repo/bench/text_search.mjs" "$work/site-with" "$tree" 2> >(grep -v '^\[pid=' >&2)
done
