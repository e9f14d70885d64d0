#!/usr/bin/env bash
# What a game server that piles up shells and crates costs the game: the end-to-end run.
#
# Two game peers of tools/peer_server stand in for game servers on proving_ground, each with
# a bot whose tank stands in front of the first base. At a cue, "Flood Server" sends every
# player COUNT new power-up crates and COUNT new shells of the bot (new ids, never taken
# away: the peer's "flood" key) and then announces the next map; "Calm Server" announces the
# next map alone. The authentication peers list both. For each game given with --game and
# each server, the run starts the game with a stored account, joins the server (xdotool
# clicks its row and Connect), waits for the map, reads the game's resident set (VmRSS) and
# its peak (VmHWM) SETTLE s later, cues the server, and waits up to TIMEOUT s for the next
# map's "Finished creating new map" line; SETTLE s after that line (or at the timeout) it
# reads them again. It prints, per game and server, how much they grew and how long the next
# map took from its announcement (the peer's "FLOODED" line: the map status is queued behind
# the flood) to that line.
#
#   bash bench/e2e/entity_flood.sh [--game BINARY]... [--count N] [--crates N] [--shells N]
#                                  [--timeout SECONDS] [--settle SECONDS] [--media RUN_DIR]
#
# --count sets both --crates and --shells (20000 each by default).
#
# The game defaults to build/run/brakmor of this tree (a Release build measures what a
# player gets: cmake -DCMAKE_BUILD_TYPE=Release -DBRAKMOR_SANITIZE=OFF), the media to that
# build's run folder. It runs inside a private Xvfb and, where the machine allows, a network
# of its own (the authentication ports are fixed), as the window tests do. Not a test: the
# figures depend on the machine and its load; it prints them and fails only when the game
# cannot join.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
games=()
crates=20000
shells=20000
timeout=60
settle=5
media_dir="$root/build/run"
inside=false
while [ $# -gt 0 ]; do
  case "$1" in
    --game) games+=("$(realpath "$2")"); shift ;;
    --count) crates=$2 shells=$2; shift ;;
    --crates) crates=$2; shift ;;
    --shells) shells=$2; shift ;;
    --timeout) timeout=$2; shift ;;
    --settle) settle=$2; shift ;;
    --media) media_dir="$(cd "$2" && pwd)"; shift ;;
    --inside) inside=true ;;
    *) echo "entity_flood: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
[ ${#games[@]} -gt 0 ] || games=("$media_dir/brakmor")

if ! $inside; then
  args=(--inside --crates "$crates" --shells "$shells" --timeout "$timeout" --settle "$settle" --media "$media_dir")
  for game in "${games[@]}"; do args+=(--game "$game"); done
  exec bash "$root/tests/support/in_private_network.sh" bash "$root/tests/support/with_xvfb.sh" \
    bash "$0" "${args[@]}"
fi

work="$(mktemp -d /tmp/entity_flood.XXXXXX)"
game_pid=""
peer_fds=()
declare -A peer_fd
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  # The peers stop when their input closes.
  for fd in "${peer_fds[@]}"; do exec {fd}>&-; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

. "$root/bench/e2e/game_session.sh"

now() { date +%s.%N; }
floods_told() { [ "$(count_lines "$work/$1.out" "FLOODED")" -ge "$2" ]; }

# start_peer NAME ROLE PORT SCRIPT: a peer whose input this script holds (cues go there).
start_peer() {
  local name=$1 role=$2 port=$3 fd
  echo "$4" >"$work/$name.json"
  exec {fd}> >(cd "$media_dir" && exec python3 -B "$root/tools/peer_server/peer_server.py" \
    --role "$role" --port "$port" --lifetime 86400 --script "$work/$name.json" \
    --record /dev/null >"$work/$name.out" 2>"$work/$name.err")
  peer_fds+=("$fd")
  peer_fd[$name]=$fd
}

peer_port() {
  wait_for 20 grep -q "^PORT " "$work/$1.out" || { echo "entity_flood: peer $1: $(cat "$work/$1.err")" >&2; exit 1; }
  sed -n 's/^PORT //p' "$work/$1.out"
}

# game_script NAME CRATES SHELLS: a game server on proving_ground with a bot whose tank fires
# the flood's shells; the joiner gets a tank 1 s after the map loaded.
game_script() {
  cat <<EOF
{"map": "proving_ground", "map_status": {"server_name": "$1"},
 "bots": [{"id": 1001, "name": "Alpha Bot", "tank": [1, 1, 1, 1, 3, 0, 2], "speed": 0,
           "path": [[236, 11.5, 92]]}],
 "local_tank": {"after_ms": 1000, "tank": [2, 2, 2, 2, 3, 0, 1], "spawn": [256, 11.5, 70]},
 "flood": {"crates": $2, "shells": $3, "shooter": 1001, "next_map": true}}
EOF
}

servers=(flood calm)
start_peer flood game 0 "$(game_script "Flood Server" "$crates" "$shells")"
start_peer calm game 0 "$(game_script "Calm Server" 0 0)"
rows=""
for name in "${servers[@]}"; do
  port=$(peer_port "$name")
  rows+="${rows:+, }{\"name\": \"$name\", \"host\": \"127.0.0.1\", \"port\": $port,"
  rows+=" \"players\": 1, \"max_players\": 16, \"map\": \"proving_ground\", \"game_mode\": 0}"
done
for port in 19999 20001; do start_peer "auth$port" auth "$port" "{\"servers\": [$rows]}"; done
for port in 19999 20001; do peer_port "auth$port" >/dev/null; done

# measure GAME LABEL SERVER ROW: one run of the game against one server; one result line.
measure() {
  local binary=$1 label=$2 server=$3 row=$4 before after loaded took rss0 hwm0 rss1 hwm1 t0 floods
  local dir="$work/$label-$server"
  start_game "$binary" "$dir" "$media_dir" || { echo "entity_flood: $label: the game did not start" >&2; return 1; }
  join_row "$row" || { echo "entity_flood: the game did not join; $(tail -5 "$log")" >&2; return 1; }
  wait_for 120 maps_created 1 && game_alive || { echo "entity_flood: no map; $(tail -5 "$log")" >&2; return 1; }
  sleep "$settle"
  read -r rss0 hwm0 <<<"$(game_memory)"

  floods=$(count_lines "$work/$server.out" "FLOODED")
  echo cue >&"${peer_fd[$server]}"
  wait_for 60 floods_told "$server" $((floods + 1)) || { echo "entity_flood: the peer did not flood" >&2; return 1; }
  t0=$(now)
  loaded=false
  wait_for "$timeout" maps_created 2 && game_alive && loaded=true
  took=$(awk -v end="$(now)" -v start="$t0" 'BEGIN {printf "%.1f", end - start}')
  $loaded && sleep "$settle"
  if game_alive; then read -r rss1 hwm1 <<<"$(game_memory)"; else rss1=0 hwm1=0; fi
  if $loaded; then
    loaded="next map loaded $took s after its announcement"
  elif game_alive; then
    loaded="next map not loaded within $timeout s of its announcement"
  else
    loaded="the game ended: $(tail -1 "$log")"
  fi
  printf '%s %s: VmRSS %d -> %d MiB (%+d), VmHWM %d -> %d MiB (%+d); %s\n' "$label" "$server" \
    "$rss0" "$rss1" $((rss1 - rss0)) "$hwm0" "$hwm1" $((hwm1 - hwm0)) "$loaded" | tee -a "$work/results"
  stop_game
}

for i in "${!games[@]}"; do
  label="game$((i + 1))"
  echo "$label: ${games[$i]}"
  for j in "${!servers[@]}"; do
    measure "${games[$i]}" "$label" "${servers[$j]}" "$j"
  done
done
echo
echo "A flood of $crates crates and $shells shells (calm: the next map alone); memory read $settle s after"
echo "the map was created (or at the $timeout s timeout):"
cat "$work/results"
