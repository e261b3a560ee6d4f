#!/usr/bin/env bash
# Similar-image search against findimagedupes (see similar_bench.py).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec python3 "$here/similar_bench.py" "$BENCH_BUILD_DIR/bin/tessaro_similar_bench"
