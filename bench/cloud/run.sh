#!/usr/bin/env bash
# Cloud listing: a scan of 100,000 files from the loopback fake in pages of 2,000; thumbnails:
# 2,000 of 20 KB at 50 ms latency; deletion: 1,000 files at 30 ms latency (see
# cloud_bench.cpp). BENCH_CLOUD_FILES and BENCH_CLOUD_PAGE change the listing figures.
set -euo pipefail
work=$(mktemp -d "${TMPDIR:-/tmp}/cloud-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export QT_QPA_PLATFORM=offscreen
bench="$BENCH_BUILD_DIR/bin/tessaro_cloud_bench"
"$bench" "${BENCH_CLOUD_FILES:-100000}" "${BENCH_CLOUD_PAGE:-2000}" "$work/listing"
"$bench" thumbs 2000 20 50 "$work/thumbs"
"$bench" deletes 1000 30 "$work/deletes"
