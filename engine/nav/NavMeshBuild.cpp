// NavMesh::Build: Recast's tiled pipeline, one Detour tile at a time over the input's bounds.

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshDetour.h"
#include "engine/nav/NavMeshInput.h"

namespace engine {
namespace {

// [cells] width of a tile; a 100 m level at 0.2 m cells is 4 × 4 tiles.
constexpr int kTileCells = 128;
// Detour's tiles take at most six vertices per polygon, so a larger value would make
// dtCreateNavMeshData fail.
constexpr int kVertsPerPoly = 6;

// Keeps Recast's error lines, so a failed build can say why.
class BuildContext : public rcContext {
public:
    std::string lastError;

protected:
    // Each error overwrites the one before, so a failure message carries the latest.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR) lastError.assign(message, length);
    }
};

// Turns a Recast free function into a deleter type, so each early return in BuildTile releases
// what was allocated up to there.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* pointer) const { Free(pointer); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// The input in Recast's terms: flat arrays and per-triangle areas already marked by slope.
struct Solid {
    glm::mat4 toLocal;  // world to the unit cube's space
    Bounds bounds;
};

// The vertices are borrowed from the NavMeshInput, which must outlive this. The areas and
// triangleBounds run parallel, one entry per triangle.
struct Geometry {
    const float* vertices;
    int vertexCount;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
    std::vector<Bounds> triangleBounds;
    std::vector<Solid> solids;
};

// Run CheckInput first: this takes the address of the first vertex and indexes by the triangles'
// corners without checking either.
Geometry PrepareGeometry(BuildContext& context, const NavMeshInput& input) {
    Geometry geometry{&input.vertices[0].x,
                      static_cast<int>(input.vertices.size()),
                      {input.indices.begin(), input.indices.end()},
                      {},
                      {}};
    int count = static_cast<int>(input.triangleCount());
    // rcMarkWalkableTriangles writes only the triangles that are flat enough, so the others must
    // already hold the null area.
    geometry.areas.assign(count, RC_NULL_AREA);
    rcMarkWalkableTriangles(&context, input.settings.maxSlope, geometry.vertices,
                            geometry.vertexCount, geometry.triangles.data(), count,
                            geometry.areas.data());
    for (int i = 0; i < count; ++i) {
        // The input's flag can only take walkability away. Such a triangle is still rasterized, so
        // it goes on blocking the space it occupies.
        if (!input.walkable[i]) geometry.areas[i] = RC_NULL_AREA;
        Bounds box;
        for (int corner = 0; corner < 3; ++corner)
            box.Encapsulate(input.vertices[input.indices[i * 3 + corner]]);
        geometry.triangleBounds.push_back(box);
    }
    for (const glm::mat4& toWorld : input.solids) {
        Bounds unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
        // A solid is the unit cube moved by its matrix. The inverse serves the exact test per
        // column, the world bounds only narrow down which columns to test.
        geometry.solids.push_back({glm::inverse(toWorld), unit.Transformed(toWorld)});
    }
    return geometry;
}

// [y0, y1] of the world's vertical line through (x, z) inside the box; false when it misses.
bool VerticalSpan(const Solid& solid, float x, float z, float& y0, float& y1) {
    // The line starts at world y = 0 and its direction is left unnormalized, so the parameter
    // along it is the world height itself. For a box 2 m high centred at y = 3, the local start is
    // -1.5 and the direction 0.5, which gives the faces at 2 and 4.
    glm::vec3 origin(solid.toLocal * glm::vec4(x, 0, z, 1));
    glm::vec3 direction(solid.toLocal * glm::vec4(0, 1, 0, 0));
    float enter = -1e30f, leave = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        // The line runs parallel to this pair of faces: it lies between them for its whole length
        // or misses the box.
        if (std::abs(direction[axis]) < 1e-8f) {
            if (std::abs(origin[axis]) > 0.5f) return false;
            continue;
        }
        float a = (-0.5f - origin[axis]) / direction[axis];
        float b = (0.5f - origin[axis]) / direction[axis];
        // A turned box can have a negative direction on an axis, which swaps the two faces, hence
        // the min and max. The span is what all three pairs of faces have in common.
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    y0 = enter;
    y1 = leave;
    // The line left one pair of faces before entering another, so it misses the box.
    return enter <= leave;
}

// Recast only rasterises surfaces; filling the boxes keeps the floor inside them off the mesh.
bool FillSolids(BuildContext& context, const Geometry& geometry, const rcConfig& config,
                rcHeightfield& field) {
    for (const Solid& solid : geometry.solids) {
        // The range is clamped to this tile's cells. A box beyond the far side gives an empty
        // range; one just short of the near side may still name cell 0, and VerticalSpan then
        // rejects it at the cell's centre.
        int x0 = std::max(0, static_cast<int>((solid.bounds.min.x - field.bmin[0]) / field.cs));
        int x1 = std::min(field.width - 1,
                          static_cast<int>((solid.bounds.max.x - field.bmin[0]) / field.cs));
        int z0 = std::max(0, static_cast<int>((solid.bounds.min.z - field.bmin[2]) / field.cs));
        int z1 = std::min(field.height - 1,
                          static_cast<int>((solid.bounds.max.z - field.bmin[2]) / field.cs));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                float y0, y1;
                if (!VerticalSpan(solid, field.bmin[0] + (x + 0.5f) * field.cs,
                                  field.bmin[2] + (z + 0.5f) * field.cs, y0, y1))
                    continue;
                // Bottom rounds down and top rounds up, so the filled span covers the whole box:
                // from 0.25 to 1.12 m above the field's floor in 0.1 m steps becomes 2 to 12.
                int bottom =
                    std::max(0, static_cast<int>(std::floor((y0 - field.bmin[1]) / field.ch)));
                int top = std::min(RC_SPAN_MAX_HEIGHT,
                                   static_cast<int>(std::ceil((y1 - field.bmin[1]) / field.ch)));
                // Drops boxes wholly below or above the field. It also keeps a negative top out of
                // the cast to unsigned short, where it would wrap to a large height.
                if (top <= bottom) continue;
                // When spans merge and their tops lie within walkableClimb, Recast keeps the
                // higher area value. A walkable surface already rasterized at the box's top
                // therefore stays walkable in spite of the null area given here.
                if (!rcAddSpan(&context, field, x, z, static_cast<unsigned short>(bottom),
                               static_cast<unsigned short>(top), RC_NULL_AREA,
                               config.walkableClimb))
                    return false;
            }
        }
    }
    return true;
}

// Turns metres into cells, rounding against the agent: height and radius up, climb down, so the
// mesh does not promise more room than the settings ask for. The defaults give a height of 20, a
// climb of 4 and a radius of 3 cells.
rcConfig TileConfig(const NavMeshBuildSettings& settings, const Bounds& bounds) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellSize * 0.5f;
    config.walkableSlopeAngle = settings.maxSlope;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = static_cast<int>(std::floor(settings.maxClimb / config.ch));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / config.cs));
    // Border edges are split at about 12 m, whatever the cell size; at 0.2 m that is 60 cells.
    config.maxEdgeLen = static_cast<int>(12.0f / config.cs);
    config.maxSimplificationError = 1.3f;
    // Region areas count cells, so their size on the ground follows cellSize: at 0.2 m, 64 cells
    // are 2.56 m² and 400 are 16 m².
    config.minRegionArea = 8 * 8;
    config.mergeRegionArea = 20 * 20;
    config.maxVertsPerPoly = kVertsPerPoly;
    config.tileSize = kTileCells;
    // Each tile is built with a rim of its neighbours' geometry, so erosion and regions at its
    // edge see what lies beyond. The rim must be wider than the erosion radius; with a radius of 3
    // it is 6 cells, and the field is 128 + 12 = 140 wide.
    config.borderSize = config.walkableRadius + 3;
    config.width = config.height = kTileCells + config.borderSize * 2;
    config.detailSampleDist = config.cs * 6.0f;
    config.detailSampleMaxError = config.ch;
    // Only the height range is set here; BuildTile fills in x and z. Sharing one range makes
    // heights fall on the same steps in every tile.
    config.bmin[1] = bounds.min.y;
    config.bmax[1] = bounds.max.y;
    return config;
}

// Nothing here frees the data: whoever receives a TileData must hand it to Detour or dtFree it.
struct TileData {
    unsigned char* data = nullptr;  // dtAlloc'd; the navigation mesh frees it once added
    int size = 0;
};

// The Detour data of tile (x, z); empty when nothing walkable falls in it, an error message
// when a Recast step fails.
std::optional<TileData> BuildTile(BuildContext& context, const Geometry& geometry, rcConfig config,
                                  const NavMeshBuildSettings& settings, int x, int z,
                                  const glm::vec3& origin, std::string& error) {
    float tileWidth = kTileCells * config.cs;
    float border = config.borderSize * config.cs;
    // For tile 1 from origin 0 with the defaults, the tile is 25.6 m and the border 1.2 m, so x
    // runs from 24.4 to 52.4, which is exactly 140 cells. The config is a copy, so other tiles are
    // not affected.
    config.bmin[0] = origin.x + x * tileWidth - border;
    config.bmin[2] = origin.z + z * tileWidth - border;
    config.bmax[0] = origin.x + (x + 1) * tileWidth + border;
    config.bmax[2] = origin.z + (z + 1) * tileWidth + border;
    // Returns nullopt, which Build takes as the end of the whole build, unlike the empty TileData
    // of a tile with nothing to walk on.
    auto fail = [&](const char* step) -> std::optional<TileData> {
        error = fmt::format("tile {},{}: {} failed{}{}", x, z, step,
                            context.lastError.empty() ? "" : ": ", context.lastError);
        return std::nullopt;
    };

    Heightfield solid(rcAllocHeightfield());
    if (!rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                             config.bmax, config.cs, config.ch))
        return fail("the heightfield");
    for (size_t i = 0; i < geometry.triangleBounds.size(); ++i) {
        const Bounds& box = geometry.triangleBounds[i];
        // Triangles in the border count too, since the config's bounds include it. Height is not
        // compared.
        if (box.max.x < config.bmin[0] || box.min.x > config.bmax[0] ||
            box.max.z < config.bmin[2] || box.min.z > config.bmax[2])
            continue;
        const int* corners = &geometry.triangles[i * 3];
        if (!rcRasterizeTriangle(&context, geometry.vertices + corners[0] * 3,
                                 geometry.vertices + corners[1] * 3,
                                 geometry.vertices + corners[2] * 3, geometry.areas[i], *solid,
                                 config.walkableClimb))
            return fail("rasterizing");
    }
    // The boxes go in after the triangles, so they merge with surfaces already there, and before
    // the filters, which judge steps and headroom from the finished spans.
    if (!FillSolids(context, geometry, config, *solid)) return fail("filling boxes");
    // Order matters: this one can make spans walkable, such as a kerb within climbing height, and
    // the next two remove ledges and places with too little headroom, including among those just
    // added.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                   *compact))
        return fail("the compact heightfield");
    // The compact field replaces the spans, so their memory is released before the later stages
    // allocate theirs.
    solid.reset();
    // Pulls the walkable area back from walls by the agent's radius, so a path can treat the agent
    // as a point.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) return fail("erosion");
    // rcBuildRegions grows its regions from this field, so it has to be built first.
    if (!rcBuildDistanceField(&context, *compact)) return fail("the distance field");
    if (!rcBuildRegions(&context, *compact, config.borderSize, config.minRegionArea,
                        config.mergeRegionArea))
        return fail("regions");
    ContourSet contours(rcAllocContourSet());
    if (!rcBuildContours(&context, *compact, config.maxSimplificationError, config.maxEdgeLen,
                         *contours))
        return fail("contours");
    if (contours->nconts == 0) return TileData{};
    PolyMesh polys(rcAllocPolyMesh());
    if (!rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys))
        return fail("polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                               config.detailSampleMaxError, *detail))
        return fail("the detail mesh");
    if (polys->npolys == 0) return TileData{};
    for (int i = 0; i < polys->npolys; ++i)
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // These pointers borrow from polys and detail. dtCreateNavMeshData copies everything into one
    // block of its own, so both may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // Metres here, unlike the cell counts of the rcConfig.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.maxClimb;
    params.tileX = x;
    // Detour calls the second axis of its tile grid y; it is the world's z.
    params.tileY = z;
    // Recast has already taken the border off these bounds, so they are the tile's own square and
    // not the config's wider one.
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    TileData tile;
    if (!dtCreateNavMeshData(&params, &tile.data, &tile.size)) return fail("the Detour tile");
    return tile;
}

// An empty string means the input is usable. PrepareGeometry depends on these checks for its
// indexing.
std::string CheckInput(const NavMeshInput& input) {
    const NavMeshBuildSettings& s = input.settings;
    // Written as a negated whole so that a NaN, which fails each comparison, is refused as well.
    if (!(s.cellSize >= 0.01f && s.agentRadius >= 0.0f && s.agentHeight > 0.0f &&
          s.maxClimb >= 0.0f && s.maxSlope >= 0.0f && s.maxSlope < 90.0f))
        return fmt::format(
            "bad settings (cellSize {} ≥ 0.01, agentRadius {} ≥ 0, agentHeight {} > 0, maxClimb {} "
            "≥ 0, maxSlope {} in 0…90)",
            s.cellSize, s.agentRadius, s.agentHeight, s.maxClimb, s.maxSlope);
    if (input.indices.size() != input.triangleCount() * 3)
        return "the walkable flags do not match the triangles";
    for (uint32_t index : input.indices) {
        if (index >= input.vertices.size()) return "a triangle names a vertex that is not there";
    }
    if (input.triangleCount() == 0) return "no geometry";
    return {};
}

}  // namespace

// Returns null with a message in error, or a mesh with at least one polygon. A single failed tile
// abandons the whole build.
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshInput& input, std::string& error) {
    error = CheckInput(input);
    if (!error.empty()) return nullptr;
    BuildContext context;
    Geometry geometry = PrepareGeometry(context, input);
    Bounds bounds = input.bounds();
    rcConfig config = TileConfig(input.settings, bounds);
    float tileWidth = kTileCells * config.cs;
    // At least one tile, even for a level with no extent on this axis. With 25.6 m tiles, 100 m
    // gives 3.9, rounded up to 4.
    int tilesX = std::max(1, static_cast<int>(std::ceil(bounds.size().x / tileWidth)));
    int tilesZ = std::max(1, static_cast<int>(std::ceil(bounds.size().z / tileWidth)));

    // A 32-bit polygon reference splits 22 bits between tiles and polygons in a tile.
    int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(tilesX * tilesZ))), 14);
    // The tile bits stop at 14, so more than 16384 tiles are refused; a larger cellSize makes the
    // tiles wider and their number smaller.
    if (tilesX * tilesZ > (1 << tileBits)) {
        error = fmt::format("the level needs {} tiles, more than {} fit", tilesX * tilesZ,
                            1 << tileBits);
        return nullptr;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, &bounds.min.x);
    params.tileWidth = params.tileHeight = tileWidth;
    params.maxTiles = 1 << tileBits;
    // The polygons get the bits that the tiles leave: 16 tiles take 4 bits, which leaves 18, or
    // 262144 polygons in a tile.
    params.maxPolys = 1 << (22 - tileBits);
    dtNavMesh* detour = dtAllocNavMesh();
    std::unique_ptr<NavMesh> mesh(new NavMesh(detour, input.settings, input.Checksum()));
    if (dtStatusFailed(detour->init(&params))) {
        error = "Detour refused the mesh parameters";
        return nullptr;
    }
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            auto tile =
                BuildTile(context, geometry, config, input.settings, x, z, bounds.min, error);
            if (!tile) return nullptr;
            // An empty tile is no error; its place in the grid just stays free.
            if (!tile->data) continue;
            if (dtStatusFailed(
                    detour->addTile(tile->data, tile->size, DT_TILE_FREE_DATA, 0, nullptr))) {
                // DT_TILE_FREE_DATA hands the block over only when addTile succeeds, so after a
                // refusal it is still ours to free.
                dtFree(tile->data);
                error = fmt::format("tile {},{}: Detour refused it", x, z);
                return nullptr;
            }
        }
    }
    // Each tile may be empty without failing, so a level that is all too steep only shows up here.
    if (mesh->polygonCount() == 0) {
        error = "nothing in the geometry is walkable";
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
