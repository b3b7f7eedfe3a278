#pragma once

namespace engine {

// How a navigation mesh is carved out of level geometry, for one size of agent. Baked files record
// these, so a file baked with other settings is refused as stale.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;  // [m] clearance kept from walls and obstacles
    float agentHeight = 2.0f;  // [m] headroom an agent needs
    float maxClimb = 0.4f;     // [m] highest step an agent walks up
    float maxSlope = 45.0f;    // [degrees] steepest walkable slope
    float cellSize = 0.2f;     // [m] horizontal voxel size; smaller is finer and slower to build

    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine
