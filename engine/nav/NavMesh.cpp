/*
 * Answers nearest-point, path and edge queries on a Detour navigation mesh, and owns both that
 * mesh and the query object that searches it. A path's ends are first snapped to polygons, then a
 * chain of polygons is searched and pulled into straight corners. The const queries share one
 * Detour query object with its own working memory, which NavCrowd uses too, so calls on one mesh
 * must not overlap between threads.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavMeshDetour.h"

namespace engine {
namespace {

// Unused tile slots have no header; skipping them lets `count` read the header without a check.
template <typename Count>
int SumOverTiles(const dtNavMesh& mesh, Count count) {
    int total = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) total += count(*tile);
    }
    return total;
}

}  // namespace

float NavMeshPath::length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

NavMesh::NavMesh(dtNavMesh* mesh, const NavMeshBuildSettings& settings, uint32_t sourceChecksum)
    : m_mesh(mesh),
      m_query(dtAllocNavMeshQuery()),
      m_settings(settings),
      m_sourceChecksum(sourceChecksum) {
    m_query->init(m_mesh, kQueryNodes);
}

NavMesh::~NavMesh() {
    // The query points into the mesh, so it is freed first.
    dtFreeNavMeshQuery(m_query);
    dtFreeNavMesh(m_mesh);
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance) const {
    // Written as a negation so that NaN is refused along with negative distances.
    if (!(maxDistance >= 0.0f)) return std::nullopt;
    const float halfExtents[3] = {maxDistance, maxDistance, maxDistance};
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    m_query->findNearestPoly(&point.x, halfExtents, &filter, &ref, &nearest.x);
    if (!ref) return std::nullopt;
    float distance = glm::distance(point, nearest);
    // The search box reaches beyond the radius at its corners: with 1 m, a point off by 0.9 m in x
    // and z is about 1.27 m away and is dropped here.
    if (distance > maxDistance) return std::nullopt;
    return NavMeshHit{nearest, distance};
}

NavMeshPath NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to) const {
    NavMeshPath path;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    m_query->findNearestPoly(&from.x, kPlacementHalfExtents, &filter, &startRef, &start.x);
    m_query->findNearestPoly(&to.x, kPlacementHalfExtents, &filter, &endRef, &end.x);
    if (!startRef || !endRef) return path;

    dtPolyRef polys[kMaxPathPolys];
    int polyCount = 0;
    dtStatus status = m_query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys,
                                        &polyCount, kMaxPathPolys);
    if (dtStatusFailed(status) || polyCount == 0) return path;
    // Detour gives the way to the polygon nearest the goal when it can't reach it, or the first
    // kMaxPathPolys polygons of a longer way. Either way the last polygon is not the goal's, and
    // the end moves to its point closest to `to`.
    bool partial = polys[polyCount - 1] != endRef;
    if (partial) m_query->closestPointOnPoly(polys[polyCount - 1], &to.x, &end.x, nullptr);

    std::vector<glm::vec3> corners(kMaxPathPolys);
    int cornerCount = 0;
    m_query->findStraightPath(&start.x, &end.x, polys, polyCount, &corners[0].x, nullptr, nullptr,
                              &cornerCount, kMaxPathPolys);
    corners.resize(cornerCount);
    path.corners = std::move(corners);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return path;
}

std::vector<NavMesh::Edge> NavMesh::PolygonEdges() const {
    std::vector<Edge> edges;
    const dtNavMesh& mesh = *m_mesh;
    for (int t = 0; t < mesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = mesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            for (int v = 0; v < poly.vertCount; ++v) {
                // neis: 0 on the border, a tile link, or 1 + the neighbour in this tile.
                unsigned short neighbour = poly.neis[v];
                bool sharedInTile = neighbour != 0 && !(neighbour & DT_EXT_LINK);
                // Keeps a shared edge from the lower-numbered polygon: between 3 and 5, polygon 3
                // sees 6 - 1 = 5 and lists it, polygon 5 sees 4 - 1 = 3 and skips it. Edges linked
                // to another tile are not matched up, so both sides may list them.
                if (sharedInTile && neighbour - 1 < p) continue;
                const float* a = &tile->verts[poly.verts[v] * 3];
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                edges.push_back({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}});
            }
        }
    }
    return edges;
}

int NavMesh::tileCount() const {
    return SumOverTiles(*m_mesh, [](const dtMeshTile&) { return 1; });
}

int NavMesh::polygonCount() const {
    return SumOverTiles(*m_mesh, [](const dtMeshTile& tile) { return tile.header->polyCount; });
}

}  // namespace engine
