#!/usr/bin/env bash
# Peak memory of a similar-image run over a folder of hostile images: normal photos (with
# near-duplicates), two Radiance pictures of 12000 x 12000 named ".jpg", eight 510 MB junk
# ".jpg" files and a 12000 x 9000 JPEG. The maximum resident set must stay under 1 GB.
# Environment: BENCH_TMP (parent of the temporary folder; default $TMPDIR or /tmp).
set -euo pipefail
bin="$BENCH_BUILD_DIR/bin"
limit_mb=1024
work=$(mktemp -d "${BENCH_TMP:-${TMPDIR:-/tmp}}/hostile.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/tessaro_similar_bench" generate "$work/set" 40 1
"$bin/tessaro_hostile_images" "$work/set"
/usr/bin/time -v "$bin/tessaro_similar_bench" run "$work/set" 1 55 50 1 "$work/groups.txt" \
  >"$work/run.txt" 2>"$work/time.txt"
cat "$work/run.txt"
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time.txt")
peak_mb=$((peak_kb / 1024))
echo "peak_rss_mb $peak_mb"
if [ "$peak_mb" -ge "$limit_mb" ]; then
  echo "peak memory $peak_mb MB is over the limit of $limit_mb MB" >&2
  exit 1
fi

# Then what each small picture that asks much of a decoder costs on every road.
bash "$(dirname "$0")/costs.sh"
# And how soon a read of a wide interlaced PNG hears a cancel.
bash "$(dirname "$0")/cancels.sh"
