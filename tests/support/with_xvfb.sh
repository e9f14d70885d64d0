#!/usr/bin/env bash
# Runs one command inside a private Xvfb (1280x720x24). Xvfb picks a free display number
# itself (-displayfd), so tests that open real windows can run side by side. -noreset keeps
# it from restarting (and refusing connections) each time its last client disconnects;
# with --reset as the first argument the server keeps its default and resets, as xvfb-run's
# does, for the tests of a program that must cope with that.
#
# A server can die while it starts when others start in the same instant (CTest starts
# several window tests at once): it is then started again, up to three times, and what the
# last one printed is shown if none came up.
set -u
reset_option=-noreset
if [ "${1:-}" = "--reset" ]; then
  reset_option=
  shift
fi
number_file=$(mktemp)
log_file=$(mktemp)
trap 'rm -f "$number_file" "$log_file"' EXIT

# Starts a server; on success sets display and xvfb_pid.
start_xvfb() {
  : > "$number_file"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp $reset_option 3>"$number_file" >"$log_file" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 200); do
    [ -s "$number_file" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  display=$(tr -d '[:space:]' < "$number_file")
  if [ -n "$display" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    return 0
  fi
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  return 1
}

started=false
for attempt in 1 2 3; do
  if start_xvfb; then
    started=true
    break
  fi
  echo "with_xvfb.sh: Xvfb did not start (try $attempt of 3)" >&2
done
if [ "$started" != true ]; then
  echo "with_xvfb.sh: Xvfb did not start; it printed:" >&2
  cat "$log_file" >&2
  exit 1
fi
DISPLAY=":${display}" "$@"
status=$?
kill "$xvfb_pid" 2>/dev/null
wait "$xvfb_pid" 2>/dev/null
exit $status
