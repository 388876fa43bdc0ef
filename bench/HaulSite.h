#pragma once

// Generated sites for timing the haul planning: a square of n × n blocks of 5 × 5 meshes of
// 10 m, rolling ground to be levelled at one height, so that cut and fill blocks lie mixed
// over the whole site, with four impassable areas (a building, a pond, an L-shaped yard and a
// long strip) that the routes must go round, and an adjustment point beside the site.

#include <cstdint>

#include "core/document/DataUnit.h"

namespace kavelto::bench {

// Mesh points, areas and the adjustment point; volumes and blocks computed. The same blocks
// and seed give the same site on every machine.
void BuildHaulSite(TInputData& doc, int blocks, std::uint32_t seed = 1);

} // namespace kavelto::bench
