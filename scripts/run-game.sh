#!/usr/bin/env bash
# Installs the dependencies, builds the game and its media tree, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRAKMOR_TESTS=OFF -DBRAKMOR_BENCH=OFF
cmake --build build/release -j"$(nproc)"
cd build/release/run
exec ./brakmor
