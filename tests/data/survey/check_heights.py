#!/usr/bin/python3
# An independent check of imported heights: reads the project's mesh points from
# `kavelto-cli info PROJECT --json`, places them on the site with the georeference given here,
# and samples the survey files itself: a LandXML TIN by its own barycentric search, a raster
# through GDAL's Python binding with its own bilinear interpolation between pixel centres.
#   check_heights.py INFO.json E0 N0 SPAN ANGLE ORIENTATION [--ground SRC] [--plan SRC]
# SRC is a LandXML file (PATH#NAME for a surface) or a raster. Exit 1 when a height differs
# from the independent one by more than 1 mm, or a point has no independent height.
import json, math, sys
import xml.etree.ElementTree as ET
from osgeo import gdal

AXES = {0: ((1, 0), (0, 1)), 1: ((0, 1), (1, 0)), 2: ((-1, 0), (0, 1)), 3: ((0, 1), (-1, 0)),
        4: ((-1, 0), (0, -1)), 5: ((0, -1), (-1, 0)), 6: ((1, 0), (0, -1)), 7: ((0, -1), (1, 0))}

def site(x, y, e0, n0, span, angle, orient):
    ax, ay = AXES[orient]
    le = span * (x * ax[0] + y * ay[0])
    ln = span * (x * ax[1] + y * ay[1])
    a = math.radians(angle)
    return e0 + math.cos(a) * le - math.sin(a) * ln, n0 + math.sin(a) * le + math.cos(a) * ln

def landxml_sampler(src):
    path, _, name = src.partition("#")
    root = ET.parse(path).getroot()
    strip = lambda t: t.split("}")[-1]
    surf = None
    for s in root.iter():
        if strip(s.tag) == "Surface" and (not name or s.get("name") == name):
            surf = s
            break
    pts, faces = {}, []
    for el in surf.iter():
        if strip(el.tag) == "P":
            n, e, z = map(float, el.text.split())
            pts[el.get("id")] = (e, n, z)
        elif strip(el.tag) == "F" and el.get("i") != "1":
            faces.append([pts_id for pts_id in el.text.split()])
    tris = [[pts[i] for i in f] for f in faces]
    def sample(e, n):
        for (x1, y1, z1), (x2, y2, z2), (x3, y3, z3) in tris:
            d = (y2 - y3) * (x1 - x3) + (x3 - x2) * (y1 - y3)
            if d == 0:
                continue
            l1 = ((y2 - y3) * (e - x3) + (x3 - x2) * (n - y3)) / d
            l2 = ((y3 - y1) * (e - x3) + (x1 - x3) * (n - y3)) / d
            l3 = 1 - l1 - l2
            if min(l1, l2, l3) >= -1e-9:
                return l1 * z1 + l2 * z2 + l3 * z3
        return None
    return sample

def raster_sampler(path):
    ds = gdal.Open(path)
    gt = ds.GetGeoTransform()
    band = ds.GetRasterBand(1)
    nodata = band.GetNoDataValue()
    a = band.ReadAsArray().astype(float)
    h, w = a.shape
    def sample(e, n):
        # axis-aligned transforms only, as the fixtures are
        u = (e - gt[0]) / gt[1] - 0.5
        v = (n - gt[3]) / gt[5] - 0.5
        if not (-1e-7 <= u <= w - 1 + 1e-7 and -1e-7 <= v <= h - 1 + 1e-7):
            return None
        i, j = min(int(math.floor(u)), w - 2), min(int(math.floor(v)), h - 2)
        i, j = max(i, 0), max(j, 0)
        fx, fy = u - i, v - j
        q = [a[j, i], a[j, i + 1], a[j + 1, i], a[j + 1, i + 1]]
        if nodata is not None and any(abs(t - nodata) < 1e-3 for t in q):
            return None
        return (1 - fy) * ((1 - fx) * q[0] + fx * q[1]) + fy * ((1 - fx) * q[2] + fx * q[3])
    return sample

def main():
    args = sys.argv[1:]
    info = json.load(open(args[0]))
    e0, n0, span, angle, orient = float(args[1]), float(args[2]), float(args[3]), float(args[4]), int(args[5])
    checks = []
    rest = args[6:]
    for k in range(0, len(rest), 2):
        field = {"--ground": "GH", "--plan": "FH"}[rest[k]]
        src = rest[k + 1]
        s = raster_sampler(src) if src.lower().endswith((".tif", ".tiff", ".asc")) else landxml_sampler(src)
        checks.append((field, s))
    worst, bad, count = 0.0, 0, 0
    for p in info["GridList"]:
        e, n = site(p["X"], p["Y"], e0, n0, span, angle, orient)
        for field, s in checks:
            z = s(e, n)
            count += 1
            if z is None:
                bad += 1
                print("no independent height at", p["X"], p["Y"], field)
                continue
            d = abs(z - p[field])
            worst = max(worst, d)
            if d > 0.001 + 1e-9:
                bad += 1
                print("differs at", p["X"], p["Y"], field, p[field], z)
    print(f"{len(info['GridList'])} points, {count} heights checked, largest difference {worst * 1000:.4f} mm, {bad} bad")
    sys.exit(1 if bad or not count else 0)

main()
