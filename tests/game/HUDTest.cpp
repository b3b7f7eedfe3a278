#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameTestRuntime.h"
#include "HudTestScene.h"
#include "core/EnumTable.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/GameTutorial.h"
#include "game/HUD.h"
#include "kit/game/GameManager.h"

namespace game {
namespace {

using tessel::GameState;

class HUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(HUD::kTouchControlsVariable);
        scene.reset();
        runtime.reset();
        runtime = folder.Start();
        scene = std::make_unique<test::HudTestScene>(*runtime);
    }
    void TearDown() override { unsetenv(HUD::kTouchControlsVariable); }
    HUD& hud() const { return *scene->hud; }
    bool Captured() const { return runtime->input().pointer().cursorLocked(); }
    void SetState(GameState state) {
        tessel::GameManager::Instance().CurrentGameState = state;
        runtime->Step();
    }

    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<test::HudTestScene> scene;
};

TEST_F(HUDTest, StartAsksForSixtyFramesAndHidesTheInteractButtonAndTouchControls) {
    runtime->Step();
    EXPECT_EQ(runtime->time().targetFrameRate(), 60);
    EXPECT_FALSE(scene->Shown(hud().interactButton));
    EXPECT_FALSE(scene->Shown(hud().touchControls));
    EXPECT_FALSE(hud().touchControlsShown());
    EXPECT_EQ(HUD::Instance(), &hud());
}

TEST_F(HUDTest, TheDesktopFlagShowsTheTouchControlsAndLeavesTheMouseFree) {
    for (const char* value : {"1", "0", "yes"}) {
        SCOPED_TRACE(value);
        SetUp();
        setenv(HUD::kTouchControlsVariable, value, 1);
        runtime->Step();
        bool shown = std::string(value) == "1";
        EXPECT_EQ(scene->Shown(hud().touchControls), shown);
        EXPECT_EQ(Captured(), !shown);
    }
}

TEST_F(HUDTest, ButtonsCrosshairsHealthAndAmmunitionFollowTheirCalls) {
    runtime->Step();
    hud().EnableWeaponCrosshair(true);
    EXPECT_TRUE(scene->Shown(hud().weaponCrosshair));
    EXPECT_FALSE(scene->Shown(hud().normalCrosshair));
    hud().EnableWeaponCrosshair(false);
    EXPECT_FALSE(scene->Shown(hud().weaponCrosshair));
    EXPECT_TRUE(scene->Shown(hud().normalCrosshair));

    struct Toggle {
        void (HUD::*call)(bool);
        engine::Ref<engine::Object> HUD::*button;
    };
    for (Toggle t : {Toggle{&HUD::ToggleInteractButton, &HUD::interactButton},
                     Toggle{&HUD::ToggleFireButton, &HUD::fireButton},
                     Toggle{&HUD::ToggleReloadButton, &HUD::reloadButton},
                     Toggle{&HUD::ToggleWeaponSwitchButton, &HUD::weaponSwitchButton}}) {
        for (bool state : {true, false, true}) {
            (hud().*t.call)(state);
            EXPECT_EQ(scene->Shown(hud().*t.button), state) << (hud().*t.button)->name();
        }
    }

    hud().UpdateHealthBar(0.4f);
    EXPECT_FLOAT_EQ(hud().healthBar->fillAmount(), 0.4f);
    hud().UpdateAmmoText("07 / 120");
    EXPECT_EQ(hud().ammoText->text, "07 / 120");
}

TEST_F(HUDTest, TheMouseIsCapturedInPlayAndFreeInMenusAndResults) {
    runtime->Step();
    EXPECT_TRUE(Captured());
    struct Case {
        GameState state;
        bool captured;
    };
    for (Case c : {Case{GameState::GamePaused, false}, Case{GameState::GameResumed, true},
                   Case{GameState::GameWin, false}, Case{GameState::None, true},
                   Case{GameState::GameLoose, false}}) {
        SetState(c.state);
        EXPECT_EQ(Captured(), c.captured) << quillon::shared::NameOf(c.state);
    }
    SetState(GameState::GameResumed);
    scene->hud->object().SetActive(false);  // the scene is left
    runtime->Step();
    EXPECT_FALSE(Captured());
}

TEST_F(HUDTest, ATutorialInstructionFreesTheMouseUntilAcknowledged) {
    engine::Object& overlay = scene->Element("TutorialPanel");
    auto& tutorial = runtime->CreateObject("Tutorial").AddComponent<GameTutorial>();
    tutorial.TutorialPanel = overlay.ref();
    runtime->Step();
    overlay.SetActive(true);
    runtime->Step();
    EXPECT_FALSE(Captured());
    overlay.SetActive(false);
    runtime->Step();
    EXPECT_TRUE(Captured());
}

}  // namespace
}  // namespace game
