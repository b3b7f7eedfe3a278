#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Runtime.h"
#include "fps/RegisterTypes.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/look/LadderVolume.h"
#include "tests/fps/PhysicsBoxes.h"

namespace fps::test {
namespace {

// Counts what a ladder tells it.
class ClimberProbe : public engine::Component, public ILadderClimber {
public:
    void EnterLadder(const LadderVolume& ladder) override {
        ++entered;
        facing = ladder.LadderForward();
    }
    void ExitLadder(const LadderVolume&) override { ++exited; }
    int entered = 0;
    int exited = 0;
    glm::vec3 facing{0.0f};
};

TEST(LadderVolume, ABodyOnTheLadderClimbsAlongItsFacingUntilItLeaves) {
    engine::Runtime runtime;
    RegisterTypes(runtime.types());
    engine::BoxCollider& volume = AddBox(runtime, "Ladder", {0, 1, 5}, {1, 2, 1});
    volume.isTrigger = true;
    volume.object().transform().SetEulerAngles({0, 90, 0});  // the rungs face +x
    volume.object().AddComponent<LadderVolume>();

    engine::Object& player = runtime.CreateObject("Player");
    player.transform().SetPosition({0, 1, 0});
    player.AddComponent<engine::CharacterController>();
    auto& look = player.AddComponent<FirstPersonLook>();
    auto& climber = player.AddComponent<ClimberProbe>();
    runtime.RunFrames(2);
    ASSERT_FALSE(look.climbing);

    player.transform().SetPosition({0, 1, 5});
    runtime.RunFor(0.1);
    EXPECT_TRUE(look.climbing);
    EXPECT_NEAR(look.ladderforward.x, 1.0f, 1e-4f);
    EXPECT_EQ(climber.entered, 1);
    EXPECT_NEAR(climber.facing.x, 1.0f, 1e-4f);

    player.transform().SetPosition({0, 1, 0});
    runtime.RunFor(0.1);
    EXPECT_FALSE(look.climbing);
    EXPECT_EQ(climber.exited, 1);
}

// Two volumes overlapping along a ladder, the upper part turned to face +x.
struct TwoPartLadder {
    explicit TwoPartLadder(engine::Runtime& runtime) {
        RegisterTypes(runtime.types());
        for (float z : {5.0f, 6.5f}) {
            engine::BoxCollider& volume = AddBox(runtime, "Ladder", {0, 1, z}, {1, 2, 2});
            volume.isTrigger = true;
            if (z > 6.0f) volume.object().transform().SetEulerAngles({0, 90, 0});
            volume.object().AddComponent<LadderVolume>();
        }
        engine::Object& body = runtime.CreateObject("Player");
        body.transform().SetPosition({0, 1, 0});
        body.AddComponent<engine::CharacterController>();
        look = &body.AddComponent<FirstPersonLook>();
        climber = &body.AddComponent<ClimberProbe>();
        player = &body;
    }
    engine::Object* player;
    FirstPersonLook* look;
    ClimberProbe* climber;
};

TEST(LadderVolume, ABodyKeepsClimbingUntilItHasLeftEveryOverlappingVolume) {
    engine::Runtime runtime;
    TwoPartLadder ladder(runtime);
    runtime.RunFrames(2);

    struct Step {
        float z;
        bool climbing;
        float facingX;  // of ladderforward while climbing
        int entered, exited;
    };
    const Step steps[] = {
        {4.5f, true, 0.0f, 1, 0},   // in the lower part only
        {5.75f, true, 1.0f, 2, 0},  // in both: the upper part was entered last
        {7.0f, true, 1.0f, 2, 1},   // out of the lower part, still in the upper
        {5.75f, true, 0.0f, 3, 1},  // back into both: the lower part was entered last
        {4.5f, true, 0.0f, 3, 2},   // out of the upper part, still in the lower
        {0.0f, false, 0.0f, 3, 3},  // off the ladder
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.z);
        ladder.player->transform().SetPosition({0, 1, step.z});
        runtime.RunFor(0.1);
        EXPECT_EQ(ladder.look->climbing, step.climbing);
        if (step.climbing) {
            EXPECT_NEAR(ladder.look->ladderforward.x, step.facingX, 1e-4f);
        }
        EXPECT_EQ(ladder.climber->entered, step.entered);
        EXPECT_EQ(ladder.climber->exited, step.exited);
    }
}

TEST(LadderVolume, ABodyWithSeveralCollidersLeavesOnlyWithTheLastOfThem) {
    engine::Runtime runtime;
    TwoPartLadder ladder(runtime);
    engine::BoxCollider& hand =
        AddBox(runtime, "Hand", {0, 1.5f, 0}, {0.2f, 0.2f, 0.2f}, 0, ladder.player);
    hand.object().AddComponent<engine::Rigidbody>().isKinematic = true;  // moves with the body
    runtime.RunFrames(2);

    ladder.player->transform().SetPosition({0, 1, 4.5f});
    runtime.RunFor(0.1);
    ASSERT_TRUE(ladder.look->climbing);
    hand.SetEnabled(false);  // the hand leaves; the controller's capsule stays on the ladder
    runtime.RunFor(0.1);
    EXPECT_TRUE(ladder.look->climbing);
    EXPECT_EQ(ladder.climber->entered, 1);
    EXPECT_EQ(ladder.climber->exited, 0);

    ladder.player->transform().SetPosition({0, 1, 0});
    runtime.RunFor(0.1);
    EXPECT_FALSE(ladder.look->climbing);
    EXPECT_EQ(ladder.climber->exited, 1);
}

}  // namespace
}  // namespace fps::test
