#!/bin/sh
# Runs the game from launch to its first start-menu frame and prints the log line that
# gives the figures (time after launch, peak resident set); then ends the game. The game
# runs in WORK_DIR (made if not given) with RUN_DIR's media linked in, so its settings file
# stays there. Whole-process timers (/usr/bin/time -v) can time this script beside
# bare_engine_window, whose line gives the same figures for the engine's window alone.
#
#   DISPLAY=:NN bench/app/startup_to_menu.sh build/run [WORK_DIR]
#
# Start the X server with -noreset (Xvfb :NN -noreset ...): a server that resets when its
# last client leaves refuses connections for a moment after each run, which the game waits
# out and the bare window does not.
set -u
run=$(cd "$1" && pwd)
work=${2:-$(mktemp -d)}
mkdir -p "$work"
ln -sfn "$run/media" "$work/media"
cd "$work" || exit 1
# Emptied here, not by the game's redirection: that runs in the child, possibly after the
# first look below, which would then find the previous run's line.
: >game.log
"$run/brakmor" >>game.log 2>&1 &
game=$!
until grep -q "Start menu drawn" game.log; do
    if ! kill -0 "$game" 2>/dev/null; then
        wait "$game"
        echo "the game ended (status $?) before its first menu frame:"
        cat game.log
        exit 1
    fi
    sleep 0.005
done
kill -KILL "$game"
wait "$game" 2>/dev/null
grep "Start menu drawn" game.log
