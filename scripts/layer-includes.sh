#!/usr/bin/env bash
# Lists the project's own includes between folders, lowest layer first, and fails when one
# points upward. Layers, low to high:
#   corvane, nubilo, tessaro/engine/imaging  <  stellix  <  core  <  engine  <  results  <  shell
# (the build enforces the same: each layer's include path holds only its own folders and those
# of the layers it links).
set -euo pipefail
cd "$(dirname "$0")/.."

layer_of() { # folder of a file -> layer name
  case "$1" in
    tessaro/engine/imaging*) echo imaging ;;
    tessaro/core*) echo core ;;
    tessaro/engine*) echo engine ;;
    tessaro/results*) echo results ;;
    tessaro/shell*) echo shell ;;
    corvane*) echo corvane ;;
    nubilo*) echo nubilo ;;
    stellix*) echo stellix ;;
    *) echo other ;;
  esac
}
declare -A rank=([corvane]=0 [nubilo]=0 [imaging]=0 [stellix]=1 [core]=2 [engine]=3 [results]=4 [shell]=5)

files=$(git ls-files -- tessaro corvane nubilo stellix | grep -E '\.(h|cpp)$')
declare -A home
for f in $files; do
  case "$f" in *.h) home[$(basename "$f")]=$(layer_of "$f") ;; esac
done

declare -A count
upward=()
for f in $files; do
  from=$(layer_of "$f")
  while IFS= read -r header; do
    to=${home[$header]:-}
    [ -n "$to" ] || continue # a generated or system header
    count["$from -> $to"]=$(( ${count["$from -> $to"]:-0} + 1 ))
    if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then upward+=("$f includes $header ($to)"); fi
  done < <(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' "$f" | xargs -rn1 basename)
done

for key in "${!count[@]}"; do
  from=${key%% -> *}; to=${key##* -> }
  printf '%d %d %-20s %5d\n' "${rank[$from]}" "${rank[$to]}" "$key" "${count[$key]}"
done | sort -k1,1n -k2,2n -k3 | cut -d' ' -f3-

if [ ${#upward[@]} -gt 0 ]; then
  printf 'upward: %s\n' "${upward[@]}"
  exit 1
fi
echo "upward: none"
