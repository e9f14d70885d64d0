#!/usr/bin/env bash
# Installs the dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (those that need a window start their
# own Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAKMOR_SANITIZE=ON -DBRAKMOR_BENCH=ON
cmake --build build/test -j"$jobs"
cd build/test
ctest --output-on-failure -j"$jobs"
