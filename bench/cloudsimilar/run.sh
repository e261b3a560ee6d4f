#!/usr/bin/env bash
# Cloud similar-image stage: the image worker on 1,000 and 5,000 thumbnails of 64x64 (all
# distinct, 10 % similar, and 90 % similar to show memory against the number of group members)
# in both feature modes; the feature-point re-check of one group of 500 against 100 groups of 5;
# the merge of one group of 5,000. Each line is one process: its time and peak memory.
set -euo pipefail
bin="$BENCH_BUILD_DIR/bin/tessaro_cloudsimilar_bench"
work=$(mktemp -d "${TMPDIR:-/tmp}/cloudsimilar-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen
echo "threads: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)"
for count in 1000 5000; do
  for similar in 0 10 90; do
    [ "$count" = 1000 ] && [ "$similar" = 90 ] && continue
    dir="$work/n$count-s$similar"
    "$bin" draw "$dir" "$count" "$similar" 64
    for mode in hist hash; do
      "$bin" worker "$dir" "$mode"
    done
  done
done
"$bin" orb "$work/orb-1x500" 1 500
"$bin" orb "$work/orb-100x5" 100 5
"$bin" merge 5000
