#pragma once

// The site in three dimensions, as plain arrays a renderer uploads as they are: the ground and
// the planned surface as triangle meshes (two triangles per mesh cell whose four corners are
// live points), the planned surface coloured by the cut/fill depth of the 切盛図's scale, block
// boundaries and haul lines draped on the planned surface, and the impassable areas as walls.
//
// Positions are in metres on the site, relative to the centre of the live points: x east, y
// north (the mesh laid out as on the plan, background-image rotation included), z up, heights
// times the vertical exaggeration and measured from the lowest height shown. Floats are
// plenty at that origin: a site of 100 km still resolves centimetres.

#include "core/display/DepthMap.h"

#include <cstdint>
#include <vector>

namespace kavelto {

class TInputData;

struct TSite3DOptions {
    // Heights are multiplied by this (1 to 10 in the window).
    double Exaggeration = 1;
    // Every Step-th mesh line in both directions: a coarser mesh where the site is seen from
    // far. Cells of Step × Step meshes whose four corners are live points.
    std::int32_t Step = 1;
    bool Blocks = true;
    bool Hauls = true;
    bool Areas = true;
};

// Triangles: three indices per triangle into the vertices; per vertex three floats of position
// and three bytes of colour (RGB).
struct TSite3DSurface {
    std::vector<float> Positions;
    std::vector<std::uint8_t> Colors;
    std::vector<std::uint32_t> Indices;

    std::size_t VertexCount() const { return Positions.size() / 3; }
    std::size_t TriangleCount() const { return Indices.size() / 3; }
};

// Line segments: pairs of vertices, drawn as lines.
struct TSite3DLines {
    std::vector<float> Positions;
    std::vector<std::uint8_t> Colors;

    std::size_t SegmentCount() const { return Positions.size() / 6; }
};

struct TSite3DScene {
    TSite3DSurface Ground;
    TSite3DSurface Plan;
    TSite3DSurface Walls;
    TSite3DLines Blocks;
    TSite3DLines Hauls;
    // The scale the planned surface is coloured by (the 切盛図's).
    TDepthScale Scale;
    // Extent of what was built, in scene coordinates.
    float MinX = 0, MinY = 0, MinZ = 0, MaxX = 0, MaxY = 0, MaxZ = 0;
    // Site metres of the scene origin and the height that became z = 0.
    double OriginX = 0, OriginY = 0, BaseHeight = 0;

    bool Empty() const { return Ground.Indices.empty() && Plan.Indices.empty(); }
    // Half the diagonal of the extent: how far the camera stands back to see it all.
    float Radius() const;
};

// The colour of the ground surface (the planned surface takes the depth colours).
inline constexpr TColor kGround3DColor = 0x5A7F9C; // 0x00BBGGRR: an earthy brown
inline constexpr TColor kWall3DColor = 0x3030C0;
inline constexpr TColor kBlock3DColor = 0x404040;

// The step that keeps a site within about `maxCells` cells: 1 for small sites, 2, 3, … for
// large ones.
std::int32_t Site3DStepFor(std::int64_t cells, std::int64_t maxCells);

TSite3DScene BuildSite3D(const TInputData& doc, const TSite3DOptions& options);

} // namespace kavelto
