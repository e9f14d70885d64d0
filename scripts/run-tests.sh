#!/usr/bin/env bash
# Installs the dependencies, checks the layout of the sources (.clang-format), builds
# everything the tests need with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test (those that need a window start their own Xvfb) in one CTest run. Where clang
# is installed the same tree also builds the libFuzzer targets, and each of them runs for a
# bounded time as a test beside the others; elsewhere the tree is GCC's, without them.
# The benchmarks are built, so that they keep compiling, but not run: none is a test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/check-format.sh
jobs="$(nproc)"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRAKMOR_SANITIZE=ON -DBRAKMOR_BENCH=ON -DBRAKMOR_PCH=ON)
if command -v clang++ >/dev/null 2>&1; then
  options+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBRAKMOR_FUZZ=ON)
fi
cmake -S . -B build/test "${options[@]}"
cmake --build build/test -j"$jobs"
cd build/test
ctest --output-on-failure -j"$jobs" --resource-spec-file ../../tests/support/resources.json
