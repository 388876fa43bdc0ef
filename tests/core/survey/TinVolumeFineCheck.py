#!/usr/bin/python3
"""An independent check of `kavelto-cli tin-volume`: cut and fill by fine sampling.

    /usr/bin/python3 tests/core/survey/TinVolumeFineCheck.py build/src/cli/kavelto-cli [WORKDIR]

Makes a ground TIN (a regular grid of 3.7 m, off the mesh) and a plan TIN (a grid of 6.1 m
turned by 20 degrees) as LandXML files, a project of 21 x 21 mesh points 10 m apart whose
heights are read off the two surfaces, runs tin-volume on them, and integrates max(G - P, 0)
and max(P - G, 0) over the same 400 cells by the midpoint rule on a 120 x 120 grid per cell,
locating every sample in the two grids by arithmetic of its own (no code of the program).
Passes when cut and fill agree within 0.05 %. Needs numpy (Debian's python3-numpy).
"""

import json
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

SPAN = 10.0
SIDE = 21  # points; 20 x 20 cells


def ground_height(x, y):
    return (40 + 3 * np.sin(x / 23.0) * np.cos(y / 31.0) + 0.02 * x
            + 1.5 * np.exp(-((x - 120) ** 2 + (y - 60) ** 2) / 900.0))


def plan_height(x, y):
    # Two platforms and a slope between them.
    return np.where(x < 80, 41.0, np.where(x > 130, 39.5, 41.0 - 1.5 * (x - 80) / 50)) + 0.01 * y


class GridTin:
    """A TIN on a grid turned by `angle` about (x0, y0): squares of `step`, each split along
    the diagonal from its lower-left to its upper-right corner."""

    def __init__(self, x0, y0, step, n, angle, height):
        self.x0, self.y0, self.step, self.n = x0, y0, step, n
        self.c, self.s = math.cos(angle), math.sin(angle)
        i, j = np.meshgrid(np.arange(n + 1), np.arange(n + 1), indexing="xy")
        self.px = x0 + (i * step) * self.c - (j * step) * self.s
        self.py = y0 + (i * step) * self.s + (j * step) * self.c
        self.z = height(self.px, self.py)

    def at(self, x, y):
        dx, dy = x - self.x0, y - self.y0
        u = (dx * self.c + dy * self.s) / self.step
        v = (-dx * self.s + dy * self.c) / self.step
        i = np.floor(u).astype(int)
        j = np.floor(v).astype(int)
        if (i < 0).any() or (j < 0).any() or (i >= self.n).any() or (j >= self.n).any():
            raise SystemExit("sample outside the surface")
        fu, fv = u - i, v - j
        z00 = self.z[j, i]
        z10 = self.z[j, i + 1]
        z01 = self.z[j + 1, i]
        z11 = self.z[j + 1, i + 1]
        lower = z00 + fu * (z10 - z00) + fv * (z11 - z10)
        upper = z00 + fv * (z01 - z00) + fu * (z11 - z01)
        return np.where(fu >= fv, lower, upper)

    def landxml(self, path, name):
        n = self.n
        with open(path, "w", encoding="utf-8") as f:
            f.write('<?xml version="1.0" encoding="UTF-8"?>\n')
            f.write('<LandXML xmlns="http://www.landxml.org/schema/LandXML-1.2" version="1.2">\n')
            f.write('<Surfaces><Surface name="%s"><Definition surfType="TIN"><Pnts>\n' % name)
            for j in range(n + 1):
                for i in range(n + 1):
                    k = j * (n + 1) + i + 1
                    # LandXML writes northing, easting, elevation.
                    f.write('<P id="%d">%.6f %.6f %.6f</P>\n' % (k, self.py[j, i], self.px[j, i], self.z[j, i]))
            f.write("</Pnts><Faces>\n")
            for j in range(n):
                for i in range(n):
                    a = j * (n + 1) + i + 1
                    b, c, d = a + 1, a + n + 2, a + n + 1
                    f.write("<F>%d %d %d</F>\n<F>%d %d %d</F>\n" % (a, b, c, a, c, d))
            f.write("</Faces></Definition></Surface></Surfaces></LandXML>\n")


def main():
    if len(sys.argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    cli = sys.argv[1]
    work = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="tin-volume-check-")
    os.makedirs(work, exist_ok=True)

    ground = GridTin(-13.3, -9.1, 3.7, 64, 0.0, ground_height)
    plan = GridTin(10.0, -100.0, 6.1, 52, math.radians(20), plan_height)
    ground.landxml(os.path.join(work, "ground.xml"), "Ground")
    plan.landxml(os.path.join(work, "plan.xml"), "Plan")

    # The mesh points carry the surfaces' heights at the points, as a survey import gives them.
    xs = np.arange(SIDE) * SPAN
    gx, gy = np.meshgrid(xs, xs, indexing="xy")
    gh, fh = ground.at(gx, gy), plan.at(gx, gy)
    csv = os.path.join(work, "points.csv")
    with open(csv, "w", encoding="utf-8", newline="\r\n") as f:
        f.write("# X, Y, 計画高, 地盤高\n")
        for j in range(SIDE):
            for i in range(SIDE):
                f.write("%d,%d,%.4f,%.4f\n" % (i, j, fh[j, i], gh[j, i]))
    msh = os.path.join(work, "site.msh")
    subprocess.run([cli, "import-csv", "--new", csv, "-o", msh, "--mesh-span", "10", "--layers", "1",
                    "--calc-method", "1", "--orientation", "0", "--axes", "0"], check=True)
    out = os.path.join(work, "tin.json")
    subprocess.run([cli, "tin-volume", msh, "--ground", os.path.join(work, "ground.xml"), "--plan",
                    os.path.join(work, "plan.xml"), "--json", out, "--csv", os.path.join(work, "cells.csv")],
                   check=True)
    with open(out, encoding="utf-8") as f:
        result = json.load(f)

    n = 120
    h = SPAN / n
    offs = (np.arange(n) + 0.5) * h
    cut = fill = 0.0
    for cy in range(SIDE - 1):
        for cx in range(SIDE - 1):
            sx, sy = np.meshgrid(cx * SPAN + offs, cy * SPAN + offs, indexing="xy")
            d = ground.at(sx, sy) - plan.at(sx, sy)
            cut += np.clip(d, 0, None).sum() * h * h
            fill += np.clip(-d, 0, None).sum() * h * h

    ok = result["cells"] == (SIDE - 1) ** 2
    print("cells      %d (expected %d)" % (result["cells"], (SIDE - 1) ** 2))
    for key, fine in (("cut", cut), ("fill", fill)):
        rel = abs(result[key] - fine) / fine
        ok = ok and rel <= 0.0005
        print("%-4s  tin-volume %14.4f  fine %14.4f  difference %.5f %%" % (key, result[key], fine, rel * 100))
    print("mesh method: cut %d, fill %d" % (result["mesh_cut"], result["mesh_fill"]))
    print("PASS" if ok else "FAIL")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
