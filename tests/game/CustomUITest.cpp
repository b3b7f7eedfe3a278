/*
 * Checks the HUD's objective text, with the pop its panel makes on each change, and the reward
 * text taken from the level manager. The fixture builds a small canvas, wires the references into
 * CustomUI and steps once. Tests call the update methods directly, then step frames while sampling
 * the panel's scale, or switch the shared game state to see when a text is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/CustomUI.h"
#include "game/LevelManager.h"
#include "kit/game/GameManager.h"

namespace game {
namespace {

// A HUD canvas with the objective panel and its text, and a reward text on a result panel.
class CustomUITest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = folder.Start();
        engine::Object& canvas = runtime->CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        panel = &runtime->CreateObject("ObjectivePanel");
        panel->transform().SetParent(&canvas.transform());
        engine::Object& reward = runtime->CreateObject("Reward");
        reward.transform().SetParent(&canvas.transform());
        ui = &runtime->CreateObject("CustomUI").AddComponent<CustomUI>();
        // The references are filled in before the step below, so the component has them from its
        // first frame.
        ui->objectivePanel = panel->ref();
        ui->objectiveText = engine::Ref<engine::Text>(&panel->AddComponent<engine::Text>());
        ui->rewardText = engine::Ref<engine::Text>(&reward.AddComponent<engine::Text>());
        runtime->Step();
    }
    float PanelScale() const { return panel->transform().localScale().x; }
    // The largest panel scale seen while stepping `seconds` of (headless) real time.
    float PeakScaleOver(double seconds) {
        float peak = PanelScale();
        // The end is measured in real time, since game time stands still at time scale 0 and a
        // loop waiting on it would not finish.
        const double until = runtime->time().realtimeSinceStartup() + seconds;
        while (runtime->time().realtimeSinceStartup() < until) {
            runtime->Step();
            peak = std::max(peak, PanelScale());
        }
        return peak;
    }

    // Declared before the runtime, so it is destroyed after it and the folder outlives what was
    // started from it.
    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    engine::Object* panel = nullptr;
    CustomUI* ui = nullptr;
};

TEST_F(CustomUITest, ObjectiveTextPopsThePanelOutAndBack) {
    ui->UpdateObjectiveText("Reach the office");
    EXPECT_EQ(ui->objectiveText->text, "Reach the office");
    EXPECT_NEAR(PeakScaleOver(0.1), CustomUI::kPopScale, 0.01f);
    // Called just to let time pass, its result unused. With the 0.1 s before it, 0.45 s have gone
    // by, and the panel must be back at exactly its normal size.
    PeakScaleOver(0.35);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
    EXPECT_EQ(CustomUI::Instance(), ui);
}

// A briefing slows the game to a crawl; the pop must not crawl with it.
TEST_F(CustomUITest, PopPlaysOnRealTimeWhileTheGameIsFrozen) {
    runtime->time().SetTimeScale(0.0);
    ui->UpdateObjectiveText("Read the briefing");
    EXPECT_NEAR(PeakScaleOver(0.1), CustomUI::kPopScale, 0.01f);
    PeakScaleOver(0.35);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
}

TEST_F(CustomUITest, SecondTextInQuickSuccessionWinsAndPopsAgain) {
    ui->UpdateObjectiveText("First");
    // 0.15 s is past the window in which the first pop peaked but short of the 0.45 s by which one
    // is known to be over. The second pop must reach full size again and settle at 1, not at
    // whatever scale it interrupted.
    PeakScaleOver(0.15);
    ui->UpdateObjectiveText("Second");
    EXPECT_EQ(ui->objectiveText->text, "Second");
    EXPECT_NEAR(PeakScaleOver(0.1), CustomUI::kPopScale, 0.01f);
    PeakScaleOver(0.35);
    EXPECT_FLOAT_EQ(PanelScale(), 1.0f);
}

// A loss fires the current objective's events, which would name the next objective.
TEST_F(CustomUITest, ObjectiveTextStaysOnceTheLevelIsLost) {
    ui->UpdateObjectiveText("Reach the office");
    tessel::GameManager::Instance().CurrentGameState = tessel::GameState::GameLoose;
    ui->UpdateObjectiveText("Open the safe");
    EXPECT_EQ(ui->objectiveText->text, "Reach the office");
    // Leaving the lost state lets texts through again, so the refusal depends on the current state
    // and is not remembered.
    tessel::GameManager::Instance().CurrentGameState = tessel::GameState::GameResumed;
    ui->UpdateObjectiveText("Open the safe");
    EXPECT_EQ(ui->objectiveText->text, "Open the safe");
}

TEST_F(CustomUITest, RewardTextShowsTheLevelRewardAndHidesWhenThereIsNone) {
    engine::LogCapture log;
    // The fixture has no LevelManager, so this first call has no reward to read and must log that
    // instead of failing.
    ui->UpdateRewardText();
    EXPECT_TRUE(log.Contains("no LevelManager in the scene"));

    LevelManager& levels = runtime->CreateObject("LevelManager").AddComponent<LevelManager>();
    levels.currentLevelReward = 250;
    ui->UpdateRewardText();
    EXPECT_EQ(ui->rewardText->text, "250");
    EXPECT_TRUE(ui->rewardText->object().activeSelf());

    levels.currentLevelReward = 0;
    ui->UpdateRewardText();
    // The text is still rewritten to 0 when the object is hidden, so the old 250 cannot show up if
    // it is activated later.
    EXPECT_EQ(ui->rewardText->text, "0");
    EXPECT_FALSE(ui->rewardText->object().activeSelf());
}

}  // namespace
}  // namespace game
