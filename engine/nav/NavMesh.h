#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavMeshInput;

struct NavMeshHit {
    glm::vec3 position{0.0f};  // the nearest point on the mesh
    float distance = 0.0f;     // [m] from the sampled point
};

enum class NavMeshPathStatus { Complete, Partial, Invalid };

// Corners from start to end; Partial ends at the reachable point nearest the target.
struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<glm::vec3> corners;
    float length() const;
};

// A tiled Detour navigation mesh with its query object. Built from NavMeshInput or loaded from
// a baked file; owned by the scene's NavMeshSurface. Queries never throw: a point off the mesh
// gives no hit and an unreachable target an Invalid path.
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null with `error` set when the geometry gives no walkable surface or Recast fails.
    static std::unique_ptr<NavMesh> Build(const NavMeshInput& input, std::string& error);
    // Writes the baked form: a versioned header (magic, version, settings, source checksum,
    // payload checksum) and the tiles. False with `error` naming the file when it can't.
    bool Save(const std::string& file, std::string& error) const;
    // Reads a baked file; refuses, with `error` naming the file and the reason, one that is
    // missing, corrupted, of another version, or baked from other settings or geometry than
    // `expectedSource` (NavMeshInput::Checksum) describes.
    static std::unique_ptr<NavMesh> Load(const std::string& file,
                                         const NavMeshBuildSettings& expectedSettings,
                                         uint32_t expectedSource, std::string& error);

    // The point of the mesh nearest `point` within `maxDistance` [m]; none when there is none.
    std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance) const;
    NavMeshPath CalculatePath(const glm::vec3& from, const glm::vec3& to) const;

    struct Edge {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
    };
    // Every polygon's edges in world space, an edge two polygons of a tile share listed once.
    std::vector<Edge> PolygonEdges() const;

    const NavMeshBuildSettings& settings() const { return m_settings; }
    uint32_t sourceChecksum() const { return m_sourceChecksum; }
    int tileCount() const;
    int polygonCount() const;

private:
    friend class NavCrowd;
    NavMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings, uint32_t sourceChecksum);
    dtNavMesh& detour() const { return *m_mesh; }
    dtNavMeshQuery& query() const { return *m_query; }

    dtNavMesh* m_mesh;
    dtNavMeshQuery* m_query;
    NavMeshBuildSettings m_settings;
    uint32_t m_sourceChecksum;
};

}  // namespace engine
