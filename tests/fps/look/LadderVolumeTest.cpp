#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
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

}  // namespace
}  // namespace fps::test
