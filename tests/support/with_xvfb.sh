#!/usr/bin/env bash
# Runs one command inside a private Xvfb (1280x720x24) on a free display number, so that
# tests which open a real window can run side by side and without a desktop.
set -u
for display in $(seq 90 250); do
  if [ ! -e "/tmp/.X${display}-lock" ] && [ ! -e "/tmp/.X11-unix/X${display}" ]; then
    Xvfb ":${display}" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
      [ -e "/tmp/.X11-unix/X${display}" ] && break
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X${display}" ]; then
      DISPLAY=":${display}" "$@"
      status=$?
      kill "$xvfb_pid" 2>/dev/null
      wait "$xvfb_pid" 2>/dev/null
      exit $status
    fi
  fi
done
echo "with_xvfb.sh: no free display for Xvfb" >&2
exit 1
