#include <gtest/gtest.h>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "game/ModeVisibility.h"
#include "kit/game/GameManager.h"

namespace game {
namespace {

using tessel::GameMode;

// The mode is chosen while the scene is created, so the decision waits for the start pass.
TEST(ModeVisibility, KeepsItsObjectOnlyInTheListedModes) {
    test::GameFolder folder;
    auto runtime = folder.Start();
    engine::Object& objective = runtime->CreateObject("ObjectivePanel");
    engine::Object& taskButton = runtime->CreateObject("TaskButton");
    objective.AddComponent<ModeVisibility>().VisibleInModes = {GameMode::LevelMode,
                                                               GameMode::SurvivalMode};
    taskButton.AddComponent<ModeVisibility>().VisibleInModes = {GameMode::SandboxMode};
    tessel::GameManager::Instance().CurrentGameMode = GameMode::SandboxMode;
    runtime->Step();
    EXPECT_FALSE(objective.activeSelf());
    EXPECT_TRUE(taskButton.activeSelf());
}

}  // namespace
}  // namespace game
