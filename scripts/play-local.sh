#!/usr/bin/env bash
# Try the program without any server. The peer server of the tests (tools/peer_server)
# stands in for the authentication server on 127.0.0.1:19999 and :20001, the program's
# fixed authentication ports, and for two game servers on free ports. The authentication
# peer takes any user name and password and lists the two game servers, which answer the
# program's status queries. Each game server holds a match with two bots that drive loops
# in front of the first base; a player who joins gets a tank there 3 s after the map loaded
# (F1 gives it up and opens the tank workshop, whose tank the peer then sends back and
# respawns on one of the map's spawn points). The peers fight as game servers do: a shell
# lands (its explosion, and damage to the tank it hits), the secondary weapon shows, and
# the bots fire at the player now and then. The match ends after 5 minutes (--match-seconds)
# with the statistics and starts again on the same map 10 s later. The game is built first when needed (as
# scripts/run-game.sh builds it) and started against them; the peers stop when it exits.
#
#   bash scripts/play-local.sh
#   bash scripts/play-local.sh [--peers-only] [--run-dir DIR] [--match-seconds N]
#
# --peers-only starts the peers without the game, prints one line per peer ("auth PORT",
# "game PORT MAP NAME") and keeps them until its standard input ends. --run-dir names
# another run folder (the game and media/maps/index.txt, which lists the maps) than
# build/release/run, which is built when needed. --match-seconds sets how long a match lasts
# (300), so that a run sees the map announced again sooner (bench/e2e/valley_visits.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
run_dir="$root/build/release/run"
peers_only=false
match_ms=300000
while [ $# -gt 0 ]; do
  case "$1" in
    --peers-only) peers_only=true ;;
    --run-dir) run_dir="$(cd "$2" && pwd)"; shift ;;
    --match-seconds) match_ms=$(($2 * 1000)); shift ;;
    *) echo "play-local: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

if ! $peers_only && [ "$run_dir" = "$root/build/release/run" ]; then
  if [ ! -d "$root/build/release" ]; then
    bash "$root/scripts/install-deps.sh"
    cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DBRAKMOR_TESTS=OFF -DBRAKMOR_BENCH=OFF
  fi
  cmake --build "$root/build/release" -j"$(nproc)"
fi

work="$(mktemp -d /tmp/play-local.XXXXXX)"
pids=()
fds=()
# Each peer reads its standard input from a pipe this script holds open: when the script
# ends, however it ends, the pipe closes and the peer stops by itself.
stop_peers() {
  for fd in "${fds[@]}"; do exec {fd}>&-; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_peers EXIT
trap 'exit 130' INT TERM

# start_peer NAME ROLE PORT: runs the peer with the script $work/NAME.json.
start_peer() {
  local name=$1 role=$2 port=$3 fd
  exec {fd}> >(cd "$run_dir" && exec python3 -B "$root/tools/peer_server/peer_server.py" \
    --role "$role" --port "$port" --lifetime 86400 --script "$work/$name.json" \
    --record "$work/$name.jsonl" >"$work/$name.out" 2>"$work/$name.err")
  pids+=($!)
  fds+=("$fd")
  peer_pid[$name]=$!
}

# wait_port NAME: sets peer_port to the port the peer listens on, once it says so.
wait_port() {
  local name=$1
  for _ in $(seq 200); do
    peer_port=$(sed -n 's/^PORT //p' "$work/$name.out" 2>/dev/null)
    [ -n "$peer_port" ] && return 0
    kill -0 "${peer_pid[$name]}" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.2 # what the peer printed last may still be on its way
  echo "play-local: the peer $name did not start: $(cat "$work/$name.err")" >&2
  exit 2
}

# match_script MAP NAME MODE SPAWN PATH1 PATH2: a game server's script. Two bots (in the
# two teams in team deathmatch) drive the paths, whose points lie 1.5 units above the flat
# ground of the map's first base, as the map's spawn points do; the joiner's tank stands at
# SPAWN, one of those.
match_script() {
  local map=$1 name=$2 mode=$3 spawn=$4 path1=$5 path2=$6 team1=0 team2=0
  [ "$mode" = 1 ] && team1=1 team2=2
  cat <<EOF
{"map": "$map", "map_status": {"server_name": "$name", "game_mode": $mode, "time_limit": $((match_ms / 1000))}, "fight": true,
 "bots": [
  {"id": 1001, "name": "Alpha Bot", "kills": 3, "deaths": 1, "team": $team1,
   "tank": [1, 1, 1, 1, 3, 0, 2], "speed": 6, "path": $path1},
  {"id": 1002, "name": "Bravo Bot", "kills": 1, "deaths": 2, "team": $team2,
   "tank": [0, 0, 0, 0, 3, 0, 5], "speed": 5, "path": $path2}],
 "local_tank": {"after_ms": 3000, "tank": [2, 2, 2, 2, 3, 0, 1], "spawn": $spawn},
 "events": [{"at_ms": $match_ms, "send": 5002}, {"at_ms": $((match_ms + 10000)), "send": 102}]}
EOF
}

# Two game servers on free ports, then the authentication server that lists them; the
# peers of each kind start side by side.
declare -A peer_pid
names=("Local Deathmatch" "Local Team Match")
maps=(proving_ground valley)
match_script proving_ground "${names[0]}" 0 "[256, 11.5, 70]" \
  "[[236, 11.5, 92], [252, 11.5, 92], [252, 11.6, 104], [236, 11.9, 104]]" \
  "[[276, 11.5, 92], [276, 12.1, 104], [262, 11.6, 104], [262, 11.5, 92]]" >"$work/game0.json"
match_script valley "${names[1]}" 1 "[300, 17.6, 110]" \
  "[[284, 17.6, 126], [316, 17.6, 126], [316, 17.6, 138], [284, 17.6, 138]]" \
  "[[318, 17.6, 96], [328, 17.6, 96], [328, 17.6, 124], [318, 17.6, 124]]" >"$work/game1.json"
game_ports=()
for i in 0 1; do
  start_peer "game$i" game 0
done
rows=""
for i in 0 1; do
  wait_port "game$i"
  game_ports+=("$peer_port")
  rows+="${rows:+, }{\"name\": \"${names[$i]}\", \"host\": \"127.0.0.1\", \"port\": $peer_port,"
  rows+=" \"players\": 2, \"max_players\": 16, \"map\": \"${maps[$i]}\", \"game_mode\": $i}"
done
auth_ports=(19999 20001)
for port in "${auth_ports[@]}"; do
  echo "{\"servers\": [$rows]}" >"$work/auth$port.json"
  start_peer "auth$port" auth "$port"
done
for port in "${auth_ports[@]}"; do wait_port "auth$port"; done

if $peers_only; then
  for port in "${auth_ports[@]}"; do echo "auth $port"; done
  for i in 0 1; do echo "game ${game_ports[$i]} ${maps[$i]} ${names[$i]}"; done
  cat >/dev/null
  exit 0
fi

echo "play-local: log in with any name and password; the server list shows ${names[0]} and ${names[1]}."
# The game does not keep the peers' pipes: they close when this script ends.
status=0
(
  for fd in "${fds[@]}"; do exec {fd}>&-; done
  cd "$run_dir" && exec ./brakmor
) || status=$?
exit $status
