/*
 * Checks the ray, sphere cast and overlap queries for layer masks, trigger handling, hit data and
 * the order of results. QueryArena lines up a trigger and two solid boxes along z, so the box that
 * a query returns shows which filter was applied. The queries are static functions that take no
 * runtime, whereas the global trigger setting belongs to the runtime's physics world. Every test
 * steps the runtime after building or changing its arena and before it queries.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

constexpr int kPlayerLayer = 8;

// Along +z from the origin: a trigger at 2, a box on the player layer at 4, a default box at 6.
struct QueryArena {
    // Must stay the first member: the initialisers below call Make, which already uses the
    // runtime, and members are initialised in the order of declaration.
    Runtime runtime;
    BoxCollider& trigger = Make("Trigger", 2, 0, true);
    BoxCollider& player = Make("PlayerBox", 4, kPlayerLayer, false);
    BoxCollider& wall = Make("Wall", 6, 0, false);

    // Each box is 1 m wide, so its near face lies at z - 0.5 and its far face at z + 0.5.
    BoxCollider& Make(const char* name, float z, int layer, bool isTrigger) {
        BoxCollider& box = AddBox(runtime, name, {0, 0, z}, {1, 1, 1});
        box.object().SetLayer(layer);
        box.isTrigger = isTrigger;
        return box;
    }
};

TEST(PhysicsQuery, RaycastHonoursTheLayerMaskAndTheTriggerOption) {
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        const char* expected;  // null: no hit
    };
    // A mask has one bit per layer; this clears bit 8 and leaves the others set.
    const int allButPlayer = ~(1 << kPlayerLayer);
    // In the first two rows the global setting contradicts the explicit option, which must win.
    // The two UseGlobal rows differ in that setting alone and so find different boxes.
    const Case cases[] = {
        {Physics::kAllLayers, QueryTriggerInteraction::Collide, false, "Trigger"},
        {Physics::kAllLayers, QueryTriggerInteraction::Ignore, true, "PlayerBox"},
        {Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, true, "Trigger"},
        {Physics::kAllLayers, QueryTriggerInteraction::UseGlobal, false, "PlayerBox"},
        {allButPlayer, QueryTriggerInteraction::Ignore, true, "Wall"},
        {1 << kPlayerLayer, QueryTriggerInteraction::Collide, true, "PlayerBox"},
        {0, QueryTriggerInteraction::Collide, true, nullptr},
    };
    QueryArena arena;
    arena.runtime.Step();
    for (const Case& test : cases) {
        arena.runtime.physics().queriesHitTriggers = test.globalHitsTriggers;
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, test.mask, test.triggers);
        // An ASSERT, so that neither an unfilled hit nor a null expected name is compared below.
        ASSERT_EQ(found, test.expected != nullptr) << test.mask << " " << int(test.triggers);
        if (found) {
            EXPECT_EQ(hit.object->name(), test.expected) << test.mask;
        }
    }
}

TEST(PhysicsQuery, AHitGivesColliderPointNormalAndDistance) {
    QueryArena arena;
    arena.runtime.Step();
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come out in metres, 3.5 to
    // the near face of the box at z = 4, and not in multiples of the vector.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, 100, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &arena.player);
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.point - glm::vec3(0, 0, 3.5f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(hit.normal - glm::vec3(0, 0, -1)), 0.0f, 1e-4f);
    // Short of the box, nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.4f, Physics::kAllLayers,
                                  QueryTriggerInteraction::Ignore));
}

TEST(PhysicsQuery, RaycastAllListsEveryHitNearestFirst) {
    QueryArena arena;
    arena.runtime.Step();
    // Cast from the far end, the ray meets the boxes in the reverse of their creation order, so
    // the result must really be sorted by distance. The wall's far face at 6.5 is 3.5 from the
    // start.
    std::vector<RaycastHit> hits = Physics::RaycastAll(
        {0, 0, 10}, {0, 0, -1}, 100, Physics::kAllLayers, QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &arena.wall);
    EXPECT_EQ(hits[1].collider, &arena.player);
    EXPECT_EQ(hits[2].collider, &arena.trigger);
    EXPECT_NEAR(hits[0].distance, 3.5f, 1e-4f);
}

TEST(PhysicsQuery, SphereCastAndOverlapSphereReachWhatARayMisses) {
    QueryArena arena;
    arena.runtime.Step();
    // 0.8 to the side of the boxes' axis: a thin ray passes them, a 0.5 m sphere does not.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, 100));
    RaycastHit hit;
    // The boxes reach 0.5 to the side, which leaves a gap of 0.3 to the ray's line, less than the
    // sphere's radius.
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, Physics::kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, &arena.player);
    // The sphere covers z = 1.8 to 4.2. The trigger ends at 2.5 and the player box begins at 3.5,
    // so both overlap, while the wall begins at 5.5.
    std::vector<Collider*> near = Physics::OverlapSphere({0, 0, 3}, 1.2f, Physics::kAllLayers,
                                                         QueryTriggerInteraction::Collide);
    EXPECT_EQ(near, (std::vector<Collider*>{&arena.trigger, &arena.player}));
}

// A query for a layer that holds few of the world's colliders tests only those; one that asks for
// the crowd walks the broadphase. Either way it finds what overlaps, in joining order.
TEST(PhysicsQuery, OverlapSphereFindsTheSameForFewLayersAsForMany) {
    constexpr int kCrowdLayer = 9;
    Runtime runtime;
    std::vector<Collider*> crowdInside;
    for (int i = 0; i < 40; ++i) {
        // The first four stand at x = -1, -0.5, 0 and 0.5, within the query sphere of radius 1.6.
        // The others start at 5.4, well outside, and serve to make the crowd layer a large one.
        const float x = i < 4 ? 0.5f * float(i) - 1.0f : 3.0f + 0.6f * float(i);
        BoxCollider& member = AddBox(runtime, "Crowd", {x, 0, -1}, {0.4f, 0.4f, 0.4f});
        member.object().SetLayer(kCrowdLayer);
        if (i < 4) crowdInside.push_back(&member);
    }
    BoxCollider& near = AddBox(runtime, "Near", {0, 0, 1}, {0.5f, 0.5f, 0.5f});
    BoxCollider& zone = AddBox(runtime, "Zone", {1, 0, 0}, {0.5f, 0.5f, 0.5f});
    BoxCollider& far = AddBox(runtime, "Far", {0, 0, 9}, {0.5f, 0.5f, 0.5f});
    zone.isTrigger = true;
    for (BoxCollider* box : {&near, &zone}) box->object().SetLayer(kPlayerLayer);
    runtime.Step();
    // Moved in and onto the player layer at run time: the queries follow.
    far.object().SetLayer(kPlayerLayer);
    far.transform().SetPosition({-1, 0, 0});
    runtime.Step();

    // Far joined last and keeps that place although it changed layer and position later. The
    // vectors are compared element by element, so the order counts.
    std::vector<Collider*> all = crowdInside;
    all.insert(all.end(), {&near, &zone, &far});
    struct Case {
        int mask;
        QueryTriggerInteraction triggers;
        std::vector<Collider*> expected;
    };
    const int players = 1 << kPlayerLayer;
    const Case cases[] = {
        {players, QueryTriggerInteraction::Collide, {&near, &zone, &far}},
        {players, QueryTriggerInteraction::Ignore, {&near, &far}},
        {players | (1 << kCrowdLayer), QueryTriggerInteraction::Collide, all},
        {1 << kCrowdLayer, QueryTriggerInteraction::Ignore, crowdInside},
        {1, QueryTriggerInteraction::Collide, {}},  // Far has left the default layer
        {0, QueryTriggerInteraction::Collide, {}},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.6f, test.mask, test.triggers), test.expected)
            << test.mask << " " << int(test.triggers);
    }
}

TEST(PhysicsQuery, QueriesSeeAnObjectMovedThisFrame) {
    QueryArena arena;
    arena.runtime.Step();
    // Moves the wall from behind the other boxes to the front; a query that used the old position
    // would return one of the others.
    arena.wall.transform().SetPosition({0, 0, 1});
    arena.runtime.Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &arena.wall);
}

}  // namespace
}  // namespace engine::test
