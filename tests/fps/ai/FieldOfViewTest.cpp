/*
 * Checks when a viewer reports a target, by placing a box around it and letting simulated time
 * pass. ViewScene builds the viewer and the player box, and the tests read canSeeTarget and
 * visibleTargets after running the runtime. The answer is refreshed at intervals and not on each
 * frame, so the time run before a check matters as much as the positions.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "fps/RegisterTypes.h"
#include "fps/ai/FieldOfView.h"
#include "tests/fps/PhysicsBoxes.h"

namespace fps::test {
namespace {

constexpr int kPlayerLayer = 8;

// A viewer at the origin facing +z (90° cone, 10 m) whose own arm sits in front of its eye, and a
// player box somewhere.
struct ViewScene {
    explicit ViewScene(glm::vec3 player) {
        RegisterTypes(runtime.types());
        engine::Object& enemy = runtime.CreateObject("Enemy");
        AddBox(runtime, "Body", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 1.0f}, 0, &enemy);
        AddBox(runtime, "Arm", {0.0f, 0.0f, 0.8f}, {0.3f, 0.3f, 0.3f}, 0, &enemy);
        view = &enemy.AddComponent<FieldOfView>();
        view->viewRadius = 10.0f;
        view->viewAngle = 90.0f;
        // The mask is a bit set, so layer 8 becomes 1 << 8 = 256; the viewer's own boxes on layer
        // 0 are not targets.
        view->targetMask = 1 << kPlayerLayer;
        target = &AddBox(runtime, "Player", player, {0.5f, 0.5f, 0.5f}, kPlayerLayer).object();
    }

    engine::Runtime runtime;
    FieldOfView* view = nullptr;
    engine::Object* target = nullptr;
};

TEST(FieldOfView, SeesATargetInFrontOnlyInsideItsConeAndReachAndWithNothingBetween) {
    struct Case {
        const char* where;
        glm::vec3 player;
        bool wall;  // 3 m ahead, across the view
        bool seen;
    };
    // The 90° cone reaches 45° to either side. {3, 0, 6} is about 27° off the axis and inside, {6,
    // 0, 3} about 63° and outside. At 10.2 m the box's near face is at 9.95 m, so the radius must
    // be measured to the target's position.
    const Case cases[] = {
        {"in front", {0, 0, 6}, false, true},
        {"off to the side inside the cone", {3, 0, 6}, false, true},
        {"behind a wall", {0, 0, 6}, true, false},
        {"behind its back", {0, 0, -6}, false, false},
        {"outside the cone", {6, 0, 3}, false, false},
        {"beyond its radius, its box just inside", {0, 0, 10.2f}, false, false},
    };
    for (const Case& test : cases) {
        ViewScene scene(test.player);
        if (test.wall) AddBox(scene.runtime, "Wall", {0, 0, 3}, {6, 3, 0.2f});
        scene.runtime.RunFor(0.25);  // one refresh after the scene is complete
        EXPECT_EQ(scene.view->canSeeTarget, test.seen) << test.where;
        // This has to be an ASSERT: the element read below exists only if the size is right.
        ASSERT_EQ(scene.view->visibleTargets.size(), test.seen ? 1u : 0u) << test.where;
        if (test.seen) {
            EXPECT_EQ(scene.view->visibleTargets[0].get(), scene.target);
        }
    }
}

TEST(FieldOfView, TheAnswerChangesAtTheNextRefreshOnly) {
    ViewScene scene({0, 0, -6});
    scene.runtime.RunFrames(1);
    ASSERT_FALSE(scene.view->canSeeTarget);

    scene.target->transform().SetPosition({0, 0, 6});
    // After 0.1 s the old answer must still stand; the further 0.15 s makes 0.25 s since the move,
    // enough for a refresh.
    scene.runtime.RunFor(0.1);
    EXPECT_FALSE(scene.view->canSeeTarget);
    scene.runtime.RunFor(0.15);
    EXPECT_TRUE(scene.view->canSeeTarget);
}

}  // namespace
}  // namespace fps::test
