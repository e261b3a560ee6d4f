#!/usr/bin/env bash
# What reading each picture of tessaro_cost_pictures costs on every road: the outcome, the CPU
# seconds of the read, and the process's peak memory (maximum resident set).
# Environment: BENCH_TMP (parent of the temporary folder; default $TMPDIR or /tmp), READ_COST
# (the reading program; default this build's).
set -euo pipefail
bin="$BENCH_BUILD_DIR/bin"
reader=${READ_COST:-$bin/tessaro_read_cost}
work=$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/costs.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/tessaro_cost_pictures" "$work/set"
printf '%-32s %-6s %-30s %8s %8s\n' picture road outcome cpu_s rss_mb
for file in "$work"/set/*; do
  for road in scan grid full cloud; do
    # The grid reads a RAW through its preview, as the full road does, never through Qt's reader.
    case "$file:$road" in *.dng:cloud | *.dng:grid | *.png:full) continue ;; esac
    result=$(/usr/bin/time -f 'rss_kb %M' "$reader" "$road" "$file" 2>"$work/err" || true)
    rss_kb=$(awk '/^rss_kb/ {print $2}' "$work/err")
    outcome=$(echo "$result" | awk '{$1=""; $NF=""; $(NF-1)=""; print}' | xargs)
    cpu=$(echo "$result" | awk '{print $(NF-1)}')
    printf '%-32s %-6s %-30s %8s %8s\n' "$(basename "$file")" "$road" "${outcome:-crashed}" \
      "${cpu:--}" "$((${rss_kb:-0} / 1024))"
  done
done
