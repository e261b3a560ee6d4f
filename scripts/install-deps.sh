#!/usr/bin/env bash
# Installs every Debian 12 package that the build, the tests and the benchmarks use.
# Idempotent and quiet when everything is already there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache mold pkg-config git
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-websockets-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools qt6-translations-l10n libqt6svg6 qt6-image-formats-plugins libgl-dev
  libqt6opengl6-dev libxkbcommon-dev
  # images, hashing, logging, JSON, compression
  libopencv-dev libopencv-contrib-dev libraw-dev libheif-dev libjpeg-dev libpng-dev
  libxxhash-dev libspdlog-dev libfmt-dev libjsoncpp-dev zlib1g-dev libzip-dev
  # headless GUI runs and screenshots; a private session bus for the desktop-interface tests
  xvfb xauth x11-apps imagemagick xdotool dbus-daemon dbus-session-bus-common
  # another user's files for the deletion tests when they are not run as root
  uidmap
  # a real exFAT stick through FUSE for the move, Trash and removal tests run as root
  exfat-fuse exfatprogs
  # the tests' own FUSE file system, standing for a camera's or phone's storage
  fuse3 libfuse3-dev
  # loop devices, and an ext4 disk bound in without its own mount, for the tests run as root
  mount e2fsprogs
  # a Japanese font, so Japanese texts are measured and drawn as users see them
  fonts-ipafont-gothic
  # the faces most desktops resolve Arial and the default font to: the texts must fit in each
  fonts-urw-base35 fonts-liberation2 fonts-noto-core
  # benchmark peers
  jdupes rmlint fdupes rdfind findimagedupes time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
