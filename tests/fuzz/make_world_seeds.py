#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_world: the replay streams (tests/replay/streams) as the
target's records, and the messages that once hurt a live match.

    python3 tests/fuzz/make_world_seeds.py tests/fuzz/corpus/fuzz_world

A record is a u16 message type, a u8 count of 20 ms frames before it (0 to 7 stand for 1 to
8) and the message's body. A tank state that repeats the last one of its player is left
out, and so is a map status but in the first stream (the target sets the map up itself): the
seeds stay short. The output is the same on every run; the files are committed, this
script only remakes them.
"""

import os
import shlex
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(ROOT, "tools", "peer_server"))
import packets  # noqa: E402  (the peer's catalogue)
import seed_files  # noqa: E402

FRAME_MS = 20
MOST_FRAMES = 8


def field_value(kind, text):
    if kind == "vec3":
        return [float(v) for v in text.split(",")]
    return text


def message_of(words):
    """The packet of a stream line's words after its time, or None for a raw type line."""
    if words[0].isdigit():
        return None
    name = words[0] if words[0].startswith("PACKET_") else "PACKET_" + words[0]
    msg = packets.message(name)
    fields = {}
    for word in words[1:]:
        key, _, value = word.partition("=")
        fields[key] = field_value(msg.by_name[key].kind, value)
    return packets.build(name, fields)


def stream_lines(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            words = shlex.split(line)
            yield int(words[0]), words[1:]


def record(packet, frames):
    size, type_ = struct.unpack_from("<HH", packet)
    return struct.pack("<HB", type_, max(0, min(frames, MOST_FRAMES) - 1)) + packet[4:size]


def records_of(text, keep_map_status):
    out, last_ms, last_state = b"", 0, {}
    for at_ms, words in stream_lines(text):
        packet = message_of(words)
        if packet is None:
            continue
        type_ = struct.unpack_from("<H", packet, 2)[0]
        if type_ == packets.message("PACKET_MAP_STATUS").type and not keep_map_status:
            continue
        if type_ == packets.message("PACKET_TANK_STATE").type:
            player = struct.unpack_from("<I", packet, 4)[0]
            if last_state.get(player) == packet:
                continue
            last_state[player] = packet
        out += record(packet, (at_ms - last_ms) // FRAME_MS)
        last_ms = at_ms
    return out


# Messages that reached undefined behaviour in a live match, as stream lines.
HURTFUL = {
    # The camera follows the own tank 10^9 units away: the vegetation's distance fade.
    "own_tank_far_off_the_map": """
        0 TANK_RESPAWN player_id=7 position=1e9,11.5,1e9
        100 TANK_STATE player_id=7 ping=50 hit_points=100 position=1e9,11.5,1e9
    """,
    # 2^31 - 1 hit points of the 100-point armor: the health percent beyond the s32 range
    # (the HUD's bar of the own tank, the damage smoke of the tank close by).
    "hit_points_at_the_s32_limit": """
        0 SET_TANK player_id=8 armor=0 platform=1 turret=1 primary=1 secondary=3 camouflage=2 team_id=1 alive=1
        0 TANK_RESPAWN player_id=8 position=244,11.5,100
        0 SET_TANK player_id=7 armor=0 platform=1 turret=2 primary=2 secondary=2 camouflage=1 team_id=2 alive=1
        0 TANK_RESPAWN player_id=7 position=256,11.5,70
        100 TANK_STATE player_id=8 ping=50 hit_points=2147483647 position=244,11.5,100
        100 TANK_STATE player_id=7 ping=50 hit_points=2147483647 position=256,11.5,70
    """,
}


# Values at the ends of their ranges, which a live match must take without harm: huge
# places, drives and rotations, the largest counts and ids, and numbers that are none.
EDGES = {
    "huge_values": """
        0 TANK_RESPAWN player_id=7 position=3e38,3e38,-3e38
        0 TANK_RESPAWN player_id=8 position=-3e38,11.5,3e38
        100 TANK_STATE player_id=7 ping=50 hit_points=100 position=3e38,1e38,-3e38 rotation=1e38,1e38,1e38
        100 TANK_STATE player_id=8 ping=4294967295 hit_points=4294967295 position=-3e38,11.5,3e38
        100 TANK_MOVE player_id=9 position=1e20,1e20,1e20 left=3e38 right=3e38
        100 TANK_AIM player_id=9 turret_rotation=3e38,3e38,3e38 barrel_rotation=-3e38,-3e38,-3e38
        200 NEW_PROJECTILE player_id=8 projectile_id=1 position=3e38,3e38,3e38 direction=3e38,3e38,3e38
        200 NEW_LAND_MINE player_id=8 mine_id=4294967295 position=3e38,-3e38,3e38
        300 DAMAGE victim_id=7 attacker_id=8 source_id=1 position=3e38,3e38,3e38 damage=4294967295 weapon=2
        300 NEW_POWER_UP power_up_id=4294967295 kind=3 position=3e38,3e38,3e38 rotation=3e38,1,1
    """,
    "not_numbers": """
        0 TANK_RESPAWN player_id=8 position=nan,11.5,100
        0 TANK_STATE player_id=7 ping=50 hit_points=100 position=inf,11.5,-inf
        100 NEW_PROJECTILE player_id=9 projectile_id=3 position=268,14,100 direction=nan,nan,nan
        100 TANK_MOVE player_id=9 position=268,11.5,100 left=nan right=inf
    """,
    "own_and_unknown_ids": """
        0 PLAYER_IN_GAME name=Me player_id=7
        0 PLAYER_IN_GAME name=Bot player_id=8
        0 SET_TANK player_id=4294967295 armor=4294967295 platform=3 turret=3 primary=3 team_id=4294967295 alive=1
        100 DELETE_TANK player_id=7
        100 TANK_RESPAWN player_id=7 position=256,11.5,70
        200 PLAYER_LEAVE player_id=7
        200 SCORE killer_id=7 victim_id=7 weapon=4294967295
    """,
}


def seeds():
    folder = os.path.join(ROOT, "tests", "replay", "streams")
    out = {}
    for index, name in enumerate(sorted(os.listdir(folder))):
        with open(os.path.join(folder, name)) as file:
            out["stream_" + name.replace(".stream", "")] = records_of(file.read(), index == 0)
    for name, text in HURTFUL.items():
        out["bad_" + name] = records_of(text, False)
    for name, text in EDGES.items():
        out["edge_" + name] = records_of(text, False)
    return out


if __name__ == "__main__":
    seed_files.write(seeds())
