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
