#!/usr/bin/env bash
# How long a read of the wide interlaced PNG of tessaro_cost_pictures goes on after a cancel,
# on every road that hears one, cancelled at several times into the read.
# Environment: BENCH_TMP (parent of the temporary folder; default $TMPDIR or /tmp), READ_COST
# (the reading program; default this build's).
set -euo pipefail
bin="$BENCH_BUILD_DIR/bin"
reader=${READ_COST:-$bin/tessaro_read_cost}
work=$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/cancels.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/tessaro_cost_pictures" "$work/set" >/dev/null
picture="$work/set/flat_1000000x100_interlaced_16bit.png"
printf '%-9s %-10s %s\n' road cancel_ms outcome
for ms in 300 800 1300 1800 2100; do
  for road in scan fallback grid task full preview; do
    printf '%-9s %-10s %s\n' "$road" "$ms" "$("$reader" "$road" "$picture" "$ms" 2>/dev/null | tail -1)"
  done
done
