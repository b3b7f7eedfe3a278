/*
 * Checks colliders as content: built from scene JSON, exported as static geometry, and outlined by
 * the debug view. Each test fills a Runtime, from parsed JSON or through the fixture's helpers,
 * and reads the outcome back from the components, the physics world or the line list. The world is
 * stepped where simulation or drawing is needed, while the geometry export is read without a step.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Graphics.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

// The tests index the built roots in this order, so moving an entry breaks them. The floor is a
// unit cube scaled to 10 × 1 × 10 and centred at y = -0.5, which puts its top at y = 0.
const char* kArena = R"([
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [10, 1, 10], "components": [
    {"type": "MeshCollider", "primitive": "Cube"}]},
  {"name": "Door", "position": [0, 1, 3], "components": [
    {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 3, 1]}]},
  {"name": "Barrel", "position": [2, 3, 0], "components": [
    {"type": "CapsuleCollider", "radius": 0.4, "height": 1.2, "direction": "Y"},
    {"type": "Rigidbody", "mass": 20, "drag": 0.1,
     "constraints": {"freezeRotationX": true, "freezeRotationZ": true}}]}
])";

TEST(ColliderContent, SceneFilesBuildCollidersAndBodies) {
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Arena");
    runtime.SetActiveScene(scene);
    BuiltObjects built = BuildObjects(runtime, scene, nlohmann::json::parse(kArena), "arena.json");
    ASSERT_TRUE(built.ok);
    auto& door = *built.roots[1]->GetComponent<BoxCollider>();
    EXPECT_TRUE(door.isTrigger);
    EXPECT_EQ(door.center, glm::vec3(0, 0.5f, 0));
    auto& barrel = *built.roots[2]->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(barrel.mass, 20.0f);
    EXPECT_TRUE(barrel.constraints.freezeRotationZ);
    // The JSON does not name this axis, so it must stay free while its two neighbours are frozen.
    EXPECT_FALSE(barrel.constraints.freezeRotationY);
    EXPECT_EQ(runtime.physics().colliderCount(), 3u);
    // The barrel's centre has to drop from 3 to 0.6, which takes about 0.7 s; the rest of the time
    // lets it settle.
    runtime.RunFor(2.0);
    // The barrel (1.2 m end to end) stands on the unit-cube floor mesh, upright.
    EXPECT_NEAR(barrel.transform().position().y, 0.6f, 0.03f);
    EXPECT_NEAR(glm::dot(barrel.transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-3f);
}

TEST(ColliderContent, StaticGeometryListsBoxesAndMeshTrianglesInWorldSpace) {
    Runtime runtime;
    AddBox(runtime, "Wall", {3, 1, 0}, {1, 2, 4}, {0, 90, 0});
    Object& ramp = runtime.CreateObject("Ramp");
    ramp.transform().SetPosition({0, 0, 5});
    ramp.AddComponent<MeshCollider>().primitive = PrimitiveType::Plane;
    AddBox(runtime, "Zone", {0, 0, 0}, {1, 1, 1}).isTrigger = true;
    AddController(runtime, {0, 0, 0});
    std::vector<StaticGeometry> geometry = runtime.physics().StaticColliderGeometry();
    ASSERT_EQ(geometry.size(), 2u);  // neither the trigger nor the controller
    ASSERT_TRUE(geometry[0].isBox);
    // The transform maps a unit cube onto the box, size included, so the local corner (0.5, 0.5,
    // 0.5) lands on a world corner. Which corner that is depends on the direction of the turn,
    // hence the absolute values in x and z.
    glm::vec3 corner = glm::vec3(geometry[0].boxTransform * glm::vec4(0.5f, 0.5f, 0.5f, 1));
    // Turned a quarter about y, the 1 × 4 footprint lies 4 along x and 1 along z.
    EXPECT_NEAR(std::abs(corner.x - 3), 2.0f, 1e-4f);
    EXPECT_NEAR(std::abs(corner.z), 0.5f, 1e-4f);
    EXPECT_NEAR(corner.y, 2.0f, 1e-4f);
    EXPECT_FALSE(geometry[1].isBox);
    EXPECT_FALSE(geometry[1].indices.empty());
    // The 10 × 10 m plane, moved 5 m along z.
    float nearest = 1e9f, farthest = -1e9f;
    for (const glm::vec3& vertex : geometry[1].vertices) {
        nearest = std::min(nearest, vertex.z);
        farthest = std::max(farthest, vertex.z);
    }
    EXPECT_NEAR(nearest, 0.0f, 1e-4f);
    EXPECT_NEAR(farthest, 10.0f, 1e-4f);
}

TEST(ColliderContent, TheDebugViewOutlinesCollidersAndTriggersInTheirOwnColours) {
    Runtime runtime;
    AddBox(runtime, "Crate", {0, 0, 0}, {1, 1, 1});
    AddBox(runtime, "Zone", {0, 0, 4}, {2, 2, 2}).isTrigger = true;
    DebugDraw& draw = runtime.graphics().debugDraw();
    runtime.Step();
    EXPECT_TRUE(draw.lines().empty()) << "off by default";
    // Takes effect in the next frame, so another Step is needed before the lines are counted.
    draw.enabled = true;
    runtime.Step();
    int solid = 0, trigger = 0;
    for (const DebugDraw::Line& line : draw.lines()) {
        // The zone spans z = 3 to 5 and the crate -0.5 to 0.5, so 2.5 parts their edges cleanly.
        bool inZone = line.from.z > 2.5f && line.to.z > 2.5f;
        (inZone ? trigger : solid) += 1;
        // Relies on the crate's lines coming first in the list, so that front() has the colour of
        // a solid collider.
        if (inZone) {
            EXPECT_FALSE(line.color == draw.lines().front().color);
        }
    }
    EXPECT_EQ(solid, 12);  // a box's edges
    EXPECT_EQ(trigger, 12);
}

}  // namespace
}  // namespace engine::test
