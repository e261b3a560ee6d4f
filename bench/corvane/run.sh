#!/usr/bin/env bash
# Foundation library: base64, buffer appends and JSON, each beside the same work done directly.
set -euo pipefail
exec "$BENCH_BUILD_DIR/bin/corvane_bench"
