#!/usr/bin/python3
"""The haul plan of a site computed the plain way, for comparison with kavelto-cli haul.

    /usr/bin/python3 bench/haul_lp_reference.py SITE.txt

SITE.txt (written by bench_haul): "cuts fills areas", the supplies, the demands, the cut
centroids (x y each), the fill centroids, then each impassable area as its corner count and its
corners. The routes are the shortest paths round the areas over a visibility graph of their
corners (Dijkstra from every cut), the plan is the least-work linear program solved by SciPy
(HiGHS). Prints one line: "route_seconds lp_seconds work" — processor seconds of the two steps
(not of starting Python or reading the file) and the least work in m³·m. Cut and fill need not
balance: as much is shipped as the smaller side holds. Needs Debian's python3-scipy
(scripts/packages-bench.txt).
"""

import heapq
import math
import sys
import time

import numpy as np
from scipy.optimize import linprog
from scipy.sparse import coo_matrix


def read_site(path):
    with open(path, encoding="ascii") as f:
        values = iter(f.read().split())
    n_cut, n_fill, n_area = int(next(values)), int(next(values)), int(next(values))
    supply = [float(next(values)) for _ in range(n_cut)]
    demand = [float(next(values)) for _ in range(n_fill)]
    cuts = [(float(next(values)), float(next(values))) for _ in range(n_cut)]
    fills = [(float(next(values)), float(next(values))) for _ in range(n_fill)]
    areas = []
    for _ in range(n_area):
        n = int(next(values))
        areas.append([(float(next(values)), float(next(values))) for _ in range(n)])
    return supply, demand, cuts, fills, areas


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def proper_cross(p, q, a, b):
    d1, d2 = cross(p, q, a), cross(p, q, b)
    d3, d4 = cross(a, b, p), cross(a, b, q)
    return ((d1 > 0 and d2 < 0) or (d1 < 0 and d2 > 0)) and ((d3 > 0 and d4 < 0) or (d3 < 0 and d4 > 0))


def inside(poly, x, y):
    result = False
    n = len(poly)
    for k in range(n):
        (x1, y1), (x2, y2) = poly[k], poly[(k + 1) % n]
        if (y1 > y) != (y2 > y) and x < x1 + (x2 - x1) * (y - y1) / (y2 - y1):
            result = not result
    return result


def visible(p, q, areas, skip=()):
    for a, poly in enumerate(areas):
        if a in skip:
            continue
        n = len(poly)
        for k in range(n):
            if proper_cross(p, q, poly[k], poly[(k + 1) % n]):
                return False
    mx, my = (p[0] + q[0]) / 2, (p[1] + q[1]) / 2
    return not any(inside(poly, mx, my) for a, poly in enumerate(areas) if a not in skip)


def route_lengths(cuts, fills, areas):
    """Shortest lengths from every cut to every fill. A centroid inside an area leaves that
    area freely (the areas it lies in do not block its own legs)."""
    corners = [p for poly in areas for p in poly]
    m = len(corners)
    graph = [[] for _ in range(m)]
    for i in range(m):
        for j in range(i + 1, m):
            if visible(corners[i], corners[j], areas):
                d = math.dist(corners[i], corners[j])
                graph[i].append((j, d))
                graph[j].append((i, d))

    def within(p):
        return {a for a, poly in enumerate(areas) if inside(poly, p[0], p[1])}

    # Which corners each fill sees, and how far they are.
    fill_within = [within(f) for f in fills]
    fill_corners = [[(k, math.dist(f, corners[k])) for k in range(m) if visible(f, corners[k], areas, w)]
                    for f, w in zip(fills, fill_within)]
    cost = []
    for c in cuts:
        c_within = within(c)
        dist = [math.inf] * m
        heap = []
        for k in range(m):
            if visible(c, corners[k], areas, c_within):
                dist[k] = math.dist(c, corners[k])
                heap.append((dist[k], k))
        heapq.heapify(heap)
        while heap:
            d, k = heapq.heappop(heap)
            if d > dist[k]:
                continue
            for j, w in graph[k]:
                if d + w < dist[j]:
                    dist[j] = d + w
                    heapq.heappush(heap, (dist[j], j))
        for f, seen, f_within in zip(fills, fill_corners, fill_within):
            if visible(c, f, areas, c_within | f_within):
                cost.append(math.dist(c, f))
            else:
                best = min((dist[k] + w for k, w in seen), default=math.inf)
                # Nothing round the areas reaches it: as the document, a pair without a route
                # costs nothing.
                cost.append(best if math.isfinite(best) else 0.0)
    return cost


def least_work(supply, demand, cost):
    n_cut, n_fill = len(supply), len(demand)
    pairs = n_cut * n_fill
    cols = np.arange(pairs)
    # Every cut ships at most its supply, every fill takes at most its demand, and the total
    # shipped is the smaller of the two totals.
    rows = np.concatenate([cols // n_fill, n_cut + cols % n_fill])
    a_ub = coo_matrix((np.ones(2 * pairs), (rows, np.concatenate([cols, cols]))),
                      shape=(n_cut + n_fill, pairs)).tocsr()
    b_ub = np.concatenate([supply, demand])
    a_eq = np.ones((1, pairs))
    b_eq = [min(sum(supply), sum(demand))]
    return linprog(np.array(cost), A_ub=a_ub, b_ub=b_ub, A_eq=a_eq, b_eq=b_eq, bounds=(0, None),
                   method="highs")


def main(path):
    supply, demand, cuts, fills, areas = read_site(path)
    start = time.process_time()
    cost = route_lengths(cuts, fills, areas)
    routed = time.process_time()
    result = least_work(supply, demand, cost)
    solved = time.process_time()
    if result.status != 0:
        print(f"linprog failed: {result.message}", file=sys.stderr)
        return 1
    print(f"{routed - start:.6f} {solved - routed:.6f} {result.fun:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
