/*
 * Follows the player's health from damage and pickups through to the health bar, the OnDie event
 * and the level-loss report. The fixture starts a runtime on a temporary content folder and
 * registers a recorder as the game controller, so a death shows up both in a counter and in the
 * reports that reach the recorder. Each test starts from a fresh player at 100 health.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "fps/weapons/Weapon.h"
#include "game/HealthPickup.h"
#include "game/PlayerHealthManager.h"
#include "kit/game/GameManager.h"
#include "kit/game/IGameController.h"

namespace game {
namespace {

// Records the reports the game manager forwards.
class LossRecorder : public engine::Component, public tessel::IGameController {
public:
    void CheckLevelStatus(int32_t reasonIndex) override { checks.push_back(reasonIndex); }
    void TaskComplete() override {}
    void DayComplete() override {}
    void SwitchPlayer(int32_t, bool) override {}
    std::vector<int32_t> checks;
};

// A player with 100 health and a health bar, and a registered game controller.
class PlayerHealthTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefab has to be on disk before the runtime starts on this folder and the game
        // manager is initialised.
        std::filesystem::create_directories(folder.root / "content/resources/Prefabs");
        std::ofstream(folder.root / "content/resources/Prefabs/Fader.json")
            << R"({"template": {"name": "Fader", "components": [{"type": "CanvasGroup"}]}})";
        runtime = folder.Start();
        engine::Object& gc = runtime->CreateObject("GameController");
        gc.SetTag(tessel::GameManager::kGameControllerTag);
        controller = &gc.AddComponent<LossRecorder>();
        // Called only once the tagged object carries its recorder, so that the game manager has a
        // controller to forward reports to.
        tessel::GameManager::Instance().InitializeGC();
        engine::Object& player = runtime->CreateObject("Player");
        health = &player.AddComponent<PlayerHealthManager>();
        bar = &runtime->CreateObject("HealthBar").AddComponent<engine::Image>();
        health->healthBar = bar;
        health->OnDie.AddListener([this] { ++deaths; });
        runtime->Step();
    }
    void Heal(float amount) {
        engine::Object& kit = runtime->CreateObject("Medkit");
        kit.AddComponent<HealthPickup>().healthAmount = amount;
        kit.GetComponent<HealthPickup>()->Interact();
        // The used pickup is gone only after this frame, which the search for "Medkit" in the
        // first test relies on.
        runtime->Step();
    }

    // Declared before the runtime, so it is destroyed after it and the content folder outlives its
    // user.
    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    LossRecorder* controller = nullptr;
    PlayerHealthManager* health = nullptr;
    engine::Image* bar = nullptr;
    int deaths = 0;
};

TEST_F(PlayerHealthTest, AHealthPickupHealsUpToFullHealthAndIsGone) {
    struct Case {
        float before;
        float after;
    };
    // 90 + 25 stops at 100, and a pickup used at full health is consumed all the same.
    for (Case c : {Case{10, 35}, Case{90, 100}, Case{100, 100}}) {
        SCOPED_TRACE("health " + std::to_string(c.before));
        health->health = c.before;
        Heal(25.0f);
        EXPECT_FLOAT_EQ(health->health, c.after);
        EXPECT_FLOAT_EQ(bar->fillAmount(), c.after / 100.0f);
        EXPECT_EQ(runtime->Find("Medkit"), nullptr);
    }
}

TEST_F(PlayerHealthTest, DeathComesOnceAndLosesTheLevelOnce) {
    health->GetDamage(80.0f);
    health->GetDamage(30.0f);  // 20 left: 30 more is a death
    EXPECT_FALSE(health->alive);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(controller->checks, std::vector<int32_t>{0});

    health->GetDamage(10.0f);
    Heal(50.0f);  // healing after death moves the bar but brings nobody back
    health->GetDamage(60.0f);
    EXPECT_FALSE(health->alive);
    // Health is not held at zero: 100 - 80 - 30 gives -10, and the pickup's 50 brings it to 40.
    // Both hits after death are ignored, or the result would be lower.
    EXPECT_FLOAT_EQ(health->health, 40.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(controller->checks.size(), 1u);
}

TEST_F(PlayerHealthTest, AWeaponsHitReachesThePlayersHealth) {
    engine::Object& limb = runtime->CreateObject("Arm");
    limb.transform().SetParent(&health->object().transform(), false);
    // The search starts at the limb, which has no health of its own, and must find the component
    // on its parent.
    fps::IDamagable* target = fps::DamagableOf(limb);
    ASSERT_EQ(target, static_cast<fps::IDamagable*>(health));
    target->GetDamage(25.0f);
    EXPECT_FLOAT_EQ(health->health, 75.0f);
}

}  // namespace
}  // namespace game
