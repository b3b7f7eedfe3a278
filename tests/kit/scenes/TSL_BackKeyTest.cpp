/*
 * Checks which action the back key triggers when a screen, a modal panel, an alert or the fade
 * overlay compete for it. A small scene puts a panel over a back button and counts the presses
 * that reach each of them. Most tests ask for a back press directly, while one feeds the real key
 * through the input system and the dispatcher. Closing the panel uncovers the button below, so
 * successive presses show whether a single press acts more than once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "../KitTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "kit/game/GameManager.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/TSL_BackAction.h"
#include "kit/scenes/TSL_BackKey.h"

namespace tessel {
namespace {

// A screen with a back button and, over it, a modal panel (a full-screen dim and a close button
// that hides the panel), each button marked for the back key. Counts what each press did.
class BackKeyScene {
public:
    // Builds the canvas with the back button first and the panel second, so that the panel, as the
    // later sibling, lies on top. The click listeners capture this, so a scene must stay where it
    // was constructed.
    BackKeyScene() {
        // Puts the fader prefab from the source tree into the test's content before the runtime
        // starts, for the tests that bring up the fade system.
        folder.WriteResource("Prefabs/Fader.json",
                             ReadSource("content/resources/Prefabs/Fader.json"));
        runtime = folder.Start();
        // The screen and the canvas reference resolution are both 1920 by 1080, so the sizes and
        // offsets below apply without scaling.
        runtime->ui().SetScreenSize({1920.0f, 1080.0f});
        runtime->input().Configure({}, {Binding(engine::Input::kBackButton)});
        engine::Object& root = runtime->CreateObject("Canvas");
        root.AddComponent<engine::Canvas>().referenceResolution = {1920.0f, 1080.0f};
        canvas = &root;
        screenBack = &MakeButton("Back", *canvas, {-700.0f, 400.0f});
        screenBack->onClick.AddListener([this] { ++screenBacks; });
        panel = &Stretched("Panel", *canvas);
        Stretched("Dim", *panel).AddComponent<engine::Image>();
        panelClose = &MakeButton("Close", *panel, {0.0f, -200.0f});
        // Hiding the panel inside the click is what exposes the back button while the same press
        // is still being handled.
        panelClose->onClick.AddListener([this] {
            ++closes;
            panel->SetActive(false);
        });
        Mark(*screenBack);
        Mark(*panelClose);
    }

    // Reads the bytes unchanged. A file that cannot be opened yields an empty string, not an
    // error.
    static std::string ReadSource(const std::string& path) {
        std::ifstream file(std::filesystem::path(QUILLON_SOURCE_DIR) / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static engine::InputBinding Binding(const std::string& name) {
        engine::InputBinding binding;
        binding.name = name;
        return binding;
    }
    // Anchors at opposite corners with a zero size delta make the object exactly as large as its
    // parent.
    engine::Object& Stretched(const std::string& name, engine::Object& parent) {
        engine::Object& object = runtime->CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 1.0f};
        rect.sizeDelta = {0.0f, 0.0f};
        return object;
    }
    // Both anchors sit at the parent's centre, so the position is an offset from there. The back
    // button at (-700, 400) spans -820 to -580 across and 355 to 445 vertically, inside the half
    // screen of 960 by 540.
    engine::Button& MakeButton(const std::string& name, engine::Object& parent, glm::vec2 at) {
        engine::Object& object = runtime->CreateObject(name);
        object.transform().SetParent(&parent.transform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.anchoredPosition = at;
        rect.sizeDelta = {240.0f, 90.0f};
        object.AddComponent<engine::Image>();
        return object.AddComponent<engine::Button>();
    }
    // Marks in a holder of its own, as the scenes do.
    TSL_BackAction& Mark(engine::Button& button) {
        // The holder has no parent and stays active when the panel hides, so whether an action is
        // shown has to be judged by its button, not by the holder.
        auto& action = runtime->CreateObject("BackActions").AddComponent<TSL_BackAction>();
        action.Button = &button;
        return action;
    }
    // Goes straight to the static entry point, without key input or a dispatcher instance.
    void Press() { TSL_BackKey::Press(*runtime); }

    // Declared before the runtime so that it is destroyed after it: the files outlast the runtime
    // started on them.
    test::KitFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* canvas = nullptr;
    engine::Object* panel = nullptr;
    engine::Button* screenBack = nullptr;
    engine::Button* panelClose = nullptr;
    int screenBacks = 0;
    int closes = 0;
};

TEST(TSL_BackKey, EachPressGoesToTheTopmostShownActionOnly) {
    BackKeyScene scene;
    scene.Press();
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(scene.screenBacks, 0);
    // The panel is hidden by now, so this press falls through to the screen's own button and the
    // close count stays at 1.
    scene.Press();
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(scene.screenBacks, 1);
}

// The real key through the persistent dispatcher: one press closes the panel, and the screen's
// back button, uncovered by that very action, waits for the next press.
TEST(TSL_BackKey, OneKeyPressActsOnceThroughTheDispatcher) {
    BackKeyScene scene;
    // Needed for the dispatcher to exist, which the next line asserts.
    GameManager::Instance();
    ASSERT_NE(TSL_BackKey::Instance(), nullptr);
    scene.runtime->RunFor(2.0);  // the start-up fade lets touches through again
    scene.runtime->input().FeedButtonTap(engine::Input::kBackButton);
    // Runs more frames than one tap needs, so a press that was handled again in a later frame
    // would show up in the back button's count.
    scene.runtime->RunFrames(3);
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(scene.screenBacks, 0);
    scene.runtime->input().FeedButtonTap(engine::Input::kBackButton);
    scene.runtime->RunFrames(3);
    EXPECT_EQ(scene.screenBacks, 1);
}

// The topmost action that cannot act swallows the press: nothing below it is reached instead.
TEST(TSL_BackKey, NothingActsWhenTheTopmostButtonIsCoveredOrDisabled) {
    struct Case {
        const char* name;
        void (*prepare)(BackKeyScene&);
    };
    const Case cases[] = {
        {"covered by an unmarked modal",
         [](BackKeyScene& s) { s.Stretched("Modal", *s.canvas).AddComponent<engine::Image>(); }},
        {"not interactable", [](BackKeyScene& s) { s.panelClose->interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene per case keeps one preparation from affecting the next. The modal is
        // created last, which places it above the panel.
        BackKeyScene scene;
        c.prepare(scene);
        scene.Press();
        EXPECT_EQ(scene.closes, 0);
        EXPECT_EQ(scene.screenBacks, 0);
        EXPECT_TRUE(scene.panel->activeSelf());
    }
}

TEST(TSL_BackKey, AnOpenAlertIsAnsweredWithItsFirstButton) {
    BackKeyScene scene;
    std::string pressed;
    engine::AlertDialog& alerts = scene.runtime->services().alerts();
    alerts.Show("Reset?", "",
                {{"Cancel", [&] { pressed = "Cancel"; }}, {"Reset", [&] { pressed = "Reset"; }}});
    scene.Press();
    EXPECT_EQ(pressed, "Cancel");
    EXPECT_FALSE(alerts.isShowing());
    // An alert with a single button is answered the same way. The close count of 0 at the end
    // shows that neither press got past an alert to the panel.
    alerts.Show("Saved", "", "Ok");
    scene.Press();
    EXPECT_FALSE(alerts.isShowing());
    EXPECT_EQ(scene.closes, 0);
}

TEST(TSL_BackKey, NothingActsWhileTheFadeOverlayBlocksTouches) {
    BackKeyScene scene;
    GameManager::Instance();
    FadeSystem* fade = FadeSystem::Instance();
    ASSERT_TRUE(fade && fade->fadeCanvasGroup);
    ASSERT_TRUE(fade->fadeCanvasGroup->blocksRaycasts);  // the start-up fade
    scene.Press();
    EXPECT_EQ(scene.closes, 0);
    // The same press works once the fade has run out, so it was the overlay that held back the
    // first one.
    scene.runtime->RunFor(2.0);
    scene.Press();
    EXPECT_EQ(scene.closes, 1);
}

// The main menu's exit question has no button: it takes the key only when no panel is shown.
TEST(TSL_BackKey, AnActionWithoutAButtonComesAfterEveryShownPanel) {
    BackKeyScene scene;
    // With the screen's button hidden, the panel's close button is the only one left to compete
    // with the buttonless action.
    scene.screenBack->object().SetActive(false);
    int asked = 0;
    auto& question = scene.runtime->CreateObject("Menu").AddComponent<TSL_BackAction>();
    question.OnBack.AddListener([&] { ++asked; });
    scene.Press();
    EXPECT_EQ(scene.closes, 1);
    EXPECT_EQ(asked, 0);
    scene.Press();
    EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace tessel
