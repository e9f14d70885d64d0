#!/usr/bin/env bash
# Installs the dependencies, builds the game and its media tree, and starts it. When the
# game could not start, the last line says why, and the script ends with the game's status.
#
#   bash scripts/run-game.sh [--run-dir DIR]
#
# --run-dir starts the game of another run folder (the game and its media tree) as it is,
# without installing or building anything.
set -euo pipefail
cd "$(dirname "$0")/.."
run_dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --run-dir) run_dir="$(cd "$2" && pwd)"; shift ;;
    *) echo "run-game: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$run_dir" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBRAKMOR_TESTS=OFF -DBRAKMOR_BENCH=OFF
  cmake --build build/release -j"$(nproc)"
  run_dir=build/release/run
fi
cd "$run_dir"
status=0
./brakmor || status=$?
# The game's statuses: 0 it ran, 2 its window could not be made, anything else a start
# that failed otherwise (its log above says what) or a crash.
case $status in
  0) ;;
  2)
    if [ -z "${DISPLAY:-}" ]; then
      echo "run-game: the game could not open its window: no display (DISPLAY is not set);" \
        "run it in a desktop session or under xvfb-run (xvfb-run -a bash scripts/run-game.sh)" >&2
    else
      echo "run-game: the game could not open its window on the display '$DISPLAY' (no X server" \
        "answers there, or it has no OpenGL); run it in a desktop session or under xvfb-run" >&2
    fi
    ;;
  *) echo "run-game: the game ended with status $status; its log above says why" >&2 ;;
esac
exit "$status"
