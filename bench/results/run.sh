#!/usr/bin/env bash
# The result window's model (and grid view): loading, filtering, layout and painting at scale,
# each figure against its target.
set -euo pipefail
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d "${TMPDIR:-/tmp}/tessaro-results-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$BENCH_BUILD_DIR/bin/tessaro_results_bench" "$work"
"$BENCH_BUILD_DIR/bin/tessaro_results_bench" still
"$BENCH_BUILD_DIR/bin/tessaro_results_bench" scroll "$work"
# The result window over a share that answers each file call after 50 ms, in private folders.
XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  "$BENCH_BUILD_DIR/bin/tessaro_results_share_bench" "$work/slow" 50
