#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_map_files: small sound map archives and bare scenes, and
the shapes that hang, crash or exhaust the engine's readers when nothing checks them (among
them processing instructions and comments, which the engine's reader ends elsewhere).

    python3 tests/fuzz/make_map_file_seeds.py tests/fuzz/corpus/fuzz_map_files

The output is the same on every run; the files are committed, this script only remakes them.

The seeds named slot_* begin "MAP:" and a slot byte: the fuzz target builds a whole map
around the rest, which becomes the file in one of its slots (0 the rock's B3D mesh, 1 the
texture it names, 2 the height map, 3 the ground texture, 4 the minimap, 5 the vegetation
map). Sound files, and the hostile bodies of the kept regression archives in each slot they
reached the engine's readers through.

The files named regression_* are not made here: each is a map file that once crashed the
engine's readers behind the checks of its day (a scene in UTF-16 of an odd length, a mesh
node that names an XML or Collada mesh, nodes nested 100,000 deep), kept as it was found.
Their archives hold entries whose CRCs match, which mutation alone does not make.
"""

import os
import struct
import sys
import zipfile
import zlib

sys.dont_write_bytecode = True  # nothing written beside the sources
import seed_files  # noqa: E402

SCENE = """<?xml version="1.0"?>
<irr_scene>
<attributes><string name="Name" value="root" /></attributes>
<userData><attributes>
<colorf name="ShadowColor" value="0, 0, 0, 0.5" />
<colorf name="DustColor" value="1e30, inf, 0.5, 1" />
<string name="WeatherType" value="RAIN" />
<vector3d name="SpawnPositionTeam1_1" value="1, 2, 3" />
</attributes></userData>
<node type="empty"><attributes><string name="Name" value="marker" /></attributes></node>
%s</irr_scene>
"""

TERRAIN = """<node type="terrain"><attributes>
<string name="Name" value="terrain" />
<vector3d name="Scale" value="4, 0.25, 4" />
<string name="Heightmap" value="t/heightmap.png" />
</attributes></node>
<node type="mesh"><attributes>
<string name="Name" value="rock" />
<vector3d name="Position" value="8, 2, 8" />
<string name="Mesh" value="media/models/tank_parts_0/tank_turret_collision.b3d" />
</attributes></node>
"""


def local_header(name, flags=0, method=0, crc=0, packed=0, size=0, extra=b""):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0, 0x21, crc, packed,
                       size, len(name), len(extra)) + name + extra


def archive(members):
    """members: (name, data, deflated, sizes_after_data)"""
    body, central = b"", b""
    for name, data, deflated, after in members:
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        packed = packer.compress(data) + packer.flush() if deflated else data
        method, flags = (8 if deflated else 0), (8 if after else 0)
        crc = zlib.crc32(data)
        offset = len(body)
        if after:
            body += local_header(name, flags, method) + packed
            body += struct.pack("<IIII", 0x08074B50, crc, len(packed), len(data))
        else:
            body += local_header(name, flags, method, crc, len(packed), len(data)) + packed
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0, 0x21,
                               crc, len(packed), len(data), len(name), 0, 0, 0, 0, 0, offset)
        central += name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(members), len(members), len(central),
                      len(body), 0)
    return body + central + end


def png_gray(width, height, pixel):
    rows = b"".join(b"\0" + bytes(pixel(x, y) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def utf32(text):
    return b"\xff\xfe\x00\x00" + text.encode("utf-32-le")


def b3d(texture, weights=((0, 1.0),)):
    """A B3D mesh: one texture, one brush, a node with three vertices and a triangle, and a
    bone node weighting them."""
    def chunk(tag, body):
        return tag + struct.pack("<i", len(body)) + body
    texs = chunk(b"TEXS", texture + b"\0" + struct.pack("<ii5f", 1, 2, 0, 0, 1, 1, 0))
    brus = chunk(b"BRUS", struct.pack("<i", 1) + b"b\0" + struct.pack("<5fiii", 1, 1, 1, 1, 0, 1, 0, 0))
    vertices = struct.pack("<iii", 0, 1, 2) + b"".join(
        struct.pack("<5f", x, 0, z, x, z) for x, z in ((0, 0), (1, 0), (0, 1)))
    mesh = chunk(b"MESH", struct.pack("<i", 0) + chunk(b"VRTS", vertices)
                 + chunk(b"TRIS", struct.pack("<4i", 0, 0, 1, 2)))
    header = struct.pack("<10f", 0, 0, 0, 1, 1, 1, 1, 0, 0, 0)
    bone = chunk(b"NODE", b"bone\0" + header + chunk(b"BONE", b"".join(struct.pack("<if", v, w) for v, w in weights)))
    return chunk(b"BB3D", struct.pack("<i", 1) + texs + brus + chunk(b"NODE", b"root\0" + header + mesh + bone))


def slot(index, body):
    return b"MAP:" + bytes([index]) + body


def slot_seeds(folder):
    def kept(name, entry):
        with zipfile.ZipFile(os.path.join(folder, "regression_" + name + ".map")) as z:
            return z.read(entry)
    image = png_gray(16, 16, lambda x, y: (x * 9 + y * 3) % 256)
    tga = kept("b3d-texture-tga-rle-raw", "evil.tga")
    return {
        "slot_0_sound_mesh": slot(0, b3d(b"stone.png")),
        "slot_0_texture_absolute_path": slot(0, b3d(b"/var/tmp/brakmor-outside/outside.tga")),
        "slot_0_texture_through_parent": slot(0, b3d(b"../stone.png")),
        "slot_0_bone_vertex_out_of_range": slot(0, kept("b3d-bone-vertex-out-of-range", "m.b3d")),
        "slot_1_sound_texture": slot(1, image),
        "slot_1_psd_rle": slot(1, kept("b3d-texture-psd-rle", "evil.psd")),
        "slot_1_ppm_short": slot(1, kept("b3d-texture-short-entry", "evil.ppm")),
        "slot_2_sound_height_map": slot(2, png_gray(17, 17, lambda x, y: (x * 7 + y * 5) % 256)),
        "slot_2_tga_huge": slot(2, kept("b3d-texture-tga-huge", "evil.tga")),
        "slot_3_bmp_rle": slot(3, kept("scene-texture-png-holds-bmp", "evil.png")),
        "slot_4_tga_rle": slot(4, kept("minimap-jpg-holds-tga", "minimap.jpg")),
        "slot_5_pcx_rle": slot(5, kept("b3d-texture-pcx-rle", "evil.pcx")),
        "slot_5_tga_rle": slot(5, tga),
    }


def seeds():
    plain = (SCENE % "").encode()
    hill = png_gray(17, 17, lambda x, y: (x * 7 + y * 5) % 256)
    tag = b"<" + b"a" * 3000
    # Well-formed to expat, but the engine's reader ends both at the first '>'.
    instruction = b'<?p a><x b="1"?><irr_scene/>\n'
    comment = b'<!-- a><x b="1"--><irr_scene/>\n'
    sound = archive([(b"m/m.irr", plain, False, False)])
    central = sound.find(b"PK\x01\x02")
    hidden = local_header(b"a", 1, 99, extra=b"\x01\x00")
    with_hidden = bytearray(sound[:central] + hidden + sound[central:])
    struct.pack_into("<I", with_hidden, len(with_hidden) - 6, central + len(hidden))
    return {
        "scene_plain.irr": plain,
        "scene_utf32.irr": utf32(SCENE % ""),
        "scene_comment.irr": (SCENE % "<!-- the marker alone -->\n").encode(),
        "map_stored.map": sound,
        "map_deflated_sizes_after_data.map": archive([(b"m/m.irr", utf32(SCENE % ""), True, True)]),
        "map_terrain.map": archive([(b"t/heightmap.png", hill, False, False),
                                    (b"t/t.irr", (SCENE % TERRAIN).encode(), True, False)]),
        "bad_aes_extra_field.map": local_header(b"a", 1, 99, extra=b"\x01\x00"),
        "bad_deflated_4gib.map": local_header(b"a.irr", 0, 8, 0, 4, 0xFFFFFFFF) + b"abcd",
        "bad_stored_longer_than_file.map": local_header(b"a.irr", 0, 0, 0, 0xFFFFFFF0, 0xFFFFFFF0) + b"abcd",
        "bad_sizes_after_data_no_end.map": local_header(b"a", 8),
        "bad_hidden_local_header.map": bytes(with_hidden),
        "bad_unterminated_tag.map": archive([(b"x/x.irr", tag, False, False)]),
        "bad_unterminated_tag.irr": tag,
        "bad_instruction_holds_tag.irr": instruction,
        "bad_instruction_holds_tag.map": archive([(b"m/scene.irr", instruction, False, False)]),
        "bad_comment_holds_tag.irr": comment,
        "bad_comment_holds_tag.map": archive([(b"m/scene.irr", comment, True, False)]),
    }


if __name__ == "__main__":
    seed_files.write({**seeds(), **slot_seeds(sys.argv[1])})
