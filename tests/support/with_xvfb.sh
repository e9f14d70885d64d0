#!/usr/bin/env bash
# Runs one command inside a private Xvfb (1280x720x24). Xvfb picks a free display number
# itself (-displayfd), so tests that open real windows can run side by side. -noreset keeps
# it from restarting (and refusing connections) each time its last client disconnects;
# with --reset as the first argument the server keeps its default and resets, as xvfb-run's
# does, for the tests of a program that must cope with that.
set -u
reset_option=-noreset
if [ "${1:-}" = "--reset" ]; then
  reset_option=
  shift
fi
number_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp $reset_option 3>"$number_file" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$number_file" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
display=$(tr -d '[:space:]' < "$number_file")
rm -f "$number_file"
if [ -z "$display" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; then
  echo "with_xvfb.sh: Xvfb did not start" >&2
  kill "$xvfb_pid" 2>/dev/null
  exit 1
fi
DISPLAY=":${display}" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
