#pragma once

// The haul route between two centroids around the impassable areas.
//
// The search does not build a visibility graph. For the straight segment it finds the nearest
// area crossed, makes two detours along that area's corners (one each way round) and repairs
// every new leg the same way, recursively; every choice of direction is a candidate route.
// The candidates are then shortened and repaired until no leg crosses an area, and the
// shortest one wins (the first on a tie).
//
// Every area met can double the candidates, so their number is capped. Up to the cap the
// search is exactly the one above: the cap only acts at the moment a copy would make one
// candidate too many. From then on no copies are made and a leg that still crosses an area is
// repaired by the detour built inside its own candidate. So a route whose search never reaches
// the cap is the same with or without it, and one that does reach it is still the shortest of
// at most `limit` candidates repaired clear of the areas.

#include <cstddef>
#include <vector>

#include "core/document/Records.h"

namespace kavelto {

inline constexpr std::size_t kRouteCandidateLimit = 4096;

struct TRouteFound {
    std::vector<TDoublePoint> Detour; // corners between start and end; empty: straight
    bool LimitReached = false;        // the candidate cap was met on the way
    std::size_t Candidates = 0;       // the most candidates held at once
};

// How the search looks at areas with many corners. Indexed files their edges in a grid, so
// that a leg meets only the edges near it, and tells convex from reflex corners by their
// triangle wherever the area's rounding cannot matter; Plain scans every edge and sums the area
// anew. Both give the same routes to the bit; Plain is there to show it.
enum class TRouteScan { Indexed, Plain };

// Searches for the route from S to E. The areas must stay unchanged during the call.
TRouteFound FindRoute(const std::vector<TNotPassageArea>& areas, TDoublePoint S, TDoublePoint E,
                      std::size_t limit = kRouteCandidateLimit, TRouteScan scan = TRouteScan::Indexed);

// Length of S, the points, E; |E − S| for no points.
double PolylineLength(const std::vector<TDoublePoint>& points, TDoublePoint S, TDoublePoint E);

} // namespace kavelto
