#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>

#include "GameTestRuntime.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/TriggerEvents.h"

namespace game {
namespace {

// A trigger volume at the origin with a sound, and two moving bodies far from it: the player
// (tagged "Player", with a child collider "Hand") and an enemy (tagged "Enemy").
class TriggerEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.root / "content/resources/Sounds");
        std::filesystem::copy_file(QUILLON_SOURCE_DIR
                                   "/tests/fps/fixtures/content/resources/Sounds/DoorSlide.wav",
                                   folder.root / "content/resources/Sounds/Chime.wav");
        runtime = folder.Start();
        volume = &runtime->CreateObject("Volume");
        auto& box = volume->AddComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 2, 2};
        source = &volume->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        trigger = &volume->AddComponent<TriggerEvents>();
        trigger->triggerSound = engine::AssetRef<engine::AudioClip>("Sounds/Chime");
        player = &Body("Player", "Player", {10, 0, 0});
        hand = &runtime->CreateObject("Hand");
        hand->transform().SetParent(&player->transform(), false);
        hand->transform().SetLocalPosition({0.4f, 0, 0});
        hand->AddComponent<engine::BoxCollider>().size = {0.2f, 0.2f, 0.2f};
        enemy = &Body("Enemy", "Enemy", {-10, 0, 0});
    }
    engine::Object& Body(const std::string& name, const std::string& tag, glm::vec3 at) {
        engine::Object& body = runtime->CreateObject(name);
        body.SetTag(tag);
        body.transform().SetPosition(at);
        body.AddComponent<engine::Rigidbody>().isKinematic = true;
        body.AddComponent<engine::BoxCollider>().size = {0.5f, 0.5f, 0.5f};
        return body;
    }
    // An entry counting how often it fired on entering and on leaving.
    struct Fired {
        int enter = 0;
        int exit = 0;
    };
    Fired& Entry(TriggerWithTag entry) {
        Fired& counts = fired.emplace_back();
        entry.OnTriggerEnter.AddListener([&counts] { ++counts.enter; });
        entry.OnTriggerExit.AddListener([&counts] { ++counts.exit; });
        trigger->triggerEventsList.push_back(std::move(entry));
        return counts;
    }
    void MoveTo(engine::Object& body, glm::vec3 at) {
        body.transform().SetPosition(at);
        runtime->RunFor(0.1);
    }

    test::GameFolder folder;
    // Stable references, and outliving the runtime, whose end may still raise exits.
    std::deque<Fired> fired;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* volume = nullptr;
    engine::AudioSource* source = nullptr;
    TriggerEvents* trigger = nullptr;
    engine::Object* player = nullptr;
    engine::Object* hand = nullptr;
    engine::Object* enemy = nullptr;
};

TEST_F(TriggerEventsTest, ATagFilteredEntryFiresOnlyForItsTagAnUnfilteredOneForAll) {
    Fired& players = Entry({.compareTag = true, .tag = "Player"});
    Fired& anything = Entry({});
    runtime->Step();
    MoveTo(*enemy, {0, 0, 0});
    EXPECT_EQ(players.enter, 0);
    EXPECT_EQ(anything.enter, 1);
    MoveTo(*enemy, {-10, 0, 0});
    EXPECT_EQ(anything.exit, 1);

    MoveTo(*player, {0, 0, 0});   // the body and its hand: two colliders enter
    EXPECT_EQ(players.enter, 1);  // the hand is not tagged
    EXPECT_EQ(anything.enter, 3);
    MoveTo(*player, {10, 0, 0});
    EXPECT_EQ(players.exit, 1);
    EXPECT_EQ(anything.exit, 3);
}

TEST_F(TriggerEventsTest, MatchingAnObjectCountsItsChildrenOnEnteringButNotOnLeaving) {
    Fired& matched = Entry({.matchObject = true, .objectToMatch = player->ref()});
    // Unfiltered, but naming the player: on leaving it skips the player's children.
    Fired& unfiltered = Entry({.objectToMatch = player->ref()});
    runtime->Step();
    MoveTo(*player, {0, 0, 0});
    EXPECT_EQ(matched.enter, 2);
    EXPECT_EQ(unfiltered.enter, 2);
    MoveTo(*player, {10, 0, 0});
    EXPECT_EQ(matched.exit, 1);
    EXPECT_EQ(unfiltered.exit, 1);

    MoveTo(*enemy, {0, 0, 0});
    MoveTo(*enemy, {-10, 0, 0});
    EXPECT_EQ(matched.enter, 2);
    EXPECT_EQ(matched.exit, 1);
    EXPECT_EQ(unfiltered.enter, 3);
    EXPECT_EQ(unfiltered.exit, 2);
}

TEST_F(TriggerEventsTest, TheSoundPlaysOncePerEnteringColliderWhetherOrNotAnEntryFired) {
    Entry({.compareTag = true, .tag = "Player"});
    Entry({.compareTag = true, .tag = "Player"});
    runtime->Step();
    MoveTo(*enemy, {0, 0, 0});  // no entry fires
    EXPECT_EQ(source->oneShotCount(), 1u);
    MoveTo(*enemy, {-10, 0, 0});  // leaving is silent
    EXPECT_EQ(source->oneShotCount(), 1u);
    MoveTo(*player, {0, 0, 0});  // two colliders, two entries firing for one of them
    EXPECT_EQ(source->oneShotCount(), 3u);
}

TEST_F(TriggerEventsTest, SwitchingOffStopsReactingAtOnceAndHidesTheObjectAfterTheDelay) {
    trigger->disableObjectOnTrigger = true;
    trigger->disableDelay = 2.0f;
    Fired& first = Entry({});
    Fired& second = Entry({});
    int inits = 0;
    trigger->OnInit.AddListener([&] { ++inits; });
    runtime->Step();
    EXPECT_EQ(inits, 1);
    MoveTo(*enemy, {0, 0, 0});
    EXPECT_EQ(first.enter, 1);  // both entries of the firing call still fire
    EXPECT_EQ(second.enter, 1);
    MoveTo(*player, {0, 0, 0});
    MoveTo(*enemy, {-10, 0, 0});
    EXPECT_EQ(first.enter, 1);
    EXPECT_EQ(first.exit, 0);
    EXPECT_EQ(source->oneShotCount(), 1u);
    EXPECT_TRUE(volume->activeSelf());
    runtime->RunFor(1.5);  // about 1.8 s after firing
    EXPECT_TRUE(volume->activeSelf());
    runtime->RunFor(0.4);
    EXPECT_FALSE(volume->activeSelf());
    EXPECT_EQ(inits, 1);
}

}  // namespace
}  // namespace game
