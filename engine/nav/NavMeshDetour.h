#pragma once

// Constants shared by the sources that talk to Detour; included from .cpp files only.
namespace engine {

// Polygon flag of every walkable polygon (Detour's default filter includes it).
constexpr unsigned short kWalkableFlag = 1;
// Search nodes of a query object; bounds the polygons one path search visits.
constexpr int kQueryNodes = 2048;
constexpr int kMaxPathPolys = 256;
// [m] how far from a point (half a box) a query looks for the mesh under or near it.
constexpr float kPlacementHalfExtents[3] = {2.0f, 4.0f, 2.0f};

}  // namespace engine
