#!/usr/bin/env bash
# Refuses, before anything is built, to run the tests from a folder the system clears (/tmp,
# /var/tmp, a tmpfs): the program never counts a copy there as one that stays, so the deletion
# tests, whose files lie under the build folder, would see every copy asked about.
set -euo pipefail
dir="$(realpath -m "${1:?usage: test-place.sh BUILD_FOLDER}")"

refuse() { # where, what it is
  echo "The tests cannot run from $dir:" >&2
  echo "$1 is $2, which the system clears, and the program never counts a copy kept there" >&2
  echo "as one that stays. Build elsewhere, for example:" >&2
  echo "  make test BUILD_DIR=\$HOME/tessaro-build" >&2
  exit 1
}

# The nearest folder that exists.
probe="$dir"
while [[ ! -e "$probe" ]]; do probe="$(dirname "$probe")"; done
fs="$(stat -f -c %T "$probe")"
if [[ "$fs" == tmpfs || "$fs" == ramfs ]]; then
  refuse "$probe" "on a $fs"
fi
# A folder bound in from a file system whose top no mount shows (as a container's volume may be):
# the program cannot see what may clear it there, and never counts a copy kept there as one that
# stays. Subvolumes and shares are tops of their own.
read -r fsroot device fstype < <(findmnt -n -o FSROOT,MAJ:MIN,FSTYPE -T "$probe")
case "$fstype" in btrfs | nfs | nfs4 | cifs | smb3) fsroot=/ ;; esac
if [[ "$fsroot" != / ]] &&
  ! findmnt -n -r -o FSROOT,MAJ:MIN | awk -v d="$device" '$2 == d && $1 == "/" { found = 1 } END { exit !found }'; then
  echo "The tests cannot run from $dir:" >&2
  echo "$probe lies on a folder bound in from a file system that no mount here shows whole, and" >&2
  echo "the program never counts a copy kept there as one that stays. Build elsewhere." >&2
  exit 1
fi
# A folder of root's that anyone may write to but only owners empty: /tmp and its kind.
folder="$probe"
while :; do
  read -r owner mode < <(stat -c '%u %a' "$folder")
  if [[ "$owner" == 0 ]] && (( (8#$mode & 8#1000) && (8#$mode & 8#0002) )); then
    refuse "$folder" "a shared temporary folder"
  fi
  [[ "$folder" == / ]] && break
  folder="$(dirname "$folder")"
done
