"""What a stand-in game server needs of a generated map: its spawn points and the height
of its ground, read from the map archive (a zip) as the game reads them.

The scene's user data names each team's spawn points ("SpawnPositionTeam<t>_<i>", points
1.5 units above the flat ground of a base). The terrain node's height map (an 8-bit grey
PNG) is scaled by the node's "Scale" and smoothed as the engine's terrain smooths it:
each inner vertex becomes the mean of its four neighbours, "SmoothFactor" times, and the
columns run from +x to -x.
"""

import re
import struct
import zipfile
import zlib

SPAWN_KEY = re.compile(
    r'<vector3d name="SpawnPositionTeam(\d+)_(\d+)" value="([^"]+)"')
TERRAIN_NODE = re.compile(r'<node type="terrain">(.*?)</attributes>', re.S)


class MapDataError(ValueError):
    """A map archive that does not hold what a game server needs."""


def _attribute(block, kind, name):
    found = re.search(r'<%s name="%s" value="([^"]*)"' % (kind, name), block)
    if not found:
        raise MapDataError("the terrain has no %s" % name)
    return found.group(1)


def _numbers(text):
    return [float(v) for v in text.split(",")]


def _unfilter(raw, width, channels):
    """The PNG's rows after undoing each row's filter (8 bits a sample)."""
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    while at < len(raw):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                near = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + near) & 0xFF
        rows.append(line)
        previous = line
    return rows


def read_grey_png(data):
    """(width, rows of grey levels) of an 8-bit grey, grey-alpha, RGB or RGBA PNG."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise MapDataError("the height map is no PNG")
    at, header, compressed = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(header[3]) if header else None
    if not channels or header[2] != 8 or header[6] != 0:
        raise MapDataError("the height map is not an 8-bit picture the peer reads")
    width = header[0]
    rows = _unfilter(zlib.decompress(compressed), width, channels)
    return width, [[row[c * channels] for c in range(width)] for row in rows]


class MapData:
    """The spawn points by team and the ground's height of one map archive."""

    def __init__(self, archive_path):
        try:
            with zipfile.ZipFile(archive_path) as archive:
                scenes = [n for n in archive.namelist() if n.endswith(".irr")]
                if len(scenes) != 1:
                    raise MapDataError("the archive holds %d scenes" % len(scenes))
                scene = archive.read(scenes[0]).decode("utf-8")
                terrain = TERRAIN_NODE.search(scene)
                if not terrain:
                    raise MapDataError("the scene has no terrain")
                self.heightmap = archive.read(_attribute(terrain.group(1), "string", "Heightmap"))
        except (OSError, KeyError, zipfile.BadZipFile, UnicodeDecodeError) as error:
            raise MapDataError("cannot read %s: %s" % (archive_path, error))
        self.spawns = {}
        for team, index, value in SPAWN_KEY.findall(scene):
            self.spawns.setdefault(int(team), []).append((int(index), _numbers(value)))
        self.spawns = {team: [p for _, p in sorted(points)] for team, points in self.spawns.items()}
        self.scale = _numbers(_attribute(terrain.group(1), "vector3d", "Scale"))
        self.smooth_passes = int(_attribute(terrain.group(1), "int", "SmoothFactor"))
        self.heights = None   # made at the first question: a second of work

    def ground(self):
        if self.heights is None:
            self.size, grey = read_grey_png(self.heightmap)
            self.heights = [[level * self.scale[1] for level in row] for row in grey]
            self.smooth(self.smooth_passes)
        return self.heights

    def smooth(self, passes):
        h, n = self.heights, self.size
        for _ in range(passes):
            for r in range(1, n - 1):
                for c in range(1, n - 1):
                    h[r][c] = (h[r][c - 1] + h[r][c + 1] + h[r - 1][c] + h[r + 1][c]) * 0.25

    def spawn_points(self, team=0):
        """The team's points; team 0 (deathmatch) may use every team's."""
        if team in self.spawns:
            return self.spawns[team]
        return [p for t in sorted(self.spawns) for p in self.spawns[t]]

    def height_at(self, x, z):
        """The ground's height under (x, z), between the four nearest vertices."""
        h = self.ground()
        n = self.size
        c = min(max((n - 1) - x / self.scale[0], 0.0), n - 1.001)
        r = min(max(z / self.scale[2], 0.0), n - 1.001)
        c0, r0 = int(c), int(r)
        fc, fr = c - c0, r - r0
        top = h[r0][c0] + (h[r0][c0 + 1] - h[r0][c0]) * fc
        bottom = h[r0 + 1][c0] + (h[r0 + 1][c0 + 1] - h[r0 + 1][c0]) * fc
        return top + (bottom - top) * fr


def load(archive_path):
    """The map's data, or None when the archive cannot be read (the peer then places
    tanks where its script says, or at the origin)."""
    try:
        return MapData(archive_path)
    except MapDataError:
        return None
