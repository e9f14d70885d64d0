# What the end-to-end runs share: one game started with a stored account in a folder of its
# own, joined to a server of the list, its log and its memory read. Sourced by the runs
# (valley_visits.sh, entity_flood.sh); they set game_pid and log through start_game.

# The server list (700 x 400, centred on the 1280 x 720 screen): the x of its rows, the
# first row's y and a row's height, and Connect (tests/flow/ScreenLayout.h).
list_row_x=490
list_first_row_y=219
list_row_height=18
list_connect_button=(927 539)

# count_lines FILE TEXT: how many lines of FILE hold TEXT.
count_lines() { grep -c -F -- "$2" "$1" 2>/dev/null || true; }

# wait_for SECONDS COMMAND...: polls COMMAND ten times a second until it succeeds.
wait_for() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

game_alive() { kill -0 "$game_pid" 2>/dev/null; }
maps_created() { [ "$(count_lines "$log" "Finished creating new map")" -ge "$1" ] || ! game_alive; }
window_shown() { xdotool search --name '^Brakmor$' >/dev/null 2>&1 || ! game_alive; }

# game_memory: "VmRSS VmHWM" of the game now, in MiB.
game_memory() {
  awk '/^VmRSS:/ {rss = $2} /^VmHWM:/ {hwm = $2}
       END {printf "%.0f %.0f\n", rss / 1024, hwm / 1024}' "/proc/$game_pid/status"
}

# start_game BINARY DIR MEDIA_DIR: the game in DIR (the media linked, a stored account),
# writing DIR/game.log; returns once its window is shown, and fails when none comes.
start_game() {
  local binary=$1 dir=$2 media=$3
  mkdir -p "$dir"
  ln -s "$media/media" "$dir/media"
  [ -e "$media/vegetation.xml" ] && ln -s "$media/vegetation.xml" "$dir/vegetation.xml"
  printf '[authentication]\r\nusername=tanker\r\npassword=5f4dcc3b5aa765d61d8327deb882cf99\r\n\r\n' \
    >"$dir/client.ini"
  log="$dir/game.log"
  (cd "$dir" && exec "$binary") >"$log" 2>&1 &
  game_pid=$!
  wait_for 60 window_shown && game_alive || { echo "no window; $(tail -5 "$log")" >&2; return 1; }
  xdotool windowfocus "$(xdotool search --name '^Brakmor$' | head -1)" 2>/dev/null || true
}

# join_row ROW: clicks the server list's row (0 the first) and Connect until the game starts
# creating a map (the list fills once the stored account's login is answered).
join_row() {
  local y=$((list_first_row_y + $1 * list_row_height))
  for _ in $(seq 60); do
    game_alive || return 1
    xdotool mousemove "$list_row_x" "$y" click 1 mousemove "${list_connect_button[@]}" click 1
    wait_for 2 grep -q -F "Creating map.." "$log" && return 0
  done
  return 1
}

# stop_game: ends the game started last, if it still runs.
stop_game() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
