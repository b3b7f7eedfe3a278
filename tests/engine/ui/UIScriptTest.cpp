/*
 * Runs small text scripts that tap, drag and check UI elements, and looks at the failures they
 * report. RunScript parses a script, attaches it to a runtime, lets time pass and collects the
 * failures. Two tests load the Menu scene from the fixture folder, and the drag test builds its
 * own slider.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

std::string FixtureContent() {
    return std::string(QUILLON_SOURCE_DIR "/tests/engine/fixtures/ui");
}

// Runs `script` on `runtime` for `seconds` and returns its failures.
std::vector<std::string> RunScript(Runtime& runtime, const std::string& script, double seconds) {
    // A script that does not parse comes back as a failure like any other. The parsed script lives
    // only as long as this call, so the failures are returned by value.
    std::string error;
    std::unique_ptr<InputScript> parsed = InputScript::Parse(script, "ui.script", error);
    if (!parsed) return {"parse: " + error};
    parsed->Attach(runtime);
    runtime.RunFor(seconds);
    parsed->Finish();
    return parsed->failures();
}

TEST(UIScript, TappingASceneButtonRunsItsBoundCallsButNotThoseOfACoveredOne) {
    LogCapture log;
    Runtime runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()});
    ASSERT_TRUE(runtime.sceneManager().LoadSceneNow("Menu"));

    // The tap on Locked must leave the status at Waiting, and the tap on Play must change it.
    std::vector<std::string> failures = RunScript(runtime, R"(
tap Canvas/Locked
wait 0.2
expect-text Canvas/Status "Waiting" within 0
tap Canvas/Play
expect-text Canvas/Status "Playing" within 1
expect-active Canvas/Play false within 1
expect-active Canvas/Locked true within 0
)",
                                                  1.5);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_EQ(runtime.Find("Canvas/Status")->GetComponent<Text>()->text, "Playing");
}

TEST(UIScript, ExpectationsAndTapsOnMissingElementsFailTheirLines) {
    LogCapture log;
    Runtime runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()});
    ASSERT_TRUE(runtime.sceneManager().LoadSceneNow("Menu"));

    std::vector<std::string> failures = RunScript(runtime, R"(
tap Canvas/Nowhere
expect-text Canvas/Status "Playing" within 0.5
expect-active Canvas/Play maybe within 1
)",
                                                  1.0);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find("line 2: no active UI element 'Canvas/Nowhere'"), std::string::npos)
        << failures[0];
    EXPECT_NE(failures[1].find("expected true or false"), std::string::npos) << failures[1];
    EXPECT_NE(failures[2].find("expected 'Canvas/Status' to show \"Playing\""), std::string::npos)
        << failures[2];
}

using UIScriptDrag = UITestScene;

TEST_F(UIScriptDrag, DragMovesASliderThroughTheRealPointer) {
    RectTransform& rect = Element("Volume", {0.5f, 0.5f}, {0.0f, 0.0f}, {1000.0f, 40.0f});
    rect.object().AddComponent<Image>();
    auto& slider = rect.object().AddComponent<Slider>();
    // The slider is 1000 pixels wide at scale 1, so 250 pixels are worth 2.5 and the value ends at
    // 7.5.
    slider.maxValue = 10.0f;
    slider.SetValue(5.0f);

    // The centre is value 5; 250 pixels right is another quarter of the range.
    std::vector<std::string> failures = RunScript(runtime, "drag Canvas/Volume 250 0 0.2\n", 0.5);
    EXPECT_TRUE(failures.empty()) << failures.front();
    EXPECT_NEAR(slider.value(), 7.5f, 1e-3f);
    EXPECT_FALSE(runtime.input().pointer().held());
}

}  // namespace
}  // namespace engine::test
