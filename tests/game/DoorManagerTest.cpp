/*
 * Drives the two door managers through a physics trigger: a walker with a character controller is
 * teleported into a box volume and out again, and the doors are then checked for having left their
 * closed state. The fixture builds the volume and the walker first. A test adds its doors and a
 * manager on the volume, links them, and only then calls Enter.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/runtime/Runtime.h"
#include "fps/door/SlidingDoor.h"
#include "game/HoriDoorManager.h"
#include "game/VertDoorManager.h"

namespace game {
namespace {

fps::SlidingDoor& AddDoor(engine::Runtime& runtime, const char* name, glm::vec3 offset) {
    engine::Object& door = runtime.CreateObject(name);
    door.transform().SetPosition({0, 1, 5});
    auto& sliding = door.AddComponent<fps::SlidingDoor>();
    sliding.openOffset = offset;
    return sliding;
}

// A trigger volume at z = 5 and a walker that steps into it and out again.
class DoorTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        volume = &runtime.CreateObject("DoorTrigger");
        volume->transform().SetPosition({0, 1, 5});
        auto& box = volume->AddComponent<engine::BoxCollider>();
        box.size = {3, 2, 3};
        box.isTrigger = true;
        walker = &runtime.CreateObject("Walker");
        walker->AddComponent<engine::CharacterController>();
        // Lets the new components run with the walker still at the origin, outside the box, which
        // spans z 3.5 to 6.5, so that the later move counts as an entry.
        runtime.RunFrames(2);
    }
    void Enter() {
        walker->transform().SetPosition({0, 1, 5});
        runtime.RunFor(0.1);
    }
    void Leave() {
        walker->transform().SetPosition({0, 1, -5});
        runtime.RunFor(0.1);
    }

    engine::Runtime runtime;
    engine::Object* volume = nullptr;
    engine::Object* walker = nullptr;
};

TEST_F(DoorTriggerTest, EnteringOpensBothClosedDoorsAndASecondEntryDoesNotRestartThem) {
    auto& left = AddDoor(runtime, "Left", {-1.5f, 0, 0});
    auto& right = AddDoor(runtime, "Right", {1.5f, 0, 0});
    auto& manager = volume->AddComponent<HoriDoorManager>();
    manager.door1 = &left;
    manager.door2 = &right;
    Enter();
    EXPECT_FALSE(left.closed);
    EXPECT_FALSE(right.closed);

    Leave();
    // The left door slides from x = 0 towards -1.5, so a smaller x after the second entry means
    // the slide went on. The slide has to last longer than the two visits, because a door already
    // at its end could not get below this value.
    float travelled = left.transform().position().x;
    Enter();
    EXPECT_LT(left.transform().position().x, travelled);  // still sliding on, not back at the start
}

TEST_F(DoorTriggerTest, AVerticalDoorOpensAndAMissingDoorIsSkipped) {
    auto& shutter = AddDoor(runtime, "Shutter", {0, 2, 0});
    volume->AddComponent<VertDoorManager>().door1 = &shutter;
    volume->AddComponent<HoriDoorManager>();  // no doors assigned
    Enter();
    EXPECT_FALSE(shutter.closed);
}

}  // namespace
}  // namespace game
