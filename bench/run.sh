#!/usr/bin/env bash
# Builds the benchmarks in Release (own build folder) and runs them.
#   bench/run.sh            every benchmark
#   bench/run.sh NAME       one of them: each bench/NAME/run.sh is a benchmark (scan, similar, ...)
# BENCH_BUILD_DIR overrides the build folder (default build-bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
export BENCH_BUILD_DIR=${BENCH_BUILD_DIR:-$repo/build-bench}

cmake -S "$repo" -B "$BENCH_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTESSARO_BUILD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$BENCH_BUILD_DIR" -j"$(nproc)" >/dev/null

names=()
if [ $# -eq 0 ] || [ "$1" = all ]; then
  for script in "$here"/*/run.sh; do names+=("$(basename "$(dirname "$script")")"); done
else
  names=("$1")
fi

status=0
for name in "${names[@]}"; do
  script="$here/$name/run.sh"
  if [ ! -f "$script" ]; then
    echo "unknown benchmark: $name (have: $(cd "$here" && ls -d */ | tr -d / | tr '\n' ' '))" >&2
    exit 2
  fi
  echo "=== $name ==="
  bash "$script" || status=1
done
exit $status
