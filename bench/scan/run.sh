#!/usr/bin/env bash
# Local duplicate scan against jdupes, rmlint, fdupes, rdfind and a bare reference finder
# (see scan_bench.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/scan_bench.py" "$BENCH_BUILD_DIR/bin/tessaro_scan_bench" \
  "$BENCH_BUILD_DIR/bin/reference_dupes"
