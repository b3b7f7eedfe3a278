/*
 * Checks that an object stays active only when the project stage in the settings file matches the
 * stage named on its component. Each case writes its own settings into a new content folder and
 * starts a runtime on it, so no stage carries over from the case before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "game/StageVisibility.h"

namespace game {
namespace {

using tessel::Stage;

TEST(StageVisibility, KeepsItsObjectOnlyInTheStageItNames) {
    struct Case {
        const char* buildStage;
        Stage visibleIn;
        bool shown;
    };
    for (Case c : {Case{"TESTING", Stage::TESTING, true}, Case{"PRODUCTION", Stage::TESTING, false},
                   Case{"PRODUCTION", Stage::PRODUCTION, true}}) {
        SCOPED_TRACE(std::string(c.buildStage) + " build");
        test::GameFolder folder;
        const auto settings =
            folder.root / "content/resources/QuillonGames/Tessel/TSLSettings.json";
        std::filesystem::create_directories(settings.parent_path());
        std::ofstream(settings) << R"({"type": "TSLSettings", "ProjectStage": ")" << c.buildStage
                                << "\"}";
        auto runtime = folder.Start();
        engine::Object& panel = runtime->CreateObject("DemoPanel");
        {
            // Holds back the component's awake step until this scope closes, so that
            // VisibleInStage is set before it is read.
            engine::Runtime::AwakeBatch batch(*runtime);
            panel.AddComponent<StageVisibility>().VisibleInStage = c.visibleIn;
        }
        EXPECT_EQ(panel.activeSelf(), c.shown);
    }
}

}  // namespace
}  // namespace game
