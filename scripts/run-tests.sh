#!/usr/bin/env bash
# Installs the dependencies, checks the layout of the sources (.clang-format), builds
# everything with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test (those that need a window start their
# own Xvfb). Where clang is installed it also builds the libFuzzer targets in a second
# tree and runs each of them for a bounded time as a test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
jobs="$(nproc)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAKMOR_SANITIZE=ON -DBRAKMOR_BENCH=ON
cmake --build build/test -j"$jobs"
fuzz=false
if command -v clang++ >/dev/null 2>&1; then
  fuzz=true
  # The fuzz targets read the media tree the test build generated.
  cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DBRAKMOR_FUZZ=ON -DBRAKMOR_RUN_DIR="$PWD/build/test/run"
  cmake --build build/fuzz --target fuzz_targets -j"$jobs"
fi
status=0
(cd build/test && ctest --output-on-failure -j"$jobs") || status=$?
if $fuzz; then
  (cd build/fuzz && ctest --output-on-failure -j"$jobs" -L fuzz) || status=$?
fi
exit $status
