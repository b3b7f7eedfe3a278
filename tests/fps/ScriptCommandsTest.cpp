/*
 * Runs script commands for on-screen sticks, buttons and looking around, and checks the controls
 * they act on. Start parses a script and attaches it to the fixture's runtime; the test then
 * advances time and reads the controls or the script's failures. The commands have to be
 * registered before a script using them is parsed, which the fixture's constructor sees to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "fps/ScriptCommands.h"
#include "fps/look/FirstPersonLook.h"
#include "tests/fps/TouchControlsScene.h"

namespace fps::test {
namespace {

class ScriptCommands : public TouchControlsScene {
protected:
    ScriptCommands() {
        RegisterScriptCommands();
        // The console switch belongs to the log as a whole, not to one test, so the destructor
        // turns it back on.
        engine::Log::SetConsoleEnabled(false);
    }
    ~ScriptCommands() override { engine::Log::SetConsoleEnabled(true); }

    std::unique_ptr<engine::InputScript> Start(const std::string& text) {
        std::string error;
        auto script = engine::InputScript::Parse(text, "fps.script", error);
        // A check that does not return, since the fatal form cannot be used in a function with a
        // return value. A script that fails to parse comes back as null.
        EXPECT_TRUE(script) << error;
        if (script) script->Attach(runtime);
        return script;
    }
};

TEST_F(ScriptCommands, FingersOnTheStickAndAButtonHoldBothThroughTheHitTest) {
    auto script = Start("joystick 0.55 0\naction-press Fire\nwait 0.1\njoystick 0 -1\n");
    runtime.RunFrames(3);
    // The stick reads 0.5 for a command of 0.55, so this is what the stick makes of the touch and
    // not the number copied across.
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-3f);
    EXPECT_TRUE(buttons.at("Fire")->held());
    EXPECT_EQ(runtime.input().pointers().size(), 3u);  // the mouse and two fingers
    runtime.RunFor(0.1);
    EXPECT_NEAR(stick->vertical(), -1.0f, 1e-3f);
    // Moving the stick's finger must not lift the one on Fire.
    EXPECT_TRUE(buttons.at("Fire")->held());
    EXPECT_FALSE(script->failed());
}

TEST_F(ScriptCommands, CoveredOrMissingControlsFailTheirLines) {
    // A full-screen image laid over everything takes every touch.
    engine::RectTransform& cover = Element("Cover", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Stretched anchors with a size of zero make the cover exactly as large as its parent.
    cover.anchorMin = {0.0f, 0.0f};
    cover.anchorMax = {1.0f, 1.0f};
    cover.object().AddComponent<engine::Image>();
    auto script = Start(
        "action-press Nowhere\njoystick 1 0 Left\nlook 10 0\n"
        "action-press Jump\nexpect-action Jump held within 0.2\n");
    runtime.RunFor(0.5);
    script->Finish();
    std::vector<std::string> expected = {
        "Script fps.script line 1: no active on-screen action 'Nowhere'",
        "Script fps.script line 2: no active joystick 'Left'",
        "Script fps.script line 3: no active FirstPersonLook",
        "Script fps.script line 5: expected on-screen action 'Jump' held within 0.2 s"};
    EXPECT_EQ(script->failures(), expected);
}

TEST_F(ScriptCommands, LookTurnsTheBodyAndTiltsTheCamera) {
    engine::Object& body = runtime.CreateObject("Player");
    engine::Object& head = runtime.CreateObject("Head");
    // As a child of the body, the head turns along with it and needs to add only the tilt.
    head.transform().SetParent(&body.transform(), false);
    auto& look = body.AddComponent<FirstPersonLook>();
    look.camera = engine::Ref<engine::Object>(&head);
    auto script = Start("wait 0.05\nlook 30 -20\nexpect-look 30 -20 within 0.1\n");
    runtime.RunFor(0.3);
    EXPECT_FALSE(script->failed()) << script->failures().front();
    EXPECT_NEAR(look.yaw(), 30.0f, 1e-4f);
    EXPECT_NEAR(look.pitch(), -20.0f, 1e-4f);
}

}  // namespace
}  // namespace fps::test
