"""A game server that piles up shells and crates (script key "flood", roles.py): what a
hostile server can send to measure what it costs the client (bench/e2e/entity_flood.sh).

    "flood": {"crates": N, "shells": N, "shooter": ID, "next_map": true | NAME}

At each cue (a line on the server's stdin), every joined player gets N new power-up crates
and N new shells of the player ID (a bot of the script, so that its tank is there), each
with an id never sent before, and none of them is ever taken away; then, with "next_map",
the map status of the script's map (or of the map NAME in the map index): the next map's
announcement, right behind the flood. Once all of it is queued the server prints
"FLOODED <crates> <shells>" on its stdout, so the measurement knows when the next map
was announced.
"""

import sys

import packets

FLOOD_KEYS = {"crates", "shells", "shooter", "next_map"}
KINDS = 6           # power-up kinds 0..5
ROW = 20            # crates and shells spread over a square of ROW x ROW places


class FloodError(ValueError):
    """A flood that cannot be sent as written."""


def _count(entry, key):
    value = entry.get(key, 0)
    if isinstance(value, bool) or not isinstance(value, int) or value < 0:
        raise FloodError("flood.%s is a whole number of at least 0, not %r" % (key, value))
    return value


class Flood:
    """The script's "flood": the messages it sends at each cue."""

    def __init__(self, entry, role):
        if not isinstance(entry, dict):
            raise FloodError("flood is a JSON object, not %r" % (entry,))
        unknown = sorted(set(entry) - FLOOD_KEYS)
        if unknown:
            raise FloodError("flood has no key %s" % ", ".join(unknown))
        self.role = role
        self.crates = _count(entry, "crates")
        self.shells = _count(entry, "shells")
        self.shooter = _count(entry, "shooter")
        self.next_map = entry.get("next_map", False)
        if not isinstance(self.next_map, (bool, str)):
            raise FloodError("flood.next_map is true, false or a map name")
        self.next_crate = 1
        # Built once now, so that a bad value stops the start.
        packets.build(81, self.crate_fields(1))
        packets.build(72, self.shell_fields(1))
        self.map_status()

    @staticmethod
    def place(number):
        return [240.0 + number % ROW, 12.0, 80.0 + (number // ROW) % ROW]

    def crate_fields(self, crate_id):
        return {"power_up_id": crate_id, "kind": crate_id % KINDS, "position": self.place(crate_id)}

    def shell_fields(self, shell_id):
        return {"player_id": self.shooter, "projectile_id": shell_id, "position": self.place(shell_id),
                "direction": [0.0, 0.0, 1.0]}

    def map_status(self):
        if self.next_map is False:
            return b""
        name = self.next_map if isinstance(self.next_map, str) else None
        return packets.build(102, self.role.map_status_fields(name))

    def messages(self):
        """The flood's bytes: new crates, new shells (ids the fight never used), the map."""
        data = bytearray()
        for _ in range(self.crates):
            data += packets.build(81, self.crate_fields(self.next_crate))
            self.next_crate += 1
        for _ in range(self.shells):
            data += packets.build(72, self.shell_fields(self.role.next_projectile))
            self.role.next_projectile += 1
        return bytes(data + self.map_status())

    def send(self, server, players):
        data = self.messages()
        for conn in players:
            server.queue_packet(conn, data)
        print("FLOODED %d %d" % (self.crates, self.shells), flush=True)
        sys.stdout.flush()
