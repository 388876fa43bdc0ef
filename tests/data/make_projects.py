#!/usr/bin/env python3
"""Builds the .msh fixtures under tests/data/projects/ field by field.

The fixtures are made here, apart from the program's own writer, so that a
mistake shared by our writer and our reader cannot hide: the tests load these
files and check every value against the tables below.

Regenerate (and commit the output together with this script):
    python3 tests/data/make_projects.py
The output is deterministic; running it twice gives the same bytes.
"""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "projects")
CORPUS = os.path.join(HERE, "fuzz-corpus")

MAGIC = b"QuormVirer.........."


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def f64(v):
    return struct.pack("<d", v)


def bits(flags):
    v = 0
    for i, f in enumerate(flags):
        if f:
            v |= 1 << i
    return u32(v)


def sjis(text):
    return text.encode("cp932")


def name_field(raw, length=None):
    """64 bytes: length byte, text, zeros. `raw` is bytes or str."""
    if isinstance(raw, str):
        raw = sjis(raw)
    raw = raw[:63]
    n = len(raw) if length is None else length
    return bytes([n]) + raw + b"\0" * (63 - len(raw))


def title_field(text):
    raw = sjis(text)
    return raw + b"\0" * (256 - len(raw))


def bmp(width, height, pixels):
    """A bottom-up 24-bit BMP; pixels is a list of rows (bottom first) of (b, g, r)."""
    row = 3 * width
    pad = (4 - row % 4) % 4
    data = b""
    for r in pixels:
        data += b"".join(bytes(p) for p in r) + b"\0" * pad
    size = 54 + len(data)
    return (b"BM" + u32(size) + u32(0) + u32(54) + u32(40) + i32(width) + i32(height)
            + struct.pack("<HH", 1, 24) + u32(0) + u32(len(data)) + u32(2835) + u32(2835)
            + u32(0) + u32(0) + data)


# --- sections ---------------------------------------------------------------------------

def header(version, data_version, title, calc, rnd, solid, rate, layer, span, magic=MAGIC):
    out = magic + i32(version)
    if version >= 4:
        out += b"\x01"
    out += i32(data_version) + title_field(title)
    out += i32(calc) + i32(rnd) + i32(solid) + i32(rate) + i32(layer) + f64(span)
    return out


def settings2(grid_direct, arrow, block_size, block_point, etc, check, ras, ras_pos, solid_flags):
    out = i32(grid_direct) + i32(arrow)
    out += i32(block_size[0]) + i32(block_size[1]) + i32(block_point[0]) + i32(block_point[1])
    out += b"".join(f64(v) for v in etc)
    out += bits(check)
    out += b"".join(f64(v) for v in ras)
    out += i32(ras_pos[0]) + i32(ras_pos[1])
    out += bits(solid_flags)
    return out


def soil_table(entries):
    return b"".join(name_field(n) + f64(rate) + f64(std) for n, rate, std in entries)


def mesh_points(points, count=None):
    out = i32(len(points) if count is None else count)
    for x, y, gh, fh, csink, bsink, layer in points:
        out += i32(x) + i32(y) + f64(gh) + f64(fh) + f64(csink) + f64(bsink)
        out += b"".join(f64(v) for v in layer)
    return out


def polyline(points):
    return i32(len(points)) + b"".join(f64(x) + f64(y) for x, y in points)


def section5(areas, edits, lists, view_int, view_color, view_bool):
    out = i32(len(areas))
    for reserved, pts in areas:
        out += i32(reserved) + polyline(pts)
    out += i32(len(edits)) + b"".join(i32(n) + i32(b) + i32(c) for n, b, c in edits)
    for items in lists:
        out += i32(len(items)) + b"".join(i32(n) + i32(e) for n, e in items)
    out += b"".join(i32(v) for v in view_int)
    out += b"".join(u32(v) for v in view_color)
    out += bits(view_bool)
    return out


def phases(flags):
    return bytes(flags)


def volumes(bv0, cv0, bv1, cv1):
    return i32(bv0) + b"".join(i32(v) for v in cv0) + i32(bv1) + b"".join(i32(v) for v in cv1)


def carry_list(items):
    out = i32(len(items))
    for bno, cno, vol, lng, b, c, line in items:
        out += i32(bno) + i32(cno) + b"".join(i32(v) for v in vol)
        out += f64(lng) + f64(b[0]) + f64(b[1]) + f64(c[0]) + f64(c[1]) + polyline(line)
    return out


def section7(area, meshes, totals, blocks, banks, cuts, routes, hauls, groups, image):
    out = b"".join(i32(v) for v in area)
    out += i32(len(meshes))
    for num, x, y, hv, bv0, cv0, bv1, cv1, cent in meshes:
        out += i32(num) + i32(x) + i32(y) + i32(hv) + volumes(bv0, cv0, bv1, cv1)
        out += b"".join(f64(v) for v in cent)
    hv, bv0, cv0, bv1, cv1 = totals
    out += i32(hv) + volumes(bv0, cv0, bv1, cv1)
    out += i32(len(blocks))
    for num, x, y, bv, cv, cent, meshs in blocks:
        out += i32(num) + i32(x) + i32(y) + i32(bv) + b"".join(i32(v) for v in cv)
        out += b"".join(f64(v) for v in cent)
        if isinstance(meshs, int):  # a raw "count minus one" with nothing after it
            out += i32(meshs)
        else:
            out += i32(len(meshs) - 1) + b"".join(i32(m) for m in meshs)
    out += i32(len(banks)) + b"".join(i32(n) + i32(bv) + f64(x) + f64(y) for n, bv, x, y in banks)
    out += i32(len(cuts))
    for n, cv, x, y in cuts:
        out += i32(n) + b"".join(i32(v) for v in cv) + f64(x) + f64(y)
    out += carry_list(routes) + carry_list(hauls)
    out += i32(len(groups)) + b"".join(f64(l) + u32(c) + name_field(n) for l, c, n in groups)
    out += i32(len(image)) + image
    return out


# --- the projects -----------------------------------------------------------------------

DEFAULT_SOILS = [("盛土", 1.0, 0.0), ("普通土", 0.9, 0.0), ("軟岩Ⅰ", 1.05, 0.0), ("軟岩Ⅱ", 1.15, 0.0),
                 ("中硬岩", 1.25, 0.0), ("硬岩", 1.3, 0.0), ("", 0.0, 0.0)]

# v4-full.msh: everything a project can hold. The tests check these values.
V4_SOILS = [("盛土", 1.0, 0.3), ("砂質土", 0.9, 1.0), ("軟岩Ⅰ", 1.05, 2.0), ("軟岩Ⅱ", 1.15, 3.0),
            ("中硬岩", 1.25, 4.0), ("硬岩", 1.3, 0.0), ("", 1.5, 0.05)]
V4_POINTS = [(x, y, 10.0 + x + 0.5 * y, 11.0, 0.1, 0.2, (0.3, 1.0, 2.0, 3.0, 4.0))
             for y in range(3) for x in range(3)]
V4_AREAS = [(0, [(5.0, 5.0), (15.0, 5.0), (15.0, 15.0), (5.0, 15.0)]),
            (7, [(-10.0, 0.0), (-5.0, 2.5), (-7.5, 8.0)])]
V4_EDITS = [(1, 100, -50), (4, 0, 25)]
V4_LISTS = [
    [(2, 1), (1, 0), (20, 1), (10, 1), (11, 1), (12, 1), (13, 1), (21, 0), (22, 1)],
    [(51, 1), (50, 1), (52, 1), (60, 0), (61, 1), (62, 1), (63, 1), (64, 1)],
    [(50, 1), (51, 1), (60, 1), (61, 1), (62, 1), (63, 1), (64, 0)],
]
V4_VIEW_INT = [12, 15, 1, 15, 10, 15, 2, 3, 30, 15, 30, 10, 15, 1, 0, 20, 18] + [0] * 14 + [99]
V4_VIEW_COLOR = [0x0000FF, 0x00FF00, 0xFF0000, 0x123456, 0x808080, 0x400040] + [0] * 25 + [0xABCDEF]
V4_VIEW_BOOL = [True, False, True, False, False, True] + [False] * 25 + [True]
V4_PHASES = [1, 1, 1, 1, 1, 1, 1, 0, 1, 0]
V4_IMAGE = bmp(3, 2, [[(0, 0, 255), (0, 255, 0), (255, 0, 0)], [(255, 255, 255), (0, 0, 0), (128, 128, 128)]])


def v4_full(**override):
    p = dict(version=4, data_version=5, title="造成工事　第２工区", layer=3, points=V4_POINTS,
             point_count=None, magic=MAGIC, block_meshs=[17, 26])
    p.update(override)
    out = header(p["version"], p["data_version"], p["title"], calc=1, rnd=0, solid=0, rate=0,
                 layer=p["layer"], span=10.0, magic=p["magic"])
    out += settings2(1, 1, (2, 2), (0, 0), [15.0, 25.0] + [0.0] * 7 + [7.5],
                     [True, False, True] + [False] * 6 + [True],
                     [30.0, 2.5] + [0.0] * 7 + [1.25], (12, -7), [True, False, True])
    out += soil_table(V4_SOILS)
    out += mesh_points(p["points"], p["point_count"])
    out += section5(V4_AREAS, V4_EDITS, V4_LISTS, V4_VIEW_INT, V4_VIEW_COLOR, V4_VIEW_BOOL)
    out += phases(V4_PHASES)
    out += section7(
        area=(-2, -2, 4, 4),
        meshes=[(17, 0, 0, 8, 0, (120, 70, 50, 0, 0, 0), 0, (109, 63, 46, 0, 0, 0), (2.5, 2.5, 0.0, 0.0)),
                (26, 1, 1, 9, 45, (0,) * 6, 45, (0,) * 6, (0.0, 0.0, 12.5, 12.5))],
        totals=(17, 45, (120, 70, 50, 0, 0, 0), 45, (109, 63, 46, 0, 0, 0)),
        blocks=[(1, 0, 0, 45, (109, 63, 46, 0, 0, 0), (2.5, 2.5, 12.5, 12.5), p["block_meshs"]),
                (2, 1, 0, 0, (0,) * 6, (0.0, 0.0, 0.0, 0.0), [])],
        banks=[(1, 45, 12.5, 12.5)],
        cuts=[(1, (109, 63, 46, 0, 0, 0), 2.5, 2.5)],
        routes=[(1, 1, (0,) * 6, 14.142135623730951, (12.5, 12.5), (2.5, 2.5), [(2.5, 2.5), (12.5, 12.5)])],
        hauls=[(1, 1, (45, 26, 19, 0, 0, 0), 14.142135623730951, (12.5, 12.5), (2.5, 2.5),
                [(2.5, 2.5), (7.5, 2.5), (12.5, 12.5)]),
               (-1, 1, (64, 37, 27, 0, 0, 0), 30.0, (15.0, 25.0), (2.5, 2.5), [])],
        groups=[(100.0, 0x0000FF, "近距離"), (1000.0, 0x00FF00, "中距離"), (9999.0, 0xFF0000, "遠距離")],
        image=V4_IMAGE)
    return out


# v3.msh: no byte after the file version; an image that is no BMP; a name for
# soil entry 6, which no project keeps; default names, five layers, no flags.
V3_IMAGE = b"GIF89a not a bitmap"


def v3():
    out = header(3, 5, "v3", calc=0, rnd=1, solid=1, rate=0, layer=5, span=20.0)
    out += settings2(3, 0, (3, 3), (1, 2), [1e99, 1e99] + [0.0] * 8, [True, True] + [False] * 8,
                     [0.0, 1.0] + [0.0] * 8, (0, 0), [False, False, False])
    out += soil_table(DEFAULT_SOILS[:6] + [("予備", 2.0, 0.5)])
    out += mesh_points([(4, 5, 100.0, 99.0, 0.0, 0.0, (0.0, 99.5, 99.0, 98.0, 97.0))])
    out += section5([], [],
                    [[(1, 1), (20, 1), (2, 1), (10, 1), (11, 1), (12, 1), (13, 1), (21, 1), (22, 1)],
                     [(50, 1), (51, 1), (60, 1), (61, 1), (62, 1), (63, 1), (64, 1), (52, 1)],
                     [(50, 1), (51, 1), (60, 1), (61, 1), (62, 1), (63, 1), (64, 1)]],
                    [10, 15, 0, 15, 10, 15, 1, 0, 30, 15, 30, 10, 15, 1, 0] + [0] * 17, [0] * 32,
                    [True, True, True] + [False] * 29)
    # Phase 2 is set without phase 3: a file of this version keeps its phases as they are.
    out += phases([1, 1, 1, 0, 0, 0, 0, 0, 0, 0])
    out += section7(area=(0, 0, 6, 6), meshes=[], totals=(0, 0, (0,) * 6, 0, (0,) * 6),
                    blocks=[(7, 2, 2, 0, (0,) * 6, (0.0,) * 4, [])], banks=[], cuts=[], routes=[], hauls=[],
                    groups=[(60.0, 0, "ブルドーザ")], image=V3_IMAGE)
    return out


# v2.msh: data version 4 (six soil entries), display lists with an unknown item
# and more entries than the list holds, phase 2 set so the volumes are computed
# again on loading.
def v2():
    out = header(2, 4, "v2", calc=0, rnd=0, solid=0, rate=0, layer=2, span=10.0)
    out += settings2(0, 1, (2, 2), (0, 0), [20.0, 10.0] + [0.0] * 8, [False, True] + [False] * 8,
                     [45.0, 0.5] + [0.0] * 8, (3, 4), [False, True, False])
    out += soil_table([("盛土", 1.0, 0.0), ("粘性土", 0.85, 1.5), ("軟岩Ⅰ", 1.05, 0.0),
                       ("軟岩Ⅱ", 1.15, 0.0), ("中硬岩", 1.25, 0.0), ("硬岩", 1.3, 0.0)])
    out += mesh_points([(0, 0, 12.0, 10.0, 0.0, 0.0, (0.0, 1.5, 0.0, 0.0, 0.0)),
                        (1, 0, 12.0, 10.0, 0.0, 0.0, (0.0, 1.5, 0.0, 0.0, 0.0)),
                        (0, 1, 9.0, 10.0, 0.0, 0.0, (0.0, 1.5, 0.0, 0.0, 0.0))])
    out += section5([(0, [(0.0, 0.0), (5.0, 0.0), (5.0, 5.0)])], [(3, 10, 20)],
                    [[(22, 1), (99, 0), (2, 0)],
                     [],
                     [(64, 0)] + [(n, 1) for n in (50, 51, 60, 61, 62, 63)] + [(50, 0), (51, 0)]],
                    [5] * 32, [0x010203] * 32, [False] * 32)
    # Phase 3 is stored clear and phases 4-6 set: both are rebuilt by the
    # calculation, not taken from the file.
    out += phases([1, 1, 1, 0, 1, 1, 1, 0, 0, 0])
    return out


# Two points 5000 meshes apart with phase 2 set: computing this "site" again
# would need an index over 25 million meshes for two points.
def spread_points():
    out = header(2, 5, "spread", calc=0, rnd=0, solid=0, rate=0, layer=5, span=10.0)
    out += settings2(3, 0, (3, 3), (0, 0), [1e99, 1e99] + [0.0] * 8, [True, True] + [False] * 8,
                     [0.0, 1.0] + [0.0] * 8, (0, 0), [False, False, False])
    out += soil_table(DEFAULT_SOILS)
    out += mesh_points([(0, 0, 12.0, 10.0, 0.0, 0.0, (0.0,) * 5),
                        (5000, 5000, 12.0, 10.0, 0.0, 0.0, (0.0,) * 5)])
    out += section5([], [], [[], [], []], [0] * 32, [0] * 32, [False] * 32)
    out += phases([1, 1, 1, 0, 0, 0, 0, 0, 0, 0])
    return out


# A block size of -3 in an old file with phase 2 set: the volumes are
# computed while loading, and the mesh area once snapped past the points.
def negative_block_size():
    out = header(2, 5, "negative block", calc=0, rnd=0, solid=0, rate=0, layer=1, span=10.0)
    out += settings2(3, 0, (-3, -3), (0, 0), [1e99, 1e99] + [0.0] * 8, [True, True] + [False] * 8,
                     [0.0, 1.0] + [0.0] * 8, (0, 0), [False, False, False])
    out += soil_table(DEFAULT_SOILS)
    out += mesh_points([(0, 0, 10.0, 9.0, 0.0, 0.0, (0.0,) * 5),
                        (3, 0, 10.0, 8.0, 0.0, 0.0, (0.0,) * 5),
                        (4, 5, 10.0, 11.0, 0.0, 0.0, (0.0,) * 5)])
    out += section5([], [], [[], [], []], [0] * 32, [0] * 32, [False] * 32)
    out += phases([1, 1, 1, 0, 0, 0, 0, 0, 0, 0])
    return out


# v1.msh: three flag bytes in place of the settings block, data version 3
# (five soil entries), phase 2 clear.
def v1(phase2=False):
    out = header(1, 3, "v1", calc=2, rnd=2, solid=0, rate=1, layer=4, span=5.0)
    out += bytes([1, 0, 1])
    out += soil_table([("盛土", 1.1, 0.2), ("普通土", 0.9, 0.5), ("軟岩Ⅰ", 1.05, 0.6),
                       ("軟岩Ⅱ", 1.15, 0.7), ("礫混じり土", 1.2, 0.8)])
    out += mesh_points([(0, 0, 3.0, 4.0, 0.0, 0.1, (0.2, 0.5, 0.6, 0.7, 0.0)),
                        (1, 0, 3.5, 4.0, 0.0, 0.1, (0.2, 0.5, 0.6, 0.7, 0.0))])
    out += phases([1, 1, 1 if phase2 else 0, 1, 1, 0, 0, 0, 0, 0])
    return out


def negative_counts():
    """Every list count negative: each reads as an empty list."""
    out = header(4, 5, "negative", calc=0, rnd=0, solid=0, rate=0, layer=5, span=20.0)
    out += settings2(3, 0, (3, 3), (0, 0), [1e99, 1e99] + [0.0] * 8, [True, True] + [False] * 8,
                     [0.0, 1.0] + [0.0] * 8, (0, 0), [False, False, False])
    out += soil_table(DEFAULT_SOILS)
    out += i32(-1)                                    # mesh points
    out += i32(-2) + i32(-3)                          # areas, block corrections
    out += i32(-1) + i32(-1) + i32(-1)                # display lists
    out += b"".join(i32(v) for v in [10, 15, 0, 15, 10, 15, 1, 0, 30, 15, 30, 10, 15, 1, 0] + [0] * 17)
    out += u32(0) * 32 + bits([True, True, True])
    out += phases([0] * 10)
    out += i32(0) * 4 + i32(-1)                       # area, meshes
    out += i32(0) * 15                                # totals
    out += i32(1) + i32(1) + i32(0) * 9 + f64(0) * 4 + i32(-5)  # one block, meshes "minus five"
    out += i32(-1) * 4                                # banks, cuts, routes, hauls
    out += i32(-1)                                    # distance classes
    out += i32(-1)                                    # image
    return out


# new-document.msh: what saving a new, untouched project must give, byte for
# byte: default settings, soil table, display lists and distance classes, and
# the white 1x1 picture that stands for "no background image".
def new_document():
    out = header(4, 5, "", calc=0, rnd=0, solid=0, rate=0, layer=5, span=20.0)
    out += settings2(3, 0, (3, 3), (0, 0), [1e99, 1e99] + [0.0] * 8, [True, True] + [False] * 8,
                     [0.0, 1.0] + [0.0] * 8, (0, 0), [False, False, False])
    out += soil_table(DEFAULT_SOILS)
    out += mesh_points([])
    out += section5([], [],
                    [[(n, 1) for n in (1, 20, 2, 10, 11, 12, 13, 21, 22)],
                     [(n, 1) for n in (50, 51, 60, 61, 62, 63, 64, 52)],
                     [(n, 1) for n in (50, 51, 60, 61, 62, 63, 64)]],
                    [10, 15, 0, 15, 10, 15, 1, 0, 30, 15, 30, 10, 15, 1, 0] + [0] * 17, [0] * 32,
                    [True, True, True] + [False] * 29)
    out += phases([0] * 10)
    blank = (b"BM" + u32(58) + u32(0) + u32(54) + u32(40) + i32(1) + i32(1) + struct.pack("<HH", 1, 24)
             + u32(0) + u32(4) + u32(0) * 4 + b"\xff\xff\xff\x00")
    out += section7(area=(0, 0, 0, 0), meshes=[], totals=(0, 0, (0,) * 6, 0, (0,) * 6), blocks=[], banks=[],
                    cuts=[], routes=[], hauls=[],
                    groups=[(60.0, 0, "ブルドーザ"), (250.0, 0, "スクレープドーザ"), (1200.0, 0, "自走式スクレーパ"),
                            (9999.0, 0, "ダンプトラック")],
                    image=blank)
    return out


def refusals():
    full = v4_full()
    points_at = 513 + 560 + 4
    return {
        "refuse-magic.msh": v4_full(magic=b"QuormVirer_........."),
        "refuse-version5.msh": v4_full(version=5),
        "refuse-data6.msh": v4_full(data_version=6),
        "refuse-layer6.msh": v4_full(layer=6),
        # Ends halfway through the third mesh point.
        "refuse-truncated.msh": full[:points_at + 2 * 80 + 40],
        # Claims two billion mesh points in a file of a few hundred bytes.
        "refuse-huge-count.msh": full[:points_at - 4] + i32(0x7FFFFFFF) + full[points_at:points_at + 800],
        # A block claiming 2^31 meshes: "count minus one" at its largest.
        "refuse-block-meshes.msh": v4_full(block_meshs=0x7FFFFFFF),
        "refuse-spread-points.msh": spread_points(),
        # Too short to hold even the magic.
        "refuse-short.msh": MAGIC[:11],
    }


def main():
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(CORPUS, exist_ok=True)
    files = {
        "v4-full.msh": v4_full(),
        "v3.msh": v3(),
        "v2.msh": v2(),
        "v1.msh": v1(),
        "v1-phase2.msh": v1(phase2=True),
        "negative-counts.msh": negative_counts(),
        "new-document.msh": new_document(),
        "negative-block-size.msh": negative_block_size(),
    }
    files.update(refusals())
    for name, data in sorted(files.items()):
        for folder in (OUT, CORPUS):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)
    print(f"wrote {len(files)} projects to {OUT} and the fuzz corpus")


if __name__ == "__main__":
    main()
