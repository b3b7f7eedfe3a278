#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Runtime.h"
#include "game/IInteractable.h"
#include "game/InputExtended.h"
#include "game/InteractionManager.h"

namespace game {
namespace {

// Counts the uses it receives.
class UseCounter : public engine::Component, public IInteractable {
public:
    void Interact() override { ++uses; }
    int uses = 0;
};

// A player at the origin looking along +z with a 3 m reach, an interact button, and a crate
// whose collider is a child of the object that is used.
class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime.input().Configure({{.name = "Mouse ScrollWheel"}}, {{.name = "Interact"}});
        engine::Object& player = runtime.CreateObject("Player");
        player.AddComponent<InputExtended>();
        interaction = &player.AddComponent<InteractionManager>();
        interaction->detectionRange = 3.0f;
        button = &runtime.CreateObject("InteractButton");
        button->SetActive(false);
        interaction->interactButton = button;
        crate = &runtime.CreateObject("Crate");
        counter = &crate->AddComponent<UseCounter>();
        lid = &runtime.CreateObject("Lid");
        lid->transform().SetParent(&crate->transform(), false);
        lid->AddComponent<engine::BoxCollider>();
    }
    void PlaceCrate(float distance) {
        crate->transform().SetPosition({0, 0, distance});
        runtime.RunFrames(2);
    }
    void PressInteract() {
        runtime.input().FeedButtonTap("Interact");
        runtime.RunFrames(3);
    }

    engine::Runtime runtime;
    InteractionManager* interaction = nullptr;
    engine::Object* button = nullptr;
    engine::Object* crate = nullptr;
    engine::Object* lid = nullptr;
    UseCounter* counter = nullptr;
};

TEST_F(InteractionTest, OutOfRangeHidesTheButtonAndIgnoresThePress) {
    PlaceCrate(5.0f);
    EXPECT_FALSE(button->activeSelf());
    PressInteract();
    EXPECT_EQ(counter->uses, 0);

    PlaceCrate(2.5f);
    EXPECT_TRUE(button->activeSelf());
    PressInteract();
    EXPECT_EQ(counter->uses, 1);  // on the parent of the collider hit, once per press

    PlaceCrate(5.0f);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(InteractionTest, ATaggedObjectWithoutAnInteractableShowsTheButtonOnly) {
    runtime.Destroy(*counter);
    lid->SetTag("Interactable");  // the tag counts on the collider's own object
    PlaceCrate(2.0f);
    EXPECT_TRUE(button->activeSelf());
    PressInteract();  // nothing to call, nothing breaks
    EXPECT_TRUE(button->activeSelf());
}

TEST_F(InteractionTest, TheOnScreenInteractActionUsesToo) {
    PlaceCrate(2.0f);
    runtime.input().FeedVirtualButton("Interact", true);
    runtime.RunFrames(3);
    runtime.input().FeedVirtualButton("Interact", false);
    runtime.RunFrames(2);
    EXPECT_EQ(counter->uses, 1);
}

}  // namespace
}  // namespace game
