#!/usr/bin/env bash
# Cloud listing: a scan of 100,000 files from the loopback fake in pages of 2,000 (see
# cloud_bench.cpp). BENCH_CLOUD_FILES and BENCH_CLOUD_PAGE change the figures.
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/cloud-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=offscreen
exec "$BENCH_BUILD_DIR/bin/tessaro_cloud_bench" "${BENCH_CLOUD_FILES:-100000}" \
  "${BENCH_CLOUD_PAGE:-2000}" "$work"
