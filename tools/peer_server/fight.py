"""The fight a stand-in game server plays when its script says "fight" (play-local does):
a shell is followed to its end, the secondary weapon is shown to its shooter too, and the
bots fire now and then at the nearest player's tank.

A shell (71 from a player, or a bot's) flies from its start along its direction at
SHELL_SPEED, falling under GRAVITY, until it meets a tank (within TANK_RADIUS of the
tank's middle, which stands TANK_HEIGHT above its position), the ground, or its RANGE.
Every player gets the 72 at once and, when it lands, an 80 for the tank it hit (damage
SHELL_DAMAGE, BOT_SHELL_DAMAGE for a bot's shell, the shooter as attacker) and the 73 at
the spot. A bot hit loses the hit points in the tank states every player gets, down to 1:
the stand-ins' bots are never destroyed. A player's tank that runs out of hit points is
destroyed (101, the shooter scores) and respawns whole after the map's respawn delay.
"""

import math

import packets

SHELL_SPEED = 400.0   # units a second, as the game's default shell
GRAVITY = 9.81
RANGE = 1200.0
STEP = 0.01           # seconds of flight between two looks
TANK_RADIUS = 3.0
TANK_HEIGHT = 1.0
SHELL_DAMAGE = 20
# The bots fire now and then, and hit softly: a newcomer looking around should last a
# minute or two, not the ten seconds that a shot every two seconds of 20 points gave.
BOT_SHELL_DAMAGE = 10
FIRST_BOT_SHOT = 4.0      # seconds after the fight's first look
BOT_FIRE_INTERVAL = 12.0  # between two shots of the bots together
MUZZLE_HEIGHT = 2.5


def flight(start, direction, targets, ground):
    """(seconds, end position, the id hit or None) of a shell; targets maps ids to tank
    positions, ground(x, z) gives the ground's height (None: no ground known)."""
    norm = math.sqrt(sum(d * d for d in direction)) or 1.0
    velocity = [d / norm * SHELL_SPEED for d in direction]
    at, flown, seconds = list(start), 0.0, 0.0
    while flown < RANGE:
        for target, place in targets.items():
            middle = (place[0], place[1] + TANK_HEIGHT, place[2])
            if math.dist(at, middle) <= TANK_RADIUS:
                return seconds, at, target
        if ground is not None and at[1] <= ground(at[0], at[2]):
            return seconds, [at[0], ground(at[0], at[2]), at[2]], None
        step = [v * STEP for v in velocity]
        at = [a + s for a, s in zip(at, step)]
        velocity[1] -= GRAVITY * STEP
        flown += math.sqrt(sum(s * s for s in step))
        seconds += STEP
    return seconds, at, None


def aim(start, target):
    """The unit direction and the node's rotation (pitch, yaw in degrees) towards target."""
    way = [b - a for a, b in zip(start, target)]
    norm = math.sqrt(sum(w * w for w in way)) or 1.0
    way = [w / norm for w in way]
    yaw = math.degrees(math.atan2(way[0], way[2])) % 360.0
    pitch = -math.degrees(math.asin(max(-1.0, min(1.0, way[1]))))
    return way, [pitch, yaw, 0.0]


class Fight:
    """Shells in flight and the bots' next shots, for one game role."""

    def __init__(self, role):
        self.role = role
        self.landings = []   # (due, [packets]) sorted by due
        self.next_bot_shot = None

    def shoot(self, server, shooter, projectile_id, start, direction, now):
        """Follows the shell the role has just announced (72) to its end."""
        targets = {pid: place for pid, place in self.tank_places(server, now).items()
                   if pid != shooter}
        seconds, end, hit = flight(start, direction, targets, self.role.ground())
        weapon = self.primary_of(server, shooter)
        damage = BOT_SHELL_DAMAGE if shooter in {bot.id for bot in self.role.match.bots} else SHELL_DAMAGE
        sent = []
        if hit is not None:
            sent.append(packets.build(80, {
                "victim_id": hit, "attacker_id": shooter, "source_id": projectile_id,
                "position": end, "damage": damage, "remove_source": 0,
                "weapon": weapon, "source_kind": 1}))
            self.damage_bot(server, hit, damage)
        sent.append(packets.build(73, {"projectile_id": projectile_id, "position": end}))
        self.land(now + seconds, sent)
        if hit is not None and self.damage_player(server, hit, damage):
            self.land(now + seconds, [packets.build(101, {
                "killer_id": shooter, "victim_id": hit, "weapon": weapon, "source_kind": 1})])
            delay = self.role.map_status_fields().get("respawn_delay", 5)
            self.land(now + seconds + delay, [lambda s: self.respawn_player(s, hit)])

    def land(self, due, sent):
        """Sends these (packets to every player, or calls with the server) when due."""
        self.landings.append((due, sent))
        self.landings.sort(key=lambda landing: landing[0])

    def tank_places(self, server, now):
        """Player id -> position of every tank a shell may meet: the bots' on their paths,
        the players' as they last reported them."""
        match = self.role.match
        places = {bot.id: bot.path.pose(now - match.start)[0] for bot in match.bots}
        for conn in self.role.joined(server):
            state = conn.state
            if state.get("tank") is not None and "position" in state and state["hit_points"] > 0:
                places[state["player_id"]] = state["position"]
        return places

    def primary_of(self, server, player_id):
        for bot in self.role.match.bots:
            if bot.id == player_id:
                return bot.parts["primary"]
        for conn in self.role.joined(server):
            if conn.state["player_id"] == player_id and conn.state.get("tank"):
                return conn.state["tank"]["primary"]
        return 0

    def damage_player(self, server, player_id, damage):
        """A joined player's tank loses hit points; True when that destroyed it."""
        for conn in self.role.joined(server):
            state = conn.state
            if state["player_id"] == player_id and state.get("hit_points", 0) > 0:
                state["hit_points"] -= damage
                return state["hit_points"] <= 0
        return False

    def respawn_player(self, server, player_id):
        for conn in self.role.joined(server):
            if conn.state["player_id"] == player_id and conn.state.get("tank") is not None:
                self.role.respawn(server, conn.state, self.role.spawn_point(conn.state["team_id"]))

    def damage_bot(self, server, player_id, damage):
        """A bot hit shows fewer hit points to every player, never fewer than 1."""
        for bot in self.role.match.bots:
            if bot.id == player_id:
                for conn in self.role.joined(server):
                    left = conn.state.setdefault("bot_hit_points", {})
                    left[bot.id] = max(1, left.get(bot.id, bot.hit_points) - damage)

    def bots_fire(self, server, now):
        """One bot a turn shoots at the nearest player's tank."""
        bots = self.role.match.bots
        if self.next_bot_shot is None:
            self.next_bot_shot = now + FIRST_BOT_SHOT
        if not bots or now < self.next_bot_shot:
            return
        self.next_bot_shot = now + BOT_FIRE_INTERVAL
        places = self.tank_places(server, now)
        players = {pid: p for pid, p in places.items() if pid not in {b.id for b in bots}}
        bot = bots[int(now / BOT_FIRE_INTERVAL) % len(bots)]
        if not players or bot.id not in places:
            return
        muzzle = [places[bot.id][0], places[bot.id][1] + MUZZLE_HEIGHT, places[bot.id][2]]
        target = min(players.values(), key=lambda p: math.dist(p, muzzle))
        direction, rotation = aim(muzzle, [target[0], target[1] + TANK_HEIGHT, target[2]])
        self.role.fire(server, bot.id, muzzle, direction, rotation, now)

    def tick(self, server, now):
        """Sends the shells' ends that are due and the bots' shots; returns when it wants
        to run next."""
        while self.landings and self.landings[0][0] <= now:
            for packet in self.landings.pop(0)[1]:
                if callable(packet):
                    packet(server)
                else:
                    self.role.to_players(server, packet)
        if self.role.joined(server):
            self.bots_fire(server, now)
        else:
            self.next_bot_shot = None
        wakes = [self.landings[0][0]] if self.landings else []
        if self.next_bot_shot is not None:
            wakes.append(self.next_bot_shot)
        return min(wakes) if wakes else None
