"""What the game role's script adds to a match: players driven by the server ("bots"),
the joiner's own tank, and messages sent at scripted times.

Everything here happens per joined connection, counted from that connection's join (10)
or from its latest map loaded (18). A bot's place on its path follows one clock for the
whole server, so every client sees it at the same spot. The script keys are described in
roles.py; each scripted message is built from the catalogue in packets.py, once at start
(so a bad value stops the start) and again when it is due.
"""

import math

import packets

PART_KEYS = ("armor", "platform", "turret", "primary", "secondary", "kit", "camouflage")
BOT_KEYS = {"id", "name", "kills", "deaths", "team", "tank", "path", "speed", "drive",
            "hit_points", "ping", "aim", "stream"}
EVENT_KEYS = {"after", "at_ms", "send", "fields", "map", "bot", "hit_points"}
LOCAL_TANK_KEYS = {"after_ms", "tank", "team", "spawn"}
ANCHORS = ("join", "map_loaded", "cue")
STREAM_TYPES = (100, 51, 52)


class ScriptError(ValueError):
    """A match script that cannot be played as written."""


def _number(value, what):
    if isinstance(value, bool) or not isinstance(value, (int, float)) or not math.isfinite(value):
        raise ScriptError("%s is a finite number, not %r" % (what, value))
    return float(value)


def _vector(value, what):
    if not isinstance(value, (list, tuple)) or len(value) != 3:
        raise ScriptError("%s is [x, y, z], not %r" % (what, value))
    return [_number(v, what) for v in value]


def _keys(entry, allowed, what):
    if not isinstance(entry, dict):
        raise ScriptError("%s is a JSON object, not %r" % (what, entry))
    unknown = sorted(set(entry) - allowed)
    if unknown:
        raise ScriptError("%s has no key %s" % (what, ", ".join(unknown)))


def _parts(value, what):
    if not isinstance(value, list) or len(value) != len(PART_KEYS):
        raise ScriptError("%s is seven part indices %s, not %r" % (what, list(PART_KEYS), value))
    return dict(zip(PART_KEYS, value))


class Path:
    """A looped list of points driven at a constant speed; the tank faces where it goes."""

    def __init__(self, points, speed):
        self.points = points
        self.speed = speed
        self.legs = []   # (start, end, length) for each leg, the last one back to the first
        for i, start in enumerate(points):
            end = points[(i + 1) % len(points)]
            length = math.dist(start, end)
            if length > 0:
                self.legs.append((start, end, length))
        self.length = sum(leg[2] for leg in self.legs)

    @staticmethod
    def heading(start, end):
        """Degrees about the vertical axis that turn +z towards the leg (0..360)."""
        return math.degrees(math.atan2(end[0] - start[0], end[2] - start[2])) % 360.0

    def pose(self, seconds):
        """(position, heading in degrees, moving) after driving for the given time."""
        if self.length == 0 or self.speed == 0:
            heading = self.heading(*self.legs[0][:2]) if self.legs else 0.0
            return list(self.points[0]), heading, False
        distance = (seconds * self.speed) % self.length
        for start, end, length in self.legs:
            if distance <= length:
                share = distance / length
                position = [a + (b - a) * share for a, b in zip(start, end)]
                return position, self.heading(start, end), True
            distance -= length
        start, end, _ = self.legs[-1]
        return list(end), self.heading(start, end), True


class Bot:
    """A player already in the match whose tank the server drives along a path."""

    def __init__(self, entry, index):
        what = "bots[%d]" % index
        _keys(entry, BOT_KEYS, what)
        if "id" not in entry or "path" not in entry:
            raise ScriptError("%s needs an \"id\" and a \"path\"" % what)
        self.id = entry["id"]
        self.name = entry.get("name", "Bot%d" % index)
        self.kills = entry.get("kills", 0)
        self.deaths = entry.get("deaths", 0)
        self.team = entry.get("team", 0)
        self.parts = _parts(entry.get("tank", [0] * 7), what + ".tank")
        points = entry["path"]
        if not isinstance(points, list) or not points:
            raise ScriptError("%s.path is a list of at least one [x, y, z]" % what)
        speed = _number(entry.get("speed", 5.0), what + ".speed")
        if speed < 0:
            raise ScriptError("%s.speed is not negative" % what)
        self.path = Path([_vector(p, what + ".path") for p in points], speed)
        drive = entry.get("drive", [0.0, 0.0])
        if not isinstance(drive, list) or len(drive) != 2:
            raise ScriptError("%s.drive is [left, right]" % what)
        self.drive = [_number(v, what + ".drive") for v in drive]
        aim = entry.get("aim", [[0.0, 0.0, 0.0], [0.0, 0.0, 0.0]])
        if not isinstance(aim, list) or len(aim) != 2:
            raise ScriptError("%s.aim is [turret rotation, barrel rotation]" % what)
        self.aim = [_vector(v, what + ".aim") for v in aim]
        self.hit_points = entry.get("hit_points", 100)
        self.ping = entry.get("ping", 50)
        self.stream = entry.get("stream", list(STREAM_TYPES))
        if not isinstance(self.stream, list) or not set(self.stream) <= set(STREAM_TYPES):
            raise ScriptError("%s.stream lists some of %s" % (what, list(STREAM_TYPES)))
        # Every message of the bot once, so a bad value fails at start-up.
        self.in_game()
        self.set_tank()
        self.moment(0.0)

    def in_game(self):
        return packets.build(11, {"name": self.name, "player_id": self.id,
                                  "kills": self.kills, "deaths": self.deaths})

    def set_tank(self):
        return packets.build(20, dict(self.parts, player_id=self.id, team_id=self.team, alive=1))

    def respawn(self, seconds):
        return packets.build(22, {"player_id": self.id, "position": self.path.pose(seconds)[0]})

    def moment(self, seconds, hit_points=None):
        """The bot's stream messages (100, 51, 52 as scripted) at that time on its path;
        hit_points, when given, stand in for the scripted ones in its 100."""
        position, heading, moving = self.path.pose(seconds)
        left, right = self.drive if moving else (0.0, 0.0)
        turret, barrel = self.aim
        built = {
            100: lambda: packets.build(100, {
                "player_id": self.id, "ping": self.ping,
                "hit_points": self.hit_points if hit_points is None else hit_points,
                "position": position, "left": left, "right": right,
                "rotation": [0.0, heading, 0.0], "turret_rotation": turret,
                "barrel_rotation": barrel}),
            51: lambda: packets.build(51, {"player_id": self.id, "position": position,
                                           "left": left, "right": right}),
            52: lambda: packets.build(52, {"player_id": self.id, "turret_rotation": turret,
                                           "barrel_rotation": barrel}),
        }
        return [built[type_]() for type_ in STREAM_TYPES if type_ in self.stream]


class TimedEvent:
    """One scripted message, sent at_ms after the player's join or latest map loaded; or
    a change of a bot's hit points in the tank states that player gets from then on."""

    def __init__(self, entry, index, role):
        what = "events[%d]" % index
        _keys(entry, EVENT_KEYS, what)
        self.anchor = entry.get("after", "map_loaded")
        if self.anchor not in ANCHORS:
            raise ScriptError("%s.after is one of %s" % (what, list(ANCHORS)))
        self.delay = _number(entry.get("at_ms", 0), what + ".at_ms") / 1000.0
        if self.delay < 0:
            raise ScriptError("%s.at_ms is not negative" % what)
        self.bot = entry.get("bot")
        if self.bot is not None:
            self.hit_point_change(entry, what)
            return
        if "send" not in entry:
            raise ScriptError("%s needs \"send\" (or \"bot\" and \"hit_points\")" % what)
        try:
            self.type = packets.message(entry["send"]).type
            self.fields = self.defaults(role, entry)
            self.fields.update(entry.get("fields", {}))
            self.packet = packets.build(self.type, self.fields)
        except (packets.PacketError, TypeError, AttributeError) as error:
            raise ScriptError("%s: %s" % (what, error))

    def hit_point_change(self, entry, what):
        if set(entry) & {"send", "fields", "map"} or "hit_points" not in entry:
            raise ScriptError("%s with \"bot\" has \"hit_points\" and sends nothing" % what)
        self.type = None
        self.hit_points = entry["hit_points"]
        try:
            packets.build(100, {"player_id": self.bot, "hit_points": self.hit_points})
        except (packets.PacketError, TypeError, AttributeError) as error:
            raise ScriptError("%s: %s" % (what, error))

    def defaults(self, role, entry):
        """A map status starts from the role's (or the named map's); a game status from
        the map status's rules, so a script names only what changes."""
        if "map" in entry and self.type != 102:
            raise ScriptError("only a 102 names a \"map\"")
        if self.type == 102:
            return role.map_status_fields(entry.get("map"))
        if self.type == 106:
            status = role.map_status_fields()
            return {k: status[k] for k in ("time_limit", "respawn_delay", "game_mode",
                                           "friendly_fire", "auto_balance") if k in status}
        return {}


class LocalTank:
    """The joiner's own tank, given a scripted wait after each of its map loaded messages
    (as if it had been chosen in the workshop)."""

    def __init__(self, entry):
        _keys(entry, LOCAL_TANK_KEYS, "local_tank")
        self.delay = _number(entry.get("after_ms", 0), "local_tank.after_ms") / 1000.0
        if self.delay < 0:
            raise ScriptError("local_tank.after_ms is not negative")
        self.parts = _parts(entry.get("tank", [0] * 7), "local_tank.tank")
        self.team = entry.get("team")
        # None: where the role respawns any tank (its "spawn", or the map's points).
        self.spawn = _vector(entry["spawn"], "local_tank.spawn") if "spawn" in entry else None
        packets.build(20, dict(self.parts, team_id=self.team or 0, alive=1))


class ScriptedMatch:
    """Bots, the local tank and timed events for every joined connection of a game role.

    Per connection (its state dict): "schedule", a list of (due, anchor, kind, payload);
    "bots_known" once the bots' 11s went out; "streaming" while the bots' tank messages
    flow to it (from its map loaded until the next map status or show statistics);
    "bots_gone", the bot ids a scripted leave removed for it; "bot_hit_points", the
    bots' hit points scripted events changed for it since its latest map loaded."""

    # Intervals a stall may leave behind before the stream starts afresh instead.
    CATCH_UP = 10

    def __init__(self, script, role, start):
        self.role = role
        self.start = start
        bots = script.get("bots", [])
        if not isinstance(bots, list):
            raise ScriptError("bots is a list")
        self.bots = [Bot(entry, i) for i, entry in enumerate(bots)]
        if len({bot.id for bot in self.bots}) != len(self.bots):
            raise ScriptError("every bot has its own id")
        events = script.get("events", [])
        if not isinstance(events, list):
            raise ScriptError("events is a list")
        self.events = [TimedEvent(entry, i, role) for i, entry in enumerate(events)]
        unknown = [event.bot for event in self.events
                   if event.bot is not None and event.bot not in {bot.id for bot in self.bots}]
        if unknown:
            raise ScriptError("events name no bot %r" % unknown[0])
        self.local_tank = LocalTank(script["local_tank"]) \
            if "local_tank" in script else None
        self.interval = _number(script.get("bot_interval_ms", 100), "bot_interval_ms") / 1000.0
        if self.interval <= 0:
            raise ScriptError("bot_interval_ms is above 0")
        self.next_stream = None

    def bot_teams(self):
        return [bot.team for bot in self.bots]

    # ----- what the role calls -----

    def on_join(self, conn, now):
        conn.state.update(schedule=[], bots_known=False, streaming=False, bots_gone=set(),
                          bot_hit_points={})
        self.arm(conn, "join", now)

    def on_map_loaded(self, server, conn, now):
        state = conn.state
        state["schedule"] = [e for e in state["schedule"] if e[1] != "map_loaded"]
        # The bots respawn with the map: whole again.
        state["bot_hit_points"] = {}
        bots = [bot for bot in self.bots if bot.id not in state["bots_gone"]]
        if not state["bots_known"]:
            for bot in bots:
                server.queue_packet(conn, bot.in_game())
            state["bots_known"] = True
        seconds = now - self.start
        for bot in bots:
            server.queue_packet(conn, bot.set_tank())
            server.queue_packet(conn, bot.respawn(seconds))
        state["streaming"] = True
        if self.local_tank:
            state["schedule"].append((now + self.local_tank.delay, "map_loaded", "tank", None))
        self.arm(conn, "map_loaded", now)

    def on_cue(self, connections, now):
        for conn in connections:
            self.arm(conn, "cue", now)

    def arm(self, conn, anchor, now):
        for event in self.events:
            if event.anchor == anchor:
                conn.state["schedule"].append((now + event.delay, anchor, "event", event))
        conn.state["schedule"].sort(key=lambda entry: entry[0])

    def tick(self, server, now):
        """Sends what is due; returns when something is due next (None: nothing waits)."""
        wake = []
        for conn in self.role.joined(server):
            due = self.run_schedule(server, conn, now)
            if due is not None:
                wake.append(due)
        streaming = [c for c in self.role.joined(server) if c.state.get("streaming")]
        if self.bots and streaming:
            if self.next_stream is None or now - self.next_stream > self.CATCH_UP * self.interval:
                self.next_stream = now
            # Each interval is placed at its own time, so the steps along the path stay
            # even; a short stall of this process is made up at once.
            while now >= self.next_stream:
                self.stream(server, streaming, self.next_stream)
                self.next_stream += self.interval
            wake.append(self.next_stream)
        else:
            self.next_stream = None
        return min(wake) if wake else None

    # ----- the work -----

    def run_schedule(self, server, conn, now):
        schedule = conn.state.get("schedule", [])
        while schedule and schedule[0][0] <= now:
            _, _, kind, payload = schedule.pop(0)
            if kind == "tank":
                self.give_local_tank(server, conn)
            else:
                self.send_event(server, conn, payload)
        return schedule[0][0] if schedule else None

    def send_event(self, server, conn, event):
        if event.type is None:
            conn.state["bot_hit_points"][event.bot] = event.hit_points
            return
        server.queue_packet(conn, packets.build(event.type, event.fields))
        if event.type in (102, 5002):
            # The match is over or a map loads: tanks stand until the next map loaded.
            conn.state["streaming"] = False
        elif event.type == 16:
            conn.state["bots_gone"].add(event.fields.get("player_id"))

    def give_local_tank(self, server, conn):
        state = conn.state
        tank = self.local_tank
        team = tank.team
        if team is None:
            # A player keeps its team from one map to the next.
            team = state["team_id"] or (
                self.role.smaller_team(server) if self.role.game_mode() == 1 else 0)
        state["team_id"] = team
        # A server keeps the tank a player built from one map to the next: the scripted
        # tank is only for a player who never set one.
        state["tank"] = dict(state.get("built_tank") or tank.parts)
        self.role.to_players(server, packets.build(20, self.role.tank_fields(state)))
        self.role.respawn(server, state, tank.spawn or self.role.spawn_point(team))

    def stream(self, server, connections, at):
        """Every bot's tank messages for the moment at, to each streaming player."""
        seconds = at - self.start
        moments = {}   # (bot id, hit points) -> its messages, built once for all players
        for conn in connections:
            for bot in self.bots:
                if bot.id in conn.state["bots_gone"]:
                    continue
                hit_points = conn.state["bot_hit_points"].get(bot.id, bot.hit_points)
                key = (bot.id, hit_points)
                if key not in moments:
                    moments[key] = b"".join(bot.moment(seconds, hit_points))
                server.queue_packet(conn, moments[key])
