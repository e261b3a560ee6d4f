#!/usr/bin/env bash
# scripts/test-place.sh refuses build folders the system clears and takes others.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/test-place.sh"
failures=0

expect() { # pass|fail, folder
  if bash "$script" "$2" >/dev/null 2>&1; then got=pass; else got=fail; fi
  if [[ "$got" != "$1" ]]; then
    echo "FAIL: $2: expected $1, got $got"
    failures=$((failures + 1))
  fi
}

expect fail /tmp/tessaro-build
expect fail /var/tmp/tessaro/build
expect fail /dev/shm/tessaro-build
expect pass /nonexistent-tessaro-place/build
# A folder of the user's own that anyone may write to is no temporary folder of the system's.
if [[ "$(id -u)" != 0 ]] && own="$(mktemp -d -p "${HOME:?}" 2>/dev/null)"; then
  chmod 1777 "$own"
  expect pass "$own/build"
  rm -rf "$own"
fi
[[ $failures == 0 ]] && echo "PASS: test-place.sh" || exit 1
