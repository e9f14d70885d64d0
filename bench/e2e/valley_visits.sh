#!/usr/bin/env bash
# Memory over repeated visits to the valley in one run of the game: the end-to-end run.
#
# The peers of scripts/play-local.sh stand in for the authentication server and the game
# servers (with short matches: the valley's server announces the valley again after each
# one, as a server that changes maps does); the game logs in with a stored account, joins
# the valley's server (xdotool clicks its row and Connect) and stays for every map status
# that follows. SETTLE seconds after each "Finished creating new map" line of the game, the
# run reads the game's resident set (VmRSS) and its peak (VmHWM) from /proc and prints one
# line per visit, with the game's own "Map memory" lines of that visit where it writes them
# (its caches and heap in use once the previous scene was cleared and once the map was made). Each game given with --game runs
# in turn; the table at the end shows them side by side (the build of main beside a branch's).
#
#   bash bench/e2e/valley_visits.sh [--game BINARY]... [--visits N] [--settle SECONDS]
#                                   [--match-seconds SECONDS] [--media RUN_DIR]
#   cmake --build build --target valley_visits      (this build's game, the defaults)
#
# The game defaults to build/run/brakmor of this tree (a Release build measures what a
# player gets: cmake -DCMAKE_BUILD_TYPE=Release -DBRAKMOR_SANITIZE=OFF), the media to that
# build's run folder. It runs inside a private Xvfb and, where the machine allows, a network
# of its own (the authentication ports are fixed), as the window tests do. Not a test: the
# figures depend on the machine and its load; it prints them and fails only when a visit
# does not happen.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
games=()
visits=3
settle=20
match_seconds=40
media_dir="$root/build/run"
inside=false
while [ $# -gt 0 ]; do
  case "$1" in
    --game) games+=("$(realpath "$2")"); shift ;;
    --visits) visits=$2; shift ;;
    --settle) settle=$2; shift ;;
    --match-seconds) match_seconds=$2; shift ;;
    --media) media_dir="$(cd "$2" && pwd)"; shift ;;
    --inside) inside=true ;;
    *) echo "valley_visits: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
[ ${#games[@]} -gt 0 ] || games=("$media_dir/brakmor")
if [ $((settle + 5)) -ge "$match_seconds" ]; then
  echo "valley_visits: --settle must end at least 5 s before the match (--match-seconds)" >&2
  exit 2
fi

if ! $inside; then
  args=(--inside --visits "$visits" --settle "$settle" --match-seconds "$match_seconds" --media "$media_dir")
  for game in "${games[@]}"; do args+=(--game "$game"); done
  exec bash "$root/tests/support/in_private_network.sh" bash "$root/tests/support/with_xvfb.sh" \
    bash "$0" "${args[@]}"
fi

work="$(mktemp -d /tmp/valley_visits.XXXXXX)"
game_pid=""
peers_in=""
# The peers stop when their input closes (a signal would wait for play-local's reader).
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$peers_in" ] && exec {peers_in}>&-
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

. "$root/bench/e2e/game_session.sh"
# The valley's server is the list's second row.
valley_row=1

# measure GAME LABEL: one run of the game over the visits; prints a line per visit and
# keeps the figures in $work/LABEL.
measure() {
  local binary=$1 label=$2 visit figures rss hwm caches moment line cleared
  start_game "$binary" "$work/$label" "$media_dir" || { echo "valley_visits: $label: the game did not start" >&2; return 1; }
  join_row "$valley_row" || { echo "valley_visits: the game did not join; $(tail -5 "$log")" >&2; return 1; }
  : >"$work/$label.figures"
  for visit in $(seq "$visits"); do
    if ! wait_for $((match_seconds + 180)) maps_created "$visit" || ! game_alive; then
      echo "valley_visits: visit $visit never came; $(tail -5 "$log")" >&2
      return 1
    fi
    sleep "$settle"
    game_alive || { echo "valley_visits: the game ended; $(tail -5 "$log")" >&2; return 1; }
    figures=$(game_memory)
    echo "$figures" >>"$work/$label.figures"
    read -r rss hwm <<<"$figures"
    echo "$label: visit $visit: VmRSS $rss MiB, VmHWM $hwm MiB ($settle s after the map was created)"
    # The game's own lines of that visit, where it writes them: its caches and heap once the
    # previous visit's scene was cleared (at the end of its match; the first visit has none)
    # and once the map was created.
    cleared=$((visit - 1))
    for moment in "when the scene was cleared" "when the map was created"; do
      line=$visit
      [ "$moment" = "when the map was created" ] || line=$cleared
      [ "$line" -ge 1 ] || continue
      caches=$( (grep -F "Map memory $moment:" "$log" || true) | sed -n "${line}s/.*: //p")
      [ -z "$caches" ] || echo "$label: visit $visit: $moment: $caches"
    done
  done
  stop_game
}

exec {peers_in}> >(exec bash "$root/scripts/play-local.sh" --peers-only --run-dir "$media_dir" \
  --match-seconds "$match_seconds" >"$work/peers.out" 2>"$work/peers.err")
if ! wait_for 60 grep -q "^game .* valley " "$work/peers.out"; then
  echo "valley_visits: the peers did not start: $(cat "$work/peers.err")" >&2
  exit 1
fi

labels=()
for i in "${!games[@]}"; do
  label="game$((i + 1))"
  echo "$label: ${games[$i]}"
  measure "${games[$i]}" "$label"
  labels+=("$label")
done

echo
echo "VmRSS MiB per visit ($settle s after the map was created; last/first; highest VmHWM):"
for label in "${labels[@]}"; do
  awk -v label="$label" '{rss[NR] = $1; if ($2 > hwm) hwm = $2}
    END {line = label ":"; for (i = 1; i <= NR; ++i) line = line " " rss[i];
         printf "%s  (%.1f%%; VmHWM %d)\n", line, 100 * rss[NR] / rss[1], hwm}' "$work/$label.figures"
done
