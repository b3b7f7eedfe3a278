/*
 * Checks the HUD on a scene built in code: which elements its calls show or hide, when the touch
 * controls appear, and when the mouse is captured. Input is fed straight into the runtime's
 * pointer and the game state is written to the game manager, each followed by a step in which the
 * HUD can react. SetUp can be called again inside a test to start over with a fresh runtime and
 * scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameTestRuntime.h"
#include "HudTestScene.h"
#include "core/EnumTable.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/GameTutorial.h"
#include "game/HUD.h"
#include "kit/game/GameManager.h"

namespace game {
namespace {

using tessel::GameState;

class HUDTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Environment variables belong to the whole process, so a value left by an earlier round
        // would change how this HUD starts.
        unsetenv(HUD::kTouchControlsVariable);
        // The scene holds a reference to the runtime, so it goes first. Both are gone before the
        // replacements are made, which matters when a test calls SetUp a second time.
        scene.reset();
        runtime.reset();
        runtime = folder.Start();
        scene = std::make_unique<test::HudTestScene>(*runtime);
    }
    void TearDown() override { unsetenv(HUD::kTouchControlsVariable); }
    HUD& hud() const { return *scene->hud; }
    bool Captured() const { return runtime->input().pointer().cursorLocked(); }
    // [window pixels] the centre of a control laid in the middle of the screen.
    glm::vec2 ControlCentre() {
        engine::Object& control = scene->Element("Control");
        control.AddComponent<engine::RectTransform>();
        control.AddComponent<engine::Image>();
        // The control's rectangle on screen comes from layout, so layout is run by hand here
        // instead of waiting for a frame.
        runtime->ui().Layout();
        return control.GetComponent<engine::RectTransform>()->screenRect().center();
    }
    // Press and release each get a step of their own, so that the frame with the button down is
    // seen before it is let go. The HUD has therefore had two steps to react when this returns.
    void ClickAt(glm::vec2 at) {
        engine::Pointer& mouse = runtime->input().pointer();
        mouse.FeedPosition(at);
        mouse.FeedPress(true);
        runtime->Step();
        mouse.FeedPress(false);
        runtime->Step();
    }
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
    // Only the exact value "1" turns the touch controls on; "0" and "yes" behave as if the
    // variable were unset.
    for (const char* value : {"1", "0", "yes"}) {
        SCOPED_TRACE(value);
        SetUp();
        // Has to come after SetUp, which clears the variable, and before the first step, so that
        // it is in place when the HUD starts.
        setenv(HUD::kTouchControlsVariable, value, 1);
        runtime->Step();
        ClickAt({5, 5});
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

    // Pairs each toggle method with the button it governs through member pointers, so that one
    // loop covers all four.
    struct Toggle {
        void (HUD::*call)(bool);
        engine::Ref<engine::Object> HUD::*button;
    };
    for (Toggle t : {Toggle{&HUD::ToggleInteractButton, &HUD::interactButton},
                     Toggle{&HUD::ToggleFireButton, &HUD::fireButton},
                     Toggle{&HUD::ToggleReloadButton, &HUD::reloadButton},
                     Toggle{&HUD::ToggleWeaponSwitchButton, &HUD::weaponSwitchButton}}) {
        // The last true shows that a hidden button can come back, which a single on and off would
        // leave untested.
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

TEST_F(HUDTest, AClickIntoTheViewCapturesTheMouseInPlayAndMenusAndResultsFreeIt) {
    runtime->Step();
    EXPECT_FALSE(Captured());
    ClickAt(ControlCentre());  // a press on a control stays with the control
    EXPECT_FALSE(Captured());
    ClickAt({5, 5});
    EXPECT_TRUE(Captured());
    struct Case {
        GameState state;
        bool clicked;
        bool captured;
    };
    // The rows run in order on one HUD, so each starts with the capture the row before left
    // behind. Pausing frees the mouse and a click cannot take it back; resuming alone does not
    // recapture, it takes a click. The None row captures again so that the losing state has
    // something to free.
    for (Case c :
         {Case{GameState::GamePaused, false, false}, Case{GameState::GamePaused, true, false},
          Case{GameState::GameResumed, false, false}, Case{GameState::GameResumed, true, true},
          Case{GameState::GameWin, false, false}, Case{GameState::None, true, true},
          Case{GameState::GameLoose, true, false}}) {
        SetState(c.state);
        if (c.clicked) ClickAt({5, 5});
        EXPECT_EQ(Captured(), c.captured)
            << quillon::shared::NameOf(c.state) << (c.clicked ? " after a click" : "");
    }
    SetState(GameState::GameResumed);
    ClickAt({5, 5});
    ASSERT_TRUE(Captured());
    scene->hud->object().SetActive(false);  // the scene is left
    runtime->Step();
    EXPECT_FALSE(Captured());
}

TEST_F(HUDTest, ATutorialInstructionFreesTheMouse) {
    // The overlay is created active, and the tutorial hides it when it starts. The first capture
    // below relies on that, since a visible overlay keeps the mouse free.
    engine::Object& overlay = scene->Element("TutorialPanel");
    auto& tutorial = runtime->CreateObject("Tutorial").AddComponent<GameTutorial>();
    tutorial.TutorialPanel = overlay.ref();
    runtime->Step();
    ClickAt({5, 5});
    ASSERT_TRUE(Captured());
    // Showing the overlay by hand stands in for an instruction: the mouse is freed by the overlay
    // being visible, with no queued entry needed, and a click cannot capture it until the overlay
    // is gone.
    overlay.SetActive(true);
    runtime->Step();
    EXPECT_FALSE(Captured());
    ClickAt({5, 5});
    EXPECT_FALSE(Captured());
}

}  // namespace
}  // namespace game
