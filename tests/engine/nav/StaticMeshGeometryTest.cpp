/*
 * Checks which geometry a navigation mesh is built from: drawn cubes and planes by default, static
 * colliders once the scene has them, or whatever a custom source returns. The first test inspects
 * the gathered input itself. The others add a surface last and probe its mesh at x = 50 and at the
 * origin, which only different pieces of geometry could cover.
 */
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/StaticMeshGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/nav/NavTestScene.h"

namespace engine::test {
namespace {

TEST(StaticMeshGeometry, TakesTheLevelsCubesAndPlanesButNotCharactersOrProps) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);
    AddBlock(runtime, {3, 0.5f, 0}, {1, 1, 1});
    runtime.CreateObject("Ball").AddComponent<MeshRenderer>().primitive = PrimitiveType::Sphere;
    NavMeshAgent& enemy = AddAgent(runtime, {0, 0, 0}, "Enemy");
    Object& body = runtime.CreateObject("Body");
    body.AddComponent<MeshRenderer>().primitive = PrimitiveType::Cube;
    // Being a child of the agent's object is what keeps this cube out; on its own it would count
    // as level.
    body.transform().SetParent(&enemy.transform());
    // A disabled renderer and an inactive object must both be left out.
    AddBlock(runtime, {-3, 0.5f, 0}, {1, 1, 1}).GetComponent<MeshRenderer>()->SetEnabled(false);
    AddBlock(runtime, {-6, 0.5f, 0}, {1, 1, 1}).SetActive(false);

    NavMeshInput input = GatherStaticMeshGeometry(*runtime.activeScene());
    size_t planeTriangles = SharedPrimitiveMesh(PrimitiveType::Plane).indices.size() / 3;
    // The cube adds 12 triangles, two for each face. The plane's count is read from its mesh, so
    // the test holds however finely that is divided.
    EXPECT_EQ(input.triangleCount(), planeTriangles + 12u);
    EXPECT_EQ(input.solids.size(), 1u) << "the cube is solid";
    Bounds bounds = input.bounds();
    // The disabled and inactive cubes would fit inside these bounds, so it is the triangle count
    // that catches them; the sphere would reach below y = 0.
    EXPECT_EQ(bounds.min, glm::vec3(-10, 0, -10));
    EXPECT_EQ(bounds.max, glm::vec3(10, 1, 10));
}

TEST(NavigationSystem, ASurfaceBuildsFromTheGeometrySourceTheEngineSets) {
    Runtime runtime;
    int asked = 0;
    // Set before the surface is added, because that is when the source is asked.
    runtime.navigation().SetGeometrySource([&](Scene&) {
        ++asked;
        NavMeshInput input;
        input.AddBox({50, -0.5f, 0}, {10, 1, 10}, true);
        return input;
    });
    AddFloor(runtime, 20.0f);  // not what the source gives
    NavMeshSurface& surface = AddSurface(runtime);
    // No frame has run yet, so the one call came from adding the surface.
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(surface.navMesh());
    EXPECT_TRUE(surface.navMesh()->SamplePosition({50, 0, 0}, 0.5f));
    EXPECT_FALSE(surface.navMesh()->SamplePosition({0, 0, 0}, 0.5f));
    // The system-wide query must reach the surface's mesh as well.
    EXPECT_TRUE(runtime.navigation().SamplePosition({50, 0, 0}, 0.5f));
}

TEST(NavigationSystem, StaticCollidersAreTheLevelWhenTheSceneHasThem) {
    Runtime runtime;
    AddFloor(runtime, 20.0f);  // drawn only: not walked on once colliders exist
    Object& ground = runtime.CreateObject("Ground");
    ground.transform().SetPosition({50, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {10, 1, 10};
    Object& zone = runtime.CreateObject("Zone");
    // The trigger lies where the drawn floor is, so the failed probe at the origin rules out both.
    zone.transform().SetPosition({0, -0.5f, 0});
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.size = {10, 1, 10};
    trigger.isTrigger = true;  // a trigger is no floor

    NavMeshSurface& surface = AddSurface(runtime);
    ASSERT_TRUE(surface.navMesh());
    EXPECT_TRUE(surface.navMesh()->SamplePosition({50, 0, 0}, 0.5f));
    EXPECT_FALSE(surface.navMesh()->SamplePosition({0, 0, 0}, 0.5f));
}

}  // namespace
}  // namespace engine::test
