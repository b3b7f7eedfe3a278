#include <gtest/gtest.h>

#include "engine/nav/NavigationSystem.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Graphics.h"
#include "tests/engine/nav/NavTestScene.h"

namespace engine::test {
namespace {

// The debug view's lines of one colour, in the order they were added.
std::vector<DebugDraw::Line> LinesColoured(const DebugDraw& draw, const Color& colour) {
    std::vector<DebugDraw::Line> found;
    for (const DebugDraw::Line& line : draw.lines()) {
        if (line.color == colour) found.push_back(line);
    }
    return found;
}

// Lines of the colours the debug view gives nav meshes and paths: everything it drew, grouped by
// colour, the largest group first (the mesh has far more edges than a path has corners).
std::vector<std::vector<DebugDraw::Line>> GroupsByColour(const DebugDraw& draw) {
    std::vector<std::vector<DebugDraw::Line>> groups;
    for (const DebugDraw::Line& line : draw.lines()) {
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& lines) { return lines[0].color == line.color; });
        if (group == groups.end()) groups.push_back(LinesColoured(draw, line.color));
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.size() > b.size(); });
    return groups;
}

TEST(NavigationDebugView, DrawsTheMeshAroundAnObstacleAndTheAgentsPathToItsEnd) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddBlock(runtime, {0, 1, 0}, {0.5f, 2, 10});  // a wall along x = 0, open past |z| = 5
    AddSurface(runtime);
    NavMeshAgent& agent = AddAgent(runtime, {-5, 0, 0});
    agent.SetDestination({5, 0, 0});
    DebugDraw& draw = runtime.graphics().debugDraw();
    draw.enabled = true;
    runtime.RunFrames(10);

    // Only the mesh and the path: the arena has no colliders.
    auto groups = GroupsByColour(draw);
    ASSERT_EQ(groups.size(), 2u);
    const std::vector<DebugDraw::Line>& mesh = groups[0];
    const std::vector<DebugDraw::Line>& path = groups[1];

    float meshTop = -1.0f;
    for (const DebugDraw::Line& edge : mesh) {
        glm::vec3 middle = (edge.from + edge.to) * 0.5f;
        meshTop = std::max({meshTop, edge.from.y, edge.to.y});
        // Just above the floor, and never across the wall's footprint grown by the agent radius.
        EXPECT_GT(std::min(edge.from.y, edge.to.y), 0.0f);
        EXPECT_LT(std::max(edge.from.y, edge.to.y), 0.25f);
        EXPECT_FALSE(std::abs(middle.x) < 0.6f && std::abs(middle.z) < 5.3f)
            << "edge over the wall at " << middle.x << ", " << middle.z;
    }

    ASSERT_GE(path.size(), 2u) << "round an end of the wall takes corners";
    EXPECT_LT(glm::distance(Flat(path.front().from), Flat(agent.transform().position())), 0.05f)
        << "the path starts at the agent";
    EXPECT_LT(glm::distance(Flat(path.back().to), glm::vec2(5, 0)), 0.2f) << "and ends there";
    float widest = 0.0f;
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0) {
            EXPECT_EQ(path[i].from, path[i - 1].to) << "a strip, corner to corner";
        }
        widest = std::max(widest, std::abs(path[i].to.z));
        EXPECT_GT(path[i].from.y, meshTop) << "over the mesh's lines";
    }
    EXPECT_GT(widest, 5.0f) << "round the end of the wall, not through it";
}

TEST(NavigationDebugView, AnAgentWithoutAPathDrawsNone) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddSurface(runtime);
    NavMeshAgent& agent = AddAgent(runtime, {-2, 0, 0});
    agent.SetDestination({2, 0, 0});
    DebugDraw& draw = runtime.graphics().debugDraw();
    draw.enabled = true;
    runtime.RunFrames(5);
    ASSERT_EQ(GroupsByColour(draw).size(), 2u) << "the mesh and the path on the way";

    runtime.RunFor(5.0);  // arrived
    EXPECT_EQ(GroupsByColour(draw).size(), 1u);
    agent.SetDestination({-2, 0, 0});
    agent.ResetPath();
    runtime.RunFrames(2);
    EXPECT_EQ(GroupsByColour(draw).size(), 1u) << "a dropped destination leaves no path";
}

}  // namespace
}  // namespace engine::test
