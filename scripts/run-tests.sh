#!/usr/bin/env bash
# Installs the dependencies, checks the layout of the sources (.clang-format), builds
# everything the tests need with AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test (those that need a window start their own Xvfb) in one CTest run. Where clang
# is installed the same tree also builds the libFuzzer targets, and each of them runs for a
# bounded time as a test beside the others; elsewhere the tree is GCC's, without them.
# The benchmarks are built, so that they keep compiling, but not run: none is a test.
#
# Two runs on one machine (two clones, or CI beside a developer) both pass: the build runs
# at a lower priority, so that it never starves the other run's games and peers, and the
# tests hold a machine-wide lock while they run, so that the window tests of one run never
# share the cores with those of the other. A second run waits for the first one's tests
# (a few minutes), with a line saying so.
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
nice -n 10 cmake --build build/test -j"$jobs"
cd build/test
lock=/tmp/brakmor-tests.lock
exec 9>"$lock"
if ! flock -n 9; then
  echo "run-tests: another test run holds $lock; waiting for its tests to end"
  flock 9
fi
ctest --output-on-failure -j"$jobs" --resource-spec-file ../../tests/support/resources.json
