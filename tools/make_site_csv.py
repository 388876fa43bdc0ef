#!/usr/bin/env python3
"""Writes the mesh points of a large made-up site as CSV, for looking at and timing Kavelto
on sites of the size of an airport or an industrial estate.

    tools/make_site_csv.py SIDE OUT.csv
    kavelto-cli import-csv --new OUT.csv -o site.msh --mesh-span 5 --layers 1

SIDE × SIDE points (X and Y from 0), columns X, Y, planned height, ground height. The ground is
rolling country (two long swells, a valley across the site and small bumps); the planned
surface is a set of level platforms stepping down across the site, so that the hills are cut
and the valley is filled. The heights are the same on every run.
"""

import math
import sys


def ground(x, y, side):
    u = x / side
    v = y / side
    h = 40.0
    h += 6.0 * math.sin(2.3 * math.pi * u + 0.4) * math.cos(1.7 * math.pi * v)
    h += 3.0 * math.sin(5.1 * math.pi * (u + 0.6 * v))
    # A valley running across the site.
    d = (v - 0.35 - 0.25 * u) / 0.08
    h -= 7.0 * math.exp(-d * d)
    h += 0.4 * math.sin(37.0 * u) * math.sin(29.0 * v)
    return h


def planned(x, y, side):
    # Four platforms, 1.5 m apart, stepping down to the east, the south one a little lower.
    u = x / side
    v = y / side
    step = min(int(u * 4), 3)
    level = 43.0 - 1.5 * step
    if v > 0.7:
        level -= 1.0
    return level


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    side = int(sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8", newline="\r\n") as out:
        out.write("# X, Y, 計画高, 地盤高\n")
        for y in range(side):
            rows = []
            for x in range(side):
                rows.append("%d,%d,%.3f,%.3f" % (x, y, planned(x, y, side), ground(x, y, side)))
            out.write("\n".join(rows))
            out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
