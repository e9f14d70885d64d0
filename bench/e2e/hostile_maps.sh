#!/usr/bin/env bash
# Hostile map files announced to the game as a player's game would meet them: the
# end-to-end run.
#
# A game peer of tools/peer_server announces, one after the other, each map file kept as a
# regression case of fuzz_map_files that reached the engine's binary readers, opened files
# outside its archive or stood in for the game's own files (tests/support/KeptMapFiles.cpp
# names them): first as it came, then with its entries moved into a folder of its own, as
# the game's maps are laid out. Each is announced with its right digest; proving_ground
# comes last. The files those maps name outside their archive are made first, under
# /var/tmp/brakmor-outside (a regular file and two FIFOs: opening a FIFO would block the
# game for ever), and removed at the end.
#
# The game runs under strace (every open and openat of every thread). The run prints each
# map's line of the game, whether the game still runs and loaded proving_ground at the end,
# and every open the game made of a path outside its folder (media and maps included) from
# the first announcement on: none is expected.
#
#   bash bench/e2e/hostile_maps.sh [--game BINARY] [--media RUN_DIR] [--gap SECONDS]
#
# The game defaults to build/run/brakmor of this tree (a Release build is what a player
# gets: cmake -DCMAKE_BUILD_TYPE=Release -DBRAKMOR_SANITIZE=OFF), the media to that build's
# run folder. It runs inside a private Xvfb and, where the machine allows, a network of its
# own (the authentication ports are fixed), as the window tests do. It fails when the game
# does not join, ends, or opens anything outside its folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
game=""
media_dir="$root/build/run"
gap=2
inside=false
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$(realpath "$2")"; shift ;;
    --media) media_dir="$(cd "$2" && pwd)"; shift ;;
    --gap) gap=$2; shift ;;
    --inside) inside=true ;;
    *) echo "hostile_maps: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
[ -n "$game" ] || game="$media_dir/brakmor"
command -v strace >/dev/null || { echo "hostile_maps: needs strace" >&2; exit 2; }

if ! $inside; then
  exec bash "$root/tests/support/in_private_network.sh" bash "$root/tests/support/with_xvfb.sh" \
    bash "$0" --inside --game "$game" --media "$media_dir" --gap "$gap"
fi

work="$(mktemp -d /tmp/hostile_maps.XXXXXX)"
outside=/var/tmp/brakmor-outside
made_outside=false
game_pid=""
peer_fds=()
finish() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  for fd in "${peer_fds[@]}"; do exec {fd}>&-; done
  wait 2>/dev/null || true
  $made_outside && rm -rf "$outside"
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT TERM

. "$root/bench/e2e/game_session.sh"

if [ ! -e "$outside" ]; then
  made_outside=true
  mkdir -p "$outside"
  printf 'outside' >"$outside/outside.tga"
  mkfifo "$outside/fifo.wav" "$outside/fifo.png"
fi

# The kept maps as they came and in a folder of their own, in the game's folder (a map path
# must lie inside it), and the map index the peer announces them from.
dir="$work/game"
mkdir -p "$dir/hostile"
python3 - "$root/tests/fuzz/corpus/fuzz_map_files" "$dir/hostile" <<'EOF'
import os, sys, zipfile
corpus, out = sys.argv[1], sys.argv[2]
names = sorted(f[len("regression_"):-len(".map")] for f in os.listdir(corpus)
               if f.startswith("regression_") and f.endswith(".map") and "-" in f
               and not f.startswith("regression_archive") and not f.startswith("regression_scene-utf"))
for name in names:
    with zipfile.ZipFile(os.path.join(corpus, "regression_%s.map" % name)) as kept:
        members = [(info.filename, kept.read(info)) for info in kept.infolist()]
    with open(os.path.join(out, name + ".map"), "wb") as f:
        f.write(open(os.path.join(corpus, "regression_%s.map" % name), "rb").read())
    with zipfile.ZipFile(os.path.join(out, name + "-own.map"), "w") as moved:
        for entry, data in members:
            if entry == "scene.irr":
                for other, _ in members:
                    data = data.replace(b'value="%s"' % other.encode(), b'value="m/%s"' % other.encode())
            moved.writestr("m/" + entry, data)
EOF
index="$work/index.txt"
cp "$media_dir/media/maps/index.txt" "$index"
maps=()
for file in "$dir"/hostile/*.map; do
  name="$(basename "$file" .map)"
  maps+=("$name")
  echo "$name hostile/$name.map $(md5sum "$file" | cut -d' ' -f1)" >>"$index"
done

events=""
at=$((gap * 1000))
for name in "${maps[@]}" proving_ground; do
  events+="${events:+, }{\"after\": \"join\", \"at_ms\": $at, \"send\": 102, \"map\": \"$name\"}"
  at=$((at + gap * 1000))
done
echo "{\"map\": \"proving_ground\", \"map_status\": {\"server_name\": \"Hostile\"}, \"events\": [$events]}" \
  >"$work/game.json"

start_peer() {
  local name=$1 role=$2 port=$3 fd
  exec {fd}> >(cd "$media_dir" && exec python3 -B "$root/tools/peer_server/peer_server.py" \
    --role "$role" --port "$port" --lifetime 86400 --script "$work/$name.json" --map-index "$index" \
    --record /dev/null >"$work/$name.out" 2>"$work/$name.err")
  peer_fds+=("$fd")
}
peer_port() {
  wait_for 20 grep -q "^PORT " "$work/$1.out" || { echo "hostile_maps: peer $1: $(cat "$work/$1.err")" >&2; exit 1; }
  sed -n 's/^PORT //p' "$work/$1.out"
}
start_peer game game 0
port=$(peer_port game)
for auth in 19999 20001; do
  echo "{\"servers\": [{\"name\": \"Hostile\", \"host\": \"127.0.0.1\", \"port\": $port, \"players\": 0,
    \"max_players\": 16, \"map\": \"proving_ground\", \"game_mode\": 0}]}" >"$work/auth$auth.json"
  start_peer "auth$auth" auth "$auth"
done

# The game under strace: start_game runs the binary it is given. Killed, strace would let
# the game run on: the wrapper ends both.
cat >"$work/traced" <<EOF
#!/bin/sh
strace -f -qq -e trace=open,openat -o "$work/opens" "$game" &
tracer=\$!
trap 'pkill -P \$tracer; kill \$tracer' TERM INT
wait \$tracer
EOF
chmod +x "$work/traced"
start_game "$work/traced" "$dir" "$media_dir" || exit 1
join_row 0 || { echo "hostile_maps: the game did not join; $(tail -5 "$log")" >&2; exit 1; }
announced_from=$(wc -l <"$work/opens")
# The first map, every announced one, and proving_ground again at the end; each map in a
# folder of its own and proving_ground twice are created in full.
expected=$((${#maps[@]} + 2))
whole=$(($(printf '%s\n' "${maps[@]}" | grep -c -- '-own$') + 2))
maps_seen() { count_lines "$log" "Creating map.."; }
all_seen() { [ "$(count_lines "$log" "Finished creating new map")" -ge "$whole" ] || ! game_alive; }
wait_for $((gap * expected + 180)) all_seen || true

echo "The game's lines for the announced maps:"
{ grep -E "Could not open map archive|Refused the|ambient sound is refused|Map path refused|digest" "$log" || true; } |
  sed 's/^\[[^]]*\] /  /' | sort | uniq -c | sed 's/^ *//'
status=0
if game_alive; then
  echo "The game still runs after $(maps_seen) maps."
else
  echo "The game ended: $(tail -3 "$log")"
  status=1
fi
last_map="$(grep -F "Finished creating new map" "$log" | wc -l)"
echo "Maps created in full: $last_map of $whole (each in a folder of its own, and proving_ground first and last)."
[ "$last_map" -ge "$whole" ] || status=1
# Every file the game opened from the first announcement on, outside its own folder (a
# relative path without "..", or the media link's real place in the run folder) and the
# system's own places.
awk -v from="$announced_from" 'NR > from' "$work/opens" |
  grep -v -- '= -1 ENOENT' | sed -n 's/.*open[at]*([^"]*"\([^"]*\)".*/\1/p' | sort -u >"$work/opened"
strays="$(grep -v -E '^[^/]' "$work/opened" | grep -v -E "^($dir|$media_dir/media|/usr/|/lib|/etc/ld\.so|/proc/|/sys/|/dev/(dri|null|urandom|shm)|/tmp/\.X|/var/cache/fontconfig|$HOME/\.cache|/etc/fonts|/etc/localtime|/etc/(passwd|group|nsswitch\.conf|host\.conf|resolv\.conf|hosts|gai\.conf)$)" || true)"
strays+="$(grep -E '(^|/)\.\.(/|$)' "$work/opened" || true)"
echo "Opens of paths outside the archive's folder and the media tree (of those that exist):"
if [ -n "$strays" ]; then
  echo "$strays" | sed 's/^/  /'
else
  echo "  none"
fi
if grep -q -E "^$outside|^/etc/passwd$|^/dev/zero$" "$work/opened"; then
  echo "Named by a map and opened: $(grep -E "^$outside|^/etc/passwd$|^/dev/zero$" "$work/opened" | tr '\n' ' ')"
  status=1
fi
exit $status
