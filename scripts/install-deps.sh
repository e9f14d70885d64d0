#!/usr/bin/env bash
# Installs everything the game, its media generator and its tests need, from Debian 12.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  build-essential cmake pkg-config python3 \
  libirrlicht-dev libbullet-dev \
  libboost-dev libboost-thread-dev libboost-regex-dev libboost-system-dev \
  libopenal-dev libsndfile1-dev \
  libfreetype-dev fonts-dejavu-core zlib1g-dev libzip-dev libexpat1-dev \
  libx11-dev libxrandr-dev libgl1-mesa-dri libgl-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libmeshoptimizer-dev \
  clang libclang-rt-dev \
  xvfb xauth xdotool x11-utils
