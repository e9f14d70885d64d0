#!/usr/bin/env bash
# Installs everything the game, its media generator and its tests need, from Debian 12.
# Nothing is fetched when every package is already installed; two runs at once (two test
# commands on one machine) take turns instead of failing on apt's lock.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
packages=(
  build-essential cmake pkg-config python3
  libirrlicht-dev libbullet-dev
  libboost-dev libboost-thread-dev libboost-regex-dev libboost-system-dev
  libopenal-dev libsndfile1-dev
  libfreetype-dev fonts-dejavu-core zlib1g-dev libzip-dev libexpat1-dev
  libx11-dev libxrandr-dev libxrender-dev libxfixes-dev libgl1-mesa-dri libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev
  clang libclang-rt-dev clang-format
  xvfb xauth xdotool x11-utils
)

all_installed() {
  local package status
  for package in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)"
    [ "$status" = "install ok installed" ] || return 1
  done
}

exec {lock}>/var/lock/brakmor-install-deps.lock
flock "$lock"
if all_installed; then
  echo "install-deps: every package is installed"
  exit 0
fi
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
