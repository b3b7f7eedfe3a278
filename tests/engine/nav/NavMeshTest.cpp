/*
 * Builds navigation meshes straight from boxes, with no scene or runtime, and queries them. One
 * arena serves both the table of nearest-point cases and the path test; the other tests make their
 * own input. Expected positions allow for the mesh being rounded to cells, drawn in from edges by
 * the agent radius and lying slightly above the floor.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"

namespace engine::test {
namespace {

// A 20 m floor (top at y = 0) split by a wall along x = 0 for |z| < 5, and a separate 4 m island
// at x = 30.
NavMeshInput Arena() {
    NavMeshInput input;
    input.AddBox({0, -0.5f, 0}, {20, 1, 20}, true);
    input.AddBox({0, 1, 0}, {0.5f, 2, 10}, true);
    // Covers x = 28 to 32, which leaves an 18 m gap to the floor's edge at x = 10 that no path can
    // cross.
    input.AddBox({30, -0.5f, 0}, {4, 1, 4}, true);
    return input;
}

std::unique_ptr<NavMesh> BuildOrFail(const NavMeshInput& input) {
    std::string error;
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(input, error);
    // A fatal assertion needs a function returning void, so a failed build is recorded here with
    // its reason and null is returned.
    EXPECT_TRUE(mesh) << error;
    return mesh;
}

// One lookup: an empty nearest means that nothing may be found within maxDistance.
struct SampleCase {
    const char* name;
    glm::vec3 point;
    float maxDistance;
    std::optional<glm::vec3> nearest;
};

class NavMeshSampleTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(NavMeshSampleTest, FindsTheNearestPointWithinReachOrNone) {
    // Static, so the first case builds the mesh and later ones in the same process reuse it.
    static std::unique_ptr<NavMesh> mesh = BuildOrFail(Arena());
    const SampleCase& c = GetParam();
    std::optional<NavMeshHit> hit = mesh->SamplePosition(c.point, c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.nearest.has_value());
    if (!hit) return;
    // Within a cell (0.2 m) of the ideal point: geometry is rounded to whole cells.
    EXPECT_LT(glm::distance(hit->position, *c.nearest), 0.2f) << c.name;
    // The distance is the full 3D one from the point asked about. Past the edge, 11 - 9.4 gives
    // about 1.6 m, which a reach of 2 finds and a reach of 1 does not.
    EXPECT_NEAR(hit->distance, glm::distance(c.point, hit->position), 1e-4f);
    EXPECT_LE(hit->distance, c.maxDistance);
}

// Walkable edges are eroded by the agent radius in whole cells (3 × 0.2 m): the floor ends at
// |x| = 9.4, the wall's sides are at ±0.85. The mesh lies a cell height (0.1 m) above the floor.
INSTANTIATE_TEST_SUITE_P(
    Points, NavMeshSampleTest,
    ::testing::Values(SampleCase{"above_the_floor", {3, 0.8f, 2}, 1.0f, glm::vec3(3, 0.1f, 2)},
                      SampleCase{"past_the_edge", {11, 0, 0}, 2.0f, glm::vec3(9.4f, 0.1f, 0)},
                      SampleCase{"too_far_past_the_edge", {11, 0, 0}, 1.0f, std::nullopt},
                      SampleCase{"beside_the_wall", {0.2f, 0, 2}, 1.5f, glm::vec3(0.85f, 0.1f, 2)},
                      SampleCase{"far_above", {3, 8, 2}, 2.0f, std::nullopt},
                      SampleCase{"negative_reach", {3, 0, 2}, -1.0f, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NavMesh, PathsGoAroundTheWallAndStopShortOfAnIsland) {
    std::unique_ptr<NavMesh> mesh = BuildOrFail(Arena());
    NavMeshPath around = mesh->CalculatePath({-5, 0, 0}, {5, 0, 0});
    ASSERT_EQ(around.status, NavMeshPathStatus::Complete);
    // Out to z = ±5.75 and back: at least 2·√(5² + 5.75²) ≈ 15.2 m.
    EXPECT_GT(around.length(), 15.0f);
    EXPECT_LT(around.length(), 17.0f);
    EXPECT_LT(glm::distance(around.corners.back(), glm::vec3(5, 0.1f, 0)), 0.1f);

    NavMeshPath island = mesh->CalculatePath({-5, 0, 0}, {30, 0, 0});
    // The goal is on the mesh but cannot be reached, so the path is partial and ends on the
    // floor's side of the gap.
    EXPECT_EQ(island.status, NavMeshPathStatus::Partial);
    EXPECT_LT(island.corners.back().x, 10.0f);

    // Nothing walkable lies near x = 60, so there is no goal to head for and the result is
    // invalid, not partial.
    EXPECT_EQ(mesh->CalculatePath({-5, 0, 0}, {60, 0, 0}).status, NavMeshPathStatus::Invalid);
}

TEST(NavMesh, AnObstacleBlocksButIsNotWalkedOnWhenNotWalkable) {
    for (bool walkableTop : {true, false}) {
        NavMeshInput input;
        input.AddBox({0, -0.5f, 0}, {20, 1, 20}, true);
        // The box stands on the floor with its top at y = 3. The probe at 3.2 with a reach of 0.5
        // can find that top but nothing on the floor.
        input.AddBox({0, 1.5f, 0}, {6, 3, 6}, walkableTop);
        std::unique_ptr<NavMesh> mesh = BuildOrFail(input);
        EXPECT_EQ(mesh->SamplePosition({0, 3.2f, 0}, 0.5f).has_value(), walkableTop)
            << "walkable top: " << walkableTop;
        // The nearest open floor is over 3 m away, so a hit within 1 m could only be mesh left
        // inside the box.
        EXPECT_FALSE(mesh->SamplePosition({0, 0, 0}, 1.0f)) << "nothing under the box";
    }
}

TEST(NavMesh, BuildsA100MetreLevelInTilesThatJoinUp) {
    NavMeshInput input;
    input.AddBox({0, -0.5f, 0}, {100, 1, 100}, true);
    // Seven blocks in a slanting row from (-36, -15) to (36, 15), none with a walkable top.
    for (int i = -3; i <= 3; ++i) input.AddBox({i * 12.0f, 1, i * 5.0f}, {4, 2, 4}, false);
    std::unique_ptr<NavMesh> mesh = BuildOrFail(input);
    EXPECT_GT(mesh->tileCount(), 4);
    NavMeshPath across = mesh->CalculatePath({-48, 0, -48}, {48, 0, 48});
    EXPECT_EQ(across.status, NavMeshPathStatus::Complete);
    // The straight diagonal is 96·√2, about 135.8 m, so a complete path cannot be shorter than
    // that.
    EXPECT_GT(across.length(), 135.0f);
}

TEST(NavMesh, RefusesGeometryWithNothingToWalkOn) {
    struct Case {
        const char* name;
        NavMeshInput input;
        const char* error;
    };
    NavMeshInput obstaclesOnly;
    obstaclesOnly.AddBox({0, 0, 0}, {10, 1, 10}, false);
    NavMeshInput badSettings = Arena();
    // The geometry is good, so only the setting can be the cause, and the error has to name it.
    badSettings.settings.cellSize = 0.0f;
    NavMeshInput wall;
    // Marked walkable, but its top is only 0.1 m wide and nothing is left once the edges are drawn
    // in by the agent radius.
    wall.AddBox({0, 0, 0}, {0.1f, 10, 10}, true);
    for (const Case& c : {Case{"empty", NavMeshInput{}, "no geometry"},
                          Case{"obstacles only", obstaclesOnly, "nothing"},
                          Case{"a wall too thin to stand on", wall, "nothing"},
                          Case{"zero cell size", badSettings, "cellSize"}}) {
        std::string error;
        EXPECT_FALSE(NavMesh::Build(c.input, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace engine::test
