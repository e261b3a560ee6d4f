#!/usr/bin/env bash
# Foundation library: base64, buffer appends and JSON, each beside the same work done directly;
# compression beside zlib called directly, and the memory a large file takes to compress (each
# size in a process of its own, so the peaks compare).
set -euo pipefail
status=0
"$BENCH_BUILD_DIR/bin/corvane_bench" || status=1
"$BENCH_BUILD_DIR/bin/corvane_zip_bench" || status=1
echo "(again, the allocator keeping freed memory for both sides)"
"$BENCH_BUILD_DIR/bin/corvane_zip_bench" steady || status=1
echo "CompressLargeFile, memory against file size (target: flat)"
low=$("$BENCH_BUILD_DIR/bin/corvane_zip_bench" large 32) || status=1
high=$("$BENCH_BUILD_DIR/bin/corvane_zip_bench" large 256) || status=1
echo "$low"
echo "$high"
grow() { sed -n 's/.*(\([+-][0-9]*\) KiB while.*/\1/p' <<<"$1"; }
if [ "$(grow "$high")" -gt $(( $(grow "$low") + 4096 )) ]; then
  echo "    target memory flat in the file size: MISSED"
  status=1
else
  echo "    target memory flat in the file size: met"
fi
exit $status
