"""Built-in protocol behaviour of the two server roles (script key "auto", default true).

Authentication server ("auth"):
    accept                -> 1 greeting
    5 login               -> 9 success, then one 5000 per entry of "servers";
                             or 7 with "login_error" when "login_result" is "refuse"
    4 registration        -> 8 success; or 6 with "register_error" when
                             "register_result" is "refuse"
  Script keys:
    "login_result": "accept" | "refuse"       (default "accept": any login is taken)
    "login_error": text                       (default "Invalid username or password")
    "register_result": "accept" | "refuse"    (default "accept")
    "register_error": text                    (default "Username already taken")
    "player_id": N       id in the login answer (default 1, then 2, 3... per login)
    "player_name": text  name in the login answer (default: the login's user name)
    "account_flag": N    (default 0)
    "servers": [{"name", "host", "port", "players", "max_players", "map",
                 "game_mode"}, ...]    one 5000 row each (default none)

Game server ("game"):
    accept                -> 5001 status (a status query closes after it; a game
                             link keeps going)
    10 join               -> 102 map status to the joiner, 10 to the other players;
                             or 2 with "join_error" when that key is set
    18 map loaded         -> 11 for every other player, 20 for each of their tanks
    20 set tank           -> 20 to every player (id, team, alive filled), then 22 respawn
    21 delete tank        -> 21 to every player
    17 switch team        -> 17 to every player (team deathmatch only)
    51, 52, 100           -> relayed to the other players with the sender's id
                             (100 also with its ping and "hit_points")
    74, 75, 76            -> relayed to the other players ("fight": to every player)
    71 shoot primary      -> 72 new projectile to every player ("fight": and its end)
    77 deploy land mine   -> 78 new land mine to every player
    82 use power-up       -> 82 to every player
    501 chat              -> 501 to every player; 502 team chat to the sender's team
    1001 ping echo        -> the round trip becomes the player's ping
    client gone           -> 16 player leave to the other players
  Script keys:
    "map": name in the map index (default: its first line)
    "map_status": {field: value}     overrides fields of 102 (e.g. "map_md5",
                                     "game_mode", "time_limit", "server_name")
    "server_status": {field: value}  overrides fields of 5001
    "join_error": text               refuse every join with this text
    "spawn": [x, y, z]               respawn position (default: the map's spawn points of
                                     the player's team, all teams' in deathmatch, in
                                     turn; [0, 0, 0] when the map archive cannot be read)
    "fight": true                    a fight as a game server plays it (fight.py): every
                                     shell gets its 73 where it lands, and an 80 for the
                                     tank it hits; 74, 75, 76 go to the sender too; the
                                     bots fire at the nearest player now and then
    "hit_points": N                  hit points put into relayed tank states (default 100)
    "ping_interval_ms": N            send 1001 pings to joined players (default 0: none)
    "map_md5_capitals": true         every 102 carries the map's digest in capital letters
                                     (the client's own is lowercase: a mismatch)
    "flood": {"crates": N, "shells": N, "shooter": ID, "next_map": true | NAME}
                                     at each cue, N new crates and N new shells of ID to
                                     every joined player, never taken away, then the next
                                     map's 102; prints "FLOODED" once queued (flood.py)

  A scripted match (scripted_match.py), per joined player; "after the 18" means after
  each of its map loaded messages, so a next map plays the same script again:
    "bots": [BOT, ...]   players already in the match. After the player's first 18: an 11
                         for each (name, id, kills, deaths); after every 18: each bot's 20
                         (alive) and 22 at its place on its path; then, every
                         "bot_interval_ms" (default 100), each bot's 100, 51 and 52 along
                         its path, until a scripted 102 or 5002 for that player.
      BOT keys: "id" (required), "name" (default "Bot<index>"), "kills", "deaths"
        (default 0), "team" (team id in its 20, default 0), "tank": the seven part indices
        [armor, platform, turret, primary, secondary, kit, camouflage] (default zeros),
        "path": [[x, y, z], ...] (required; looped; one point stands still), "speed" in
        units per second (default 5), "drive": [left, right] drive values while moving
        (default [0, 0]), "aim": [turret rotation, barrel rotation] (default zeros),
        "hit_points" (default 100), "ping" in ms (default 50), "stream": the types it
        sends each interval (default [100, 51, 52]). The tank faces where it drives:
        platform rotation (0, heading, 0), heading in degrees that turn +z onto the leg.
        The place on the path follows the server's clock, the same for every player.
    "local_tank": {"after_ms": N, "tank": [7 indices], "team": N, "spawn": [x, y, z]}
                         the player's own 20 and 22, N ms after each of its 18s (as if
                         chosen in the workshop), also to the other players; "team"
                         defaults to the player's team on the previous map, else the
                         smaller team in team deathmatch (bots counted), else 0; "spawn"
                         defaults to where any tank respawns ("spawn" above).
    "events": [EVENT, ...]  timed messages to the player:
      {"after": "join" | "map_loaded" (default) | "cue", "at_ms": N, "send": T, "fields": {...}}
        T is a catalogue type or name, built with the fields given. A 102 starts from the
        map status above (and "map": name takes that map's path and digest from the
        index); a 106 starts from the map status's time limit, respawn delay, game mode,
        friendly fire and auto balance. A 16 for a bot's id ends that bot for the player.
        Events after "map_loaded" are re-armed at every 18; those still pending from the
        previous map are dropped. Events after "cue" are armed for every joined player
        at each line the test writes to this server's stdin.
      {"after": ..., "at_ms": N, "bot": ID, "hit_points": H}
        sends nothing: from then on the bot's 100s to the player carry H hit points
        (until its next 18, when the bot is whole again).

"The other players" are the connections that have sent a join; links that never
joined (status queries) get no game traffic.
"""

import os
import time

import fight
import flood
import map_data
import packets
import scripted_match


class RoleError(ValueError):
    """A role that cannot start with the given script or map index."""


class AuthRole:
    """The authentication server: greeting, login, registration, server list."""

    def __init__(self, script, map_index_path):
        self.script = script
        self.logins = 0
        for key in ("login_result", "register_result"):
            if script.get(key, "accept") not in ("accept", "refuse"):
                raise RoleError("%s is \"accept\" or \"refuse\"" % key)
        # Build every scripted answer once, so a bad value fails at start-up.
        packets.build(7, {"message": script.get("login_error", "")})
        packets.build(6, {"message": script.get("register_error", "")})
        packets.build(9, {"player_id": script.get("player_id", 1),
                          "name": script.get("player_name", ""),
                          "account_flag": script.get("account_flag", 0)})
        for server in script.get("servers", []):
            packets.build(5000, server)

    def on_accept(self, server, conn):
        server.queue_packet(conn, packets.build(1))

    def on_packet(self, server, conn, type_, packet):
        fields = packets.parse(packet)
        if fields is None:
            return   # another type, or the wrong size: a real server ignores it
        if type_ == 5:
            self.login(server, conn, fields)
        elif type_ == 4:
            self.register(server, conn)

    def login(self, server, conn, fields):
        if self.script.get("login_result", "accept") == "refuse":
            text = self.script.get("login_error", "Invalid username or password")
            server.queue_packet(conn, packets.build(7, {"message": text}))
            return
        self.logins += 1
        answer = {
            "player_id": self.script.get("player_id", self.logins),
            "name": self.script.get("player_name", fields["username"]),
            "account_flag": self.script.get("account_flag", 0),
        }
        server.queue_packet(conn, packets.build(9, answer))
        for row in self.script.get("servers", []):
            server.queue_packet(conn, packets.build(5000, row))

    def register(self, server, conn):
        if self.script.get("register_result", "accept") == "refuse":
            text = self.script.get("register_error", "Username already taken")
            server.queue_packet(conn, packets.build(6, {"message": text}))
        else:
            server.queue_packet(conn, packets.build(8))

    def on_closed(self, server, conn):
        pass

    def tick(self, server, now):
        return None


def read_map_index(path):
    """Entries "name path md5" of the map index, in file order; bad lines are skipped."""
    entries = []
    with open(path, encoding="utf-8") as file:
        for line in file:
            parts = line.split()
            if len(parts) == 3:
                entries.append({"name": parts[0], "path": parts[1], "md5": parts[2]})
    return entries


def default_map_index():
    path = os.path.join(os.getcwd(), "media", "maps", "index.txt")
    return path if os.path.isfile(path) else None


class GameRole:
    """A game server: status, join, map status, tanks, relaying, pings and the scripted
    match (scripted_match.py)."""

    def __init__(self, script, map_index_path):
        self.script = script
        self.map = self.choose_map(map_index_path)
        self.next_projectile = 1
        self.next_mine = 1
        self.last_ping = 0.0
        # Build every scripted answer once, so a bad value fails at start-up.
        packets.build(102, self.map_status_fields())
        packets.build(5001, self.script.get("server_status", {}))
        packets.build(2, {"message": script.get("join_error", "")})
        packets.build(22, {"position": script.get("spawn", [0.0, 0.0, 0.0])})
        packets.build(100, {"hit_points": script.get("hit_points", 100)})
        if not isinstance(script.get("ping_interval_ms", 0), (int, float)):
            raise RoleError("ping_interval_ms is a number")
        self.index_path = map_index_path or default_map_index()
        self.match = scripted_match.ScriptedMatch(script, self, time.monotonic())
        self.fight = fight.Fight(self) if script.get("fight", False) else None
        self.flood = flood.Flood(script["flood"], self) if "flood" in script else None
        self.map_data = None
        self.spawns_given = 0

    def map_file(self):
        """The map's spawn points and ground (map_data.py), read at the first question;
        None when its archive cannot be read."""
        if self.map_data is None:
            path = self.map["path"]
            if self.index_path and not os.path.isfile(path):
                # Index entries name the archive from the run folder, two up from the index.
                maps = os.path.dirname(os.path.abspath(self.index_path))
                path = os.path.join(os.path.dirname(os.path.dirname(maps)), path)
            # False: read and found unreadable, not asked again.
            self.map_data = (map_data.load(path) if path else None) or False
        return self.map_data or None

    def spawn_point(self, team):
        """Where a tank respawns: the script's "spawn", else the map's points in turn."""
        if "spawn" in self.script:
            return self.script["spawn"]
        points = self.map_file().spawn_points(team) if self.map_file() else []
        if not points:
            return [0.0, 0.0, 0.0]
        self.spawns_given += 1
        return points[(self.spawns_given - 1) % len(points)]

    def ground(self):
        return self.map_file().height_at if self.map_file() else None

    def choose_map(self, path, wanted=None):
        path = path or default_map_index()
        entries = read_map_index(path) if path else []
        wanted = wanted if wanted is not None else self.script.get("map")
        if wanted is None:
            return entries[0] if entries else {"name": "", "path": "", "md5": ""}
        for entry in entries:
            if entry["name"] == wanted:
                return entry
        raise RoleError("map %r is not in the map index %s" % (wanted, path))

    # ----- helpers -----

    @staticmethod
    def joined(server, but=None):
        return [c for c in server.open_connections()
                if "player_id" in c.state and c is not but]

    def to_players(self, server, data, but=None):
        for other in self.joined(server, but):
            server.queue_packet(other, data)

    def respawn(self, server, state, position):
        state["position"] = list(position)
        state["hit_points"] = 100
        self.to_players(server, packets.build(22, {
            "player_id": state["player_id"], "position": position}))

    def map_status_fields(self, map_name=None):
        """The fields of 102: the script's map (or the named one) and "map_status"."""
        chosen = self.map if map_name is None else self.choose_map(self.index_path, map_name)
        fields = {
            "server_name": "Peer Server", "map_name": chosen["name"],
            "map_path": chosen["path"], "map_md5": chosen["md5"],
            "max_players": 16, "time_limit": 600, "respawn_delay": 5,
        }
        fields.update(self.script.get("map_status", {}))
        if map_name is not None:
            fields.update(map_name=chosen["name"], map_path=chosen["path"],
                          map_md5=chosen["md5"])
        if self.script.get("map_md5_capitals", False):
            fields["map_md5"] = str(fields["map_md5"]).upper()
        return fields

    def game_mode(self):
        return self.map_status_fields().get("game_mode", 0)

    # ----- events -----

    def on_accept(self, server, conn):
        status = self.map_status_fields()
        fields = {
            "name": status["server_name"],
            "players": len(self.joined(server)) + len(self.match.bots),
            "max_players": status["max_players"], "map": status["map_name"],
            "game_mode": self.game_mode(),
        }
        fields.update(self.script.get("server_status", {}))
        server.queue_packet(conn, packets.build(5001, fields))

    def on_packet(self, server, conn, type_, packet):
        fields = packets.parse(packet)
        handler = self.HANDLERS.get(type_)
        if fields is None or handler is None:
            return   # wrong size or not a client message: ignored
        handler(self, server, conn, fields)

    def on_closed(self, server, conn):
        if "player_id" in conn.state:
            leave = packets.build(16, {"player_id": conn.state["player_id"]})
            self.to_players(server, leave, but=conn)

    def on_cue(self, server, now):
        self.match.on_cue(self.joined(server), now)
        if self.flood:
            self.flood.send(server, self.joined(server))

    def join(self, server, conn, fields):
        if "join_error" in self.script:
            server.queue_packet(conn, packets.build(2, {"message": self.script["join_error"]}))
            return
        conn.state.update(player_id=fields["player_id"], name=fields["name"],
                          team_id=0, tank=None, ping=0)
        server.queue_packet(conn, packets.build(102, self.map_status_fields()))
        news = packets.build(10, {"player_id": fields["player_id"], "name": fields["name"]})
        self.to_players(server, news, but=conn)
        self.match.on_join(conn, time.monotonic())

    def map_loaded(self, server, conn, fields):
        if "player_id" not in conn.state:
            return
        for other in self.joined(server, but=conn):
            state = other.state
            server.queue_packet(conn, packets.build(11, {
                "name": state["name"], "player_id": state["player_id"]}))
            if state["tank"] is not None:
                server.queue_packet(conn, packets.build(20, self.tank_fields(state)))
        self.match.on_map_loaded(server, conn, time.monotonic())

    def set_tank(self, server, conn, fields):
        state = conn.state
        if "player_id" not in state:
            return
        if self.game_mode() == 1 and state["team_id"] == 0:
            state["team_id"] = self.smaller_team(server)
        state["tank"] = {k: fields[k] for k in (
            "armor", "platform", "turret", "primary", "secondary", "kit", "camouflage")}
        state["built_tank"] = dict(state["tank"])
        self.to_players(server, packets.build(20, self.tank_fields(state)))
        self.respawn(server, state, self.spawn_point(state["team_id"]))

    @staticmethod
    def tank_fields(state):
        fields = dict(state["tank"])
        fields.update(player_id=state["player_id"], team_id=state["team_id"], alive=1)
        return fields

    def smaller_team(self, server):
        teams = [c.state["team_id"] for c in self.joined(server)] + self.match.bot_teams()
        return 1 if teams.count(1) <= teams.count(2) else 2

    def delete_tank(self, server, conn, fields):
        if "player_id" in conn.state:
            conn.state["tank"] = None
            self.to_players(server, packets.build(21, {"player_id": conn.state["player_id"]}))

    def switch_team(self, server, conn, fields):
        state = conn.state
        if "player_id" not in state or self.game_mode() != 1:
            return
        state["team_id"] = 2 if state["team_id"] == 1 else 1
        self.to_players(server, packets.build(17, {
            "player_id": state["player_id"], "requested": 1}))

    def relay(self, server, conn, fields, type_, extra=None):
        """Sends the sender's message on to the others, with the fields only we know."""
        fields = dict(fields, player_id=conn.state.get("player_id", 0))
        fields.pop("padding", None)
        fields.update(extra or {})
        if "position" in fields and "player_id" in conn.state:
            conn.state["position"] = list(fields["position"])
        self.to_players(server, packets.build(type_, fields), but=conn)

    def secondary(self, server, conn, fields, type_):
        """74, 75, 76: in a fight the shooter's own game shows its fire from our answer."""
        if self.fight:
            fields = {"player_id": conn.state.get("player_id", 0)}
            self.to_players(server, packets.build(type_, fields))
        else:
            self.relay(server, conn, fields, type_)

    def tank_state(self, server, conn, fields):
        self.relay(server, conn, fields, 100, {
            "ping": conn.state.get("ping", 0),
            "hit_points": self.script.get("hit_points", 100)})

    def shoot_primary(self, server, conn, fields):
        self.fire(server, conn.state.get("player_id", 0), fields["position"],
                  fields["direction"], fields["rotation"], time.monotonic())

    def fire(self, server, shooter, position, direction, rotation, now):
        """A new shell to every player; in a fight, followed to its end."""
        projectile_id = self.next_projectile
        self.next_projectile += 1
        self.to_players(server, packets.build(72, {
            "player_id": shooter, "projectile_id": projectile_id, "position": position,
            "direction": direction, "rotation": rotation}))
        if self.fight:
            self.fight.shoot(server, shooter, projectile_id, position, direction, now)

    def deploy_land_mine(self, server, conn, fields):
        mine = {"player_id": conn.state.get("player_id", 0), "mine_id": self.next_mine,
                "position": fields["position"]}
        self.next_mine += 1
        self.to_players(server, packets.build(78, mine))

    def use_power_up(self, server, conn, fields):
        self.to_players(server, packets.build(82, {
            "power_up_id": fields["power_up_id"], "kind": fields["kind"],
            "player_id": conn.state.get("player_id", 0),
            "from_crate": fields["from_crate"]}))

    def chat(self, server, conn, fields, type_=501):
        line = packets.build(type_, {"player_id": conn.state.get("player_id", 0),
                                     "text": fields["text"]})
        team = conn.state.get("team_id", 0)
        for other in self.joined(server):
            if type_ == 501 or other.state["team_id"] == team:
                server.queue_packet(other, line)

    def ping_echo(self, server, conn, fields):
        # data1/data2 carry the send time in milliseconds (low and high word).
        sent_ms = fields["data1"] | (fields["data2"] << 32)
        now_ms = int(time.monotonic() * 1000)
        if "player_id" in conn.state and 0 <= now_ms - sent_ms < 60000:
            conn.state["ping"] = now_ms - sent_ms

    def tick(self, server, now):
        """Runs the scripted match and the pings; returns when it wants to run next
        (None: never)."""
        fought = self.fight.tick(server, now) if self.fight else None
        wakes = [w for w in (self.match.tick(server, now), self.ping(server, now), fought)
                 if w is not None]
        return min(wakes) if wakes else None

    def ping(self, server, now):
        """Sends the periodic pings; returns when they are due next (None: never)."""
        interval = self.script.get("ping_interval_ms", 0) / 1000.0
        if interval <= 0:
            return None
        if now - self.last_ping < interval:
            return self.last_ping + interval
        self.last_ping = now
        now_ms = int(now * 1000)
        for conn in self.joined(server):
            server.queue_packet(conn, packets.build(1001, {
                "data1": now_ms & 0xFFFFFFFF, "data2": now_ms >> 32,
                "ping": conn.state.get("ping", 0)}))
        return now + interval

    HANDLERS = {
        10: join,
        17: switch_team,
        18: map_loaded,
        20: set_tank,
        21: delete_tank,
        51: lambda self, s, c, f: self.relay(s, c, f, 51),
        52: lambda self, s, c, f: self.relay(s, c, f, 52),
        71: shoot_primary,
        74: lambda self, s, c, f: self.secondary(s, c, f, 74),
        75: lambda self, s, c, f: self.secondary(s, c, f, 75),
        76: lambda self, s, c, f: self.secondary(s, c, f, 76),
        77: deploy_land_mine,
        82: use_power_up,
        100: tank_state,
        501: chat,
        502: lambda self, s, c, f: self.chat(s, c, f, 502),
        1001: ping_echo,
    }


ROLES = {"auth": AuthRole, "game": GameRole}
