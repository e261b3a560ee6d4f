#!/usr/bin/env bash
# What removing duplicates costs per file, check and locks included: 2,000 pairs of 64 KiB files,
# writable and read-only, on the build's disk. BENCH_DELETION_DIR names another folder (an exFAT
# stick, a share) to measure there.
set -euo pipefail
work=$(mktemp -d "${BENCH_DELETION_DIR:-$BENCH_BUILD_DIR}/tessaro-deletion-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
for kind in writable read-only; do
  XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
    "$BENCH_BUILD_DIR/bin/tessaro_deletion_bench" "$work/$kind" 2000 65536 "$kind"
done
# A journal a copy left that this copy does not act on, naming 10,000 folders: a start's look and
# a deletion's wait.
XDG_CONFIG_HOME="$work/config" "$BENCH_BUILD_DIR/bin/tessaro_journal_bench" "$work/journal" 10000
