"""The message catalogue of the game protocol, as data.

Every packet is a 4-byte header followed by a body:

    +0  u16  size of the whole packet in bytes, header included (at most 2048)
    +2  u16  message type
    +4  ...  body

All numbers are little-endian. Every message type has exactly one size. Offsets
below count from the start of the packet, header included.

Field kinds:
    u8, u16, u32   unsigned integers of 1, 2 and 4 bytes
    f32            IEEE 754 single
    vec3           three f32: x, y, z (or Euler angles in degrees for rotations)
    text           fixed array of narrow characters; the text ends at its first NUL,
                   which lies inside the field (the builder always writes it)
    bytes          opaque bytes (padding, "not read" areas); built as zeros unless
                   given as a hex string

Fields not named by a builder are zero, so the fields a game server fills when
it relays a client's message (player ids, ping, hit points) are zero in what a
client sends.
"""

import struct

HEADER_SIZE = 4
MAX_PACKET_SIZE = 2048

# Senders of a type: the client, a server, or both (same layout either way).
CLIENT = "client"
SERVER = "server"
BOTH = "both"


class Field:
    """One field of a message: name, byte offset, kind and width in bytes."""

    WIDTHS = {"u8": 1, "u16": 2, "u32": 4, "f32": 4, "vec3": 12}

    def __init__(self, name, offset, kind, width=None):
        self.name = name
        self.offset = offset
        self.kind = kind
        self.width = width if width is not None else self.WIDTHS[kind]

    @property
    def end(self):
        return self.offset + self.width


class Message:
    """A message type: number, name, exact size, who sends it, its fields."""

    def __init__(self, type_, name, size, sender, fields):
        self.type = type_
        self.name = name
        self.size = size
        self.sender = sender
        self.fields = fields
        self.by_name = {f.name: f for f in fields}


def _u8(name, off):
    return Field(name, off, "u8")


def _u16(name, off):
    return Field(name, off, "u16")


def _u32(name, off):
    return Field(name, off, "u32")


def _f32(name, off):
    return Field(name, off, "f32")


def _vec(name, off):
    return Field(name, off, "vec3")


def _text(name, off, width):
    return Field(name, off, "text", width)


def _pad(name, off, width):
    return Field(name, off, "bytes", width)


_MESSAGES = [
    # 1 PACKET_AUTHENTICATE (4): no body; the authentication server's greeting.
    Message(1, "PACKET_AUTHENTICATE", 4, SERVER, []),
    # 2 PACKET_ERROR_JOIN (68): +4 char[64] message. A game server refuses a join.
    Message(2, "PACKET_ERROR_JOIN", 68, SERVER, [_text("message", 4, 64)]),
    # 4 PACKET_REGISTER (304): +4 char[30] user name, +34 char[40] password MD5 (hex),
    #   +74 char[230] e-mail address.
    Message(4, "PACKET_REGISTER", 304, CLIENT, [
        _text("username", 4, 30), _text("password", 34, 40), _text("email", 74, 230)]),
    # 5 PACKET_LOGIN (114): +4 char[30] user name, +34 char[40] password MD5 (hex),
    #   +74 char[40] client version.
    Message(5, "PACKET_LOGIN", 114, CLIENT, [
        _text("username", 4, 30), _text("password", 34, 40), _text("version", 74, 40)]),
    # 6 PACKET_ERROR_REGISTER (68): +4 char[64] message.
    Message(6, "PACKET_ERROR_REGISTER", 68, SERVER, [_text("message", 4, 64)]),
    # 7 PACKET_ERROR_LOGIN (68): +4 char[64] message.
    Message(7, "PACKET_ERROR_LOGIN", 68, SERVER, [_text("message", 4, 64)]),
    # 8 PACKET_SUCCESS_REGISTER (4): no body.
    Message(8, "PACKET_SUCCESS_REGISTER", 4, SERVER, []),
    # 9 PACKET_SUCCESS_LOGIN (40): +4 u32 player id, +8 char[30] name,
    #   +38 u8 account flag, +39 padding.
    Message(9, "PACKET_SUCCESS_LOGIN", 40, SERVER, [
        _u32("player_id", 4), _text("name", 8, 30), _u8("account_flag", 38),
        _pad("padding", 39, 1)]),
    # 10 PACKET_PLAYER_JOIN (40): +4 u32 player id, +8 char[30] name,
    #   +38 u8 account flag (0 from the client), +39 padding.
    Message(10, "PACKET_PLAYER_JOIN", 40, BOTH, [
        _u32("player_id", 4), _text("name", 8, 30), _u8("account_flag", 38),
        _pad("padding", 39, 1)]),
    # 11 PACKET_PLAYER_IN_GAME (48): +4 char[32] name, +36 u32 player id,
    #   +40 u32 kills, +44 u32 deaths.
    Message(11, "PACKET_PLAYER_IN_GAME", 48, SERVER, [
        _text("name", 4, 32), _u32("player_id", 36), _u32("kills", 40), _u32("deaths", 44)]),
    # 16 PACKET_PLAYER_LEAVE (68): +4 u32 player id, +8 char[60] reason (may be empty).
    Message(16, "PACKET_PLAYER_LEAVE", 68, SERVER, [
        _u32("player_id", 4), _text("reason", 8, 60)]),
    # 17 PACKET_PLAYER_SWITCH_TEAM (12): +4 u32 player id, +8 u8 requested flag
    #   (0: automatic balance; 0 from the client), +9 3 bytes padding.
    Message(17, "PACKET_PLAYER_SWITCH_TEAM", 12, BOTH, [
        _u32("player_id", 4), _u8("requested", 8), _pad("padding", 9, 3)]),
    # 18 PACKET_MAP_LOADED (8): +4 u32 player id.
    Message(18, "PACKET_MAP_LOADED", 8, CLIENT, [_u32("player_id", 4)]),
    # 20 PACKET_SET_TANK (44): +4 u32 player id (0 from the client), +8 armor,
    #   +12 platform, +16 turret (also the barrel), +20 primary, +24 secondary,
    #   +28 kit, +32 camouflage (u32 indices), +36 u32 team id (0 from the client),
    #   +40 u8 alive flag (0 from the client), +41 3 bytes padding.
    Message(20, "PACKET_SET_TANK", 44, BOTH, [
        _u32("player_id", 4), _u32("armor", 8), _u32("platform", 12), _u32("turret", 16),
        _u32("primary", 20), _u32("secondary", 24), _u32("kit", 28),
        _u32("camouflage", 32), _u32("team_id", 36), _u8("alive", 40),
        _pad("padding", 41, 3)]),
    # 21 PACKET_DELETE_TANK (8): +4 u32 player id.
    Message(21, "PACKET_DELETE_TANK", 8, BOTH, [_u32("player_id", 4)]),
    # 22 PACKET_TANK_RESPAWN (20): +4 u32 player id, +8 vec3 spawn position.
    Message(22, "PACKET_TANK_RESPAWN", 20, SERVER, [
        _u32("player_id", 4), _vec("position", 8)]),
    # 51 PACKET_TANK_MOVE (28): +4 u32 player id (0 from the client),
    #   +8 vec3 platform position, +20 f32 left drive, +24 f32 right drive.
    Message(51, "PACKET_TANK_MOVE", 28, BOTH, [
        _u32("player_id", 4), _vec("position", 8), _f32("left", 20), _f32("right", 24)]),
    # 52 PACKET_TANK_AIM (32): +4 u32 player id (0 from the client),
    #   +8 vec3 turret rotation, +20 vec3 barrel rotation.
    Message(52, "PACKET_TANK_AIM", 32, BOTH, [
        _u32("player_id", 4), _vec("turret_rotation", 8), _vec("barrel_rotation", 20)]),
    # 71 PACKET_SHOOT_PRIMARY (44): +4 u32 player id, +8 vec3 start position,
    #   +20 vec3 direction, +32 vec3 rotation of the projectile's node.
    Message(71, "PACKET_SHOOT_PRIMARY", 44, CLIENT, [
        _u32("player_id", 4), _vec("position", 8), _vec("direction", 20),
        _vec("rotation", 32)]),
    # 72 PACKET_NEW_PROJECTILE (60): +4 u32 shooter id, +8 u32 projectile id,
    #   +12 vec3 start position, +24 vec3 direction, +36 vec3 rotation,
    #   +48 12 bytes not read.
    Message(72, "PACKET_NEW_PROJECTILE", 60, SERVER, [
        _u32("player_id", 4), _u32("projectile_id", 8), _vec("position", 12),
        _vec("direction", 24), _vec("rotation", 36), _pad("unused", 48, 12)]),
    # 73 PACKET_DELETE_PROJECTILE (20): +4 u32 projectile id, +8 vec3 impact position.
    Message(73, "PACKET_DELETE_PROJECTILE", 20, SERVER, [
        _u32("projectile_id", 4), _vec("position", 8)]),
    # 74, 75, 76 secondary weapon start, stop, reload (8 each): +4 u32 player id.
    Message(74, "PACKET_TANK_SHOOT_SECONDARY_START", 8, BOTH, [_u32("player_id", 4)]),
    Message(75, "PACKET_TANK_SHOOT_SECONDARY_STOP", 8, BOTH, [_u32("player_id", 4)]),
    Message(76, "PACKET_TANK_RELOAD_SECONDARY", 8, BOTH, [_u32("player_id", 4)]),
    # 77 PACKET_DEPLOY_LAND_MINE (20): +4 u32 player id, +8 vec3 platform position.
    Message(77, "PACKET_DEPLOY_LAND_MINE", 20, CLIENT, [
        _u32("player_id", 4), _vec("position", 8)]),
    # 78 PACKET_NEW_LAND_MINE (24): +4 u32 owner id, +8 u32 land-mine id, +12 vec3 position.
    Message(78, "PACKET_NEW_LAND_MINE", 24, SERVER, [
        _u32("player_id", 4), _u32("mine_id", 8), _vec("position", 12)]),
    # 79 PACKET_DELETE_LAND_MINE (20): +4 u32 land-mine id, +8 vec3 explosion position.
    Message(79, "PACKET_DELETE_LAND_MINE", 20, SERVER, [
        _u32("mine_id", 4), _vec("position", 8)]),
    # 80 PACKET_DAMAGE (44): +4 u32 victim id, +8 u32 attacker id, +12 u32 projectile
    #   or land-mine id, +16 vec3 hit position, +28 u32 damage, +32 u8 remove-source
    #   flag, +33 3 bytes padding, +36 u32 weapon index, +40 u32 source kind.
    Message(80, "PACKET_DAMAGE", 44, SERVER, [
        _u32("victim_id", 4), _u32("attacker_id", 8), _u32("source_id", 12),
        _vec("position", 16), _u32("damage", 28), _u8("remove_source", 32),
        _pad("padding", 33, 3), _u32("weapon", 36), _u32("source_kind", 40)]),
    # 81 PACKET_NEW_POWER_UP (36): +4 u32 power-up id, +8 u32 kind,
    #   +12 vec3 position, +24 vec3 rotation.
    Message(81, "PACKET_NEW_POWER_UP", 36, SERVER, [
        _u32("power_up_id", 4), _u32("kind", 8), _vec("position", 12), _vec("rotation", 24)]),
    # 82 PACKET_TANK_USE_POWER_UP (20): +4 u32 power-up id (0 from the client),
    #   +8 u32 player id, +12 u32 kind, +16 u8 from-crate flag, +17 3 bytes padding.
    Message(82, "PACKET_TANK_USE_POWER_UP", 20, BOTH, [
        _u32("power_up_id", 4), _u32("player_id", 8), _u32("kind", 12),
        _u8("from_crate", 16), _pad("padding", 17, 3)]),
    # 83 PACKET_DELETE_POWER_UP (8): +4 u32 power-up id.
    Message(83, "PACKET_DELETE_POWER_UP", 8, SERVER, [_u32("power_up_id", 4)]),
    # 100 PACKET_TANK_STATE (76): +4 u32 player id, +8 u32 ping ms, +12 u32 armor hit
    #   points (+4..+15 are 0 from the client), +16 vec3 platform position,
    #   +28 f32 left drive, +32 f32 right drive, +36 u8 brake, +37 3 bytes padding,
    #   +40 vec3 platform rotation, +52 vec3 turret rotation, +64 vec3 barrel rotation.
    Message(100, "PACKET_TANK_STATE", 76, BOTH, [
        _u32("player_id", 4), _u32("ping", 8), _u32("hit_points", 12),
        _vec("position", 16), _f32("left", 28), _f32("right", 32), _u8("brake", 36),
        _pad("padding", 37, 3), _vec("rotation", 40), _vec("turret_rotation", 52),
        _vec("barrel_rotation", 64)]),
    # 101 PACKET_SCORE (20): +4 u32 killer id, +8 u32 victim id, +12 u32 weapon index,
    #   +16 u32 source kind.
    Message(101, "PACKET_SCORE", 20, SERVER, [
        _u32("killer_id", 4), _u32("victim_id", 8), _u32("weapon", 12),
        _u32("source_kind", 16)]),
    # 102 PACKET_MAP_STATUS (264): +4 char[64] server name, +68 char[64] map name,
    #   +132 char[64] map archive path, +196 char[36] MD5 of the archive (32 lowercase
    #   hex digits, NUL), +232 u32 max players, +236 u32 time limit s, +240 u32 elapsed s,
    #   +244 u32 respawn delay s, +248 u8 timer running, +249 u8 friendly fire,
    #   +250 u8 auto balance, +251 padding, +252 u32 game mode, +256 u32 red score,
    #   +260 u32 blue score.
    Message(102, "PACKET_MAP_STATUS", 264, SERVER, [
        _text("server_name", 4, 64), _text("map_name", 68, 64), _text("map_path", 132, 64),
        _text("map_md5", 196, 36), _u32("max_players", 232), _u32("time_limit", 236),
        _u32("elapsed", 240), _u32("respawn_delay", 244), _u8("timer_running", 248),
        _u8("friendly_fire", 249), _u8("auto_balance", 250), _pad("padding", 251, 1),
        _u32("game_mode", 252), _u32("red_score", 256), _u32("blue_score", 260)]),
    # 103 PACKET_TANK_ERROR (4): no body.
    Message(103, "PACKET_TANK_ERROR", 4, SERVER, []),
    # 105 PACKET_SHOW_AD (388): +4 char[128] title, +132 char[256] text.
    Message(105, "PACKET_SHOW_AD", 388, SERVER, [
        _text("title", 4, 128), _text("text", 132, 256)]),
    # 106 PACKET_GAME_STATUS (28): +4 u32 not read, +8 u32 time limit s,
    #   +12 u32 elapsed s, +16 u32 respawn delay s, +20 u8 friendly fire,
    #   +21 u8 auto balance, +22 2 bytes padding, +24 u32 game mode.
    Message(106, "PACKET_GAME_STATUS", 28, SERVER, [
        _u32("unused", 4), _u32("time_limit", 8), _u32("elapsed", 12),
        _u32("respawn_delay", 16), _u8("friendly_fire", 20), _u8("auto_balance", 21),
        _pad("padding", 22, 2), _u32("game_mode", 24)]),
    # 501 PACKET_CHAT, 502 PACKET_TEAM_CHAT, 503 PACKET_SERVER_MESSAGE (264 each):
    #   +4 u32 sender's player id (0 from the client), +8 char[256] text.
    Message(501, "PACKET_CHAT", 264, BOTH, [_u32("player_id", 4), _text("text", 8, 256)]),
    Message(502, "PACKET_TEAM_CHAT", 264, BOTH, [_u32("player_id", 4), _text("text", 8, 256)]),
    Message(503, "PACKET_SERVER_MESSAGE", 264, SERVER, [
        _u32("player_id", 4), _text("text", 8, 256)]),
    # 1001 PACKET_PING (16): +4 u32 and +8 u32 server data (returned unchanged by the
    #   client's echo), +12 u32 the player's ping in ms.
    Message(1001, "PACKET_PING", 16, BOTH, [
        _u32("data1", 4), _u32("data2", 8), _u32("ping", 12)]),
    # 5000 PACKET_SERVER_INFO (276): +4 char[128] server name, +132 u32 players,
    #   +136 u32 max players, +140 char[64] map name, +204 u32 game mode,
    #   +208 u16 TCP port, +210 2 bytes padding, +212 char[64] host.
    Message(5000, "PACKET_SERVER_INFO", 276, SERVER, [
        _text("name", 4, 128), _u32("players", 132), _u32("max_players", 136),
        _text("map", 140, 64), _u32("game_mode", 204), _u16("port", 208),
        _pad("padding", 210, 2), _text("host", 212, 64)]),
    # 5001 PACKET_SERVER_STATUS (216): as 5000 up to +207, then +208 8 bytes not read.
    Message(5001, "PACKET_SERVER_STATUS", 216, SERVER, [
        _text("name", 4, 128), _u32("players", 132), _u32("max_players", 136),
        _text("map", 140, 64), _u32("game_mode", 204), _pad("unused", 208, 8)]),
    # 5002 PACKET_SHOW_STATS (4): no body. The match is over.
    Message(5002, "PACKET_SHOW_STATS", 4, SERVER, []),
]

CATALOGUE = {m.type: m for m in _MESSAGES}
BY_NAME = {m.name: m for m in _MESSAGES}

# Messages that belong to the authentication server only.
AUTH_ONLY_TYPES = (1, 6, 7, 8, 9, 5000)


class PacketError(ValueError):
    """A message that cannot be built or read as the catalogue says."""


def message(type_or_name):
    """The catalogue entry for a type number, its decimal text, or its name."""
    if isinstance(type_or_name, str):
        if type_or_name in BY_NAME:
            return BY_NAME[type_or_name]
        if not type_or_name.isdigit():
            raise PacketError("unknown message %r" % type_or_name)
        type_or_name = int(type_or_name)
    if type_or_name not in CATALOGUE:
        raise PacketError("unknown message type %r" % type_or_name)
    return CATALOGUE[type_or_name]


def _encode_field(field, value):
    """The bytes of one field, exactly field.width long."""
    kind = field.kind
    if kind in ("u8", "u16", "u32"):
        limit = 1 << (8 * field.width)
        value = int(value)
        if not 0 <= value < limit:
            raise PacketError("%s: %d does not fit %s" % (field.name, value, kind))
        return value.to_bytes(field.width, "little")
    if kind == "f32":
        return struct.pack("<f", float(value))
    if kind == "vec3":
        if len(value) != 3:
            raise PacketError("%s: a vector has three numbers" % field.name)
        return struct.pack("<3f", *(float(v) for v in value))
    if kind == "text":
        if not isinstance(value, str):
            raise PacketError("%s: a text field takes a string" % field.name)
        try:
            raw = value.encode("latin-1")
        except UnicodeEncodeError:
            raise PacketError("%s: only narrow characters fit a text field" % field.name)
        # At most width - 1 characters, so the text always ends inside its field.
        raw = raw[:field.width - 1]
        return raw + b"\0" * (field.width - len(raw))
    if not isinstance(value, str):
        raise PacketError("%s: opaque bytes are given as hex text" % field.name)
    raw = bytes.fromhex(value)
    if len(raw) > field.width:
        raise PacketError("%s: %d bytes do not fit %d" % (field.name, len(raw), field.width))
    return raw + b"\0" * (field.width - len(raw))


def build(type_or_name, fields=None):
    """A whole packet of the message's exact size; unnamed fields are zero."""
    msg = message(type_or_name)
    body = bytearray(msg.size)
    struct.pack_into("<HH", body, 0, msg.size, msg.type)
    for name, value in (fields or {}).items():
        field = msg.by_name.get(name)
        if field is None:
            raise PacketError("%s has no field %r" % (msg.name, name))
        try:
            body[field.offset:field.end] = _encode_field(field, value)
        except (TypeError, ValueError, OverflowError, struct.error) as error:
            if isinstance(error, PacketError):
                raise
            raise PacketError("%s.%s: %r: %s" % (msg.name, name, value, error))
    return bytes(body)


def _decode_field(field, chunk):
    kind = field.kind
    if kind in ("u8", "u16", "u32"):
        return int.from_bytes(chunk, "little")
    if kind == "f32":
        return struct.unpack("<f", chunk)[0]
    if kind == "vec3":
        return list(struct.unpack("<3f", chunk))
    if kind == "text":
        # Bounded by the field: a text without a NUL ends at the field's end.
        end = chunk.find(b"\0")
        return chunk[:end if end >= 0 else len(chunk)].decode("latin-1")
    return chunk.hex()


def parse(packet):
    """The fields of a received packet as a dict, or None if its size is not the type's."""
    if len(packet) < HEADER_SIZE:
        return None
    size, type_ = struct.unpack_from("<HH", packet, 0)
    msg = CATALOGUE.get(type_)
    if msg is None or size != msg.size or len(packet) != msg.size:
        return None
    return {f.name: _decode_field(f, packet[f.offset:f.end]) for f in msg.fields}


def header(packet):
    """(size, type) of the packet's header."""
    return struct.unpack_from("<HH", packet, 0)


def check_catalogue():
    """Fields lie inside their message, in order, without overlap and without gaps."""
    for msg in _MESSAGES:
        position = HEADER_SIZE
        for field in msg.fields:
            if field.offset != position:
                raise AssertionError("%s: %s at +%d, expected +%d"
                                     % (msg.name, field.name, field.offset, position))
            position = field.end
        if position != msg.size:
            raise AssertionError("%s: fields end at %d, size is %d"
                                 % (msg.name, position, msg.size))


def catalogue_lines():
    """The catalogue as plain lines for the C++ tests that read streams of server messages:
    "message TYPE NAME SIZE", then one "field NAME OFFSET KIND WIDTH" per field."""
    lines = []
    for msg in _MESSAGES:
        lines.append("message %d %s %d" % (msg.type, msg.name, msg.size))
        lines.extend("field %s %d %s %d" % (f.name, f.offset, f.kind, f.width) for f in msg.fields)
    return lines


if __name__ == "__main__":
    # packets.py OUTPUT: writes the catalogue's lines to OUTPUT.
    import sys
    with open(sys.argv[1], "w", encoding="ascii") as output:
        output.write("\n".join(catalogue_lines()) + "\n")
