/*
 * Plays the tutorial on a canvas in simulated time and checks what each instruction does: after
 * the delay its panel and the overlay appear, its target control moves under the overlay and the
 * game's time scale changes, and a button press undoes all that. The last press reports one
 * objective, which reaches a counter placed in the game manager as its controller. Tests add their
 * instructions before the runtime first runs, then alternate between running past the delay and
 * pressing a button.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameTutorial.h"
#include "game/HUD.h"
#include "kit/game/GameManager.h"
#include "kit/game/IGameController.h"

namespace game {
namespace {

// Counts the objectives the game manager forwards.
class TutorialObjectiveCounter : public engine::Component, public tessel::IGameController {
public:
    void CheckLevelStatus(int32_t) override { ++objectives; }
    void TaskComplete() override {}
    void DayComplete() override {}
    void SwitchPlayer(int32_t, bool) override {}
    int objectives = 0;
};

// Three on-screen controls under "Controls", the overlay, and a tutorial over the three with a
// delay of 1 s; each instruction panel holds an acknowledge button.
class GameTutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = folder.Start();
        auto& counter =
            runtime->CreateObject("GameController").AddComponent<TutorialObjectiveCounter>();
        objectives = &counter;
        // The manager is reached through a static Instance(), so this test's own counter has to be
        // put in before the tutorial can report to it.
        tessel::GameManager::Instance().GC = engine::Ref<engine::Component>(&counter);
        tessel::GameManager::Instance().Objectives = 2;
        canvas = &runtime->CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        controls = &Child(*canvas, "Controls");
        // The creation order fixes the sibling indices 0, 1 and 2, which the tests compare after a
        // control has been put back.
        for (const char* name : {"Joystick", "Jump", "Fire"})
            targets.push_back(&Child(*controls, name));
        overlay = &Child(*canvas, "TutorialPanel");
        overlay->AddComponent<engine::Image>();
        tutorial = &runtime->CreateObject("Tutorial").AddComponent<GameTutorial>();
        tutorial->TutorialPanel = overlay->ref();
        // A value other than 1 lets the tests tell an open instruction from normal play by the
        // time scale alone.
        tutorial->TimeScale = 0.5f;
    }
    engine::Object& Child(engine::Object& parent, const std::string& name) {
        engine::Object& child = runtime->CreateObject(name);
        child.transform().SetParent(&parent.transform(), false);
        return child;
    }
    // Instruction `queueId` pointing at target `index`.
    void AddInstruction(int32_t queueId, int index) {
        engine::Object& panel = Child(*canvas, "Instruction" + std::to_string(panels.size() + 1));
        buttons.push_back(&Child(panel, "OK").AddComponent<engine::Button>());
        panels.push_back(&panel);
        tutorial->Instructions.push_back({.QueueID = queueId,
                                          .Instruction = panel.ref(),
                                          .TargetObject = targets[index]->ref()});
    }
    std::vector<bool> PanelsShown() const {
        std::vector<bool> shown;
        for (engine::Object* panel : panels) shown.push_back(panel->activeSelf());
        return shown;
    }
    const engine::Object* ParentOf(int target) const {
        return &targets[target]->transform().parent()->object();
    }
    double TimeScale() const { return runtime->time().timeScale(); }

    // Declared before the runtime so that it is destroyed after it, when nothing runs on the
    // folder any more.
    test::GameFolder folder;
    std::unique_ptr<engine::Runtime> runtime;
    TutorialObjectiveCounter* objectives = nullptr;
    engine::Object* canvas = nullptr;
    engine::Object* controls = nullptr;
    engine::Object* overlay = nullptr;
    std::vector<engine::Object*> targets;
    std::vector<engine::Object*> panels;
    std::vector<engine::Button*> buttons;
    GameTutorial* tutorial = nullptr;
};

TEST_F(GameTutorialTest, InstructionsComeOneAtATimeAndTheLastPressCompletesTheObjective) {
    for (int i = 0; i < 3; ++i) AddInstruction(i + 1, i);
    // Stops just short of the 1 s delay, where nothing may show yet; the first 0.2 s in the loop
    // then carry the clock to 1.1 s.
    runtime->RunFor(0.9);
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(PanelsShown(), (std::vector<bool>{false, false, false}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("instruction " + std::to_string(i + 1));
        // Later instructions wait out a full delay of their own, counted from the previous press,
        // hence 1.1 s instead of 0.2 s.
        runtime->RunFor(i == 0 ? 0.2 : 1.1);
        std::vector<bool> only(3, false);
        only[i] = true;
        EXPECT_TRUE(overlay->activeSelf());
        EXPECT_EQ(PanelsShown(), only);
        EXPECT_EQ(ParentOf(i), overlay);  // lifted above the overlay
        EXPECT_DOUBLE_EQ(TimeScale(), 0.5);
        EXPECT_EQ(tutorial->count, i + 1);

        buttons[i]->Press();
        EXPECT_FALSE(overlay->activeSelf());
        EXPECT_DOUBLE_EQ(TimeScale(), 1.0);
        EXPECT_EQ(ParentOf(i), controls);
        // The control must return to its old place among its siblings as well as to its parent:
        // Jump goes back to index 1, between Joystick and Fire. Appended at the end instead, it
        // would change the order of the controls.
        EXPECT_EQ(targets[i]->transform().GetSiblingIndex(), static_cast<size_t>(i));
    }
    EXPECT_EQ(objectives->objectives, 1);
    EXPECT_EQ(PanelsShown(), (std::vector<bool>{false, false, false}));
    tutorial->QueueInstruction();  // a stray call after the end
    runtime->RunFor(2.0);
    EXPECT_EQ(objectives->objectives, 1);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(GameTutorialTest, WithoutInstructionsTheObjectiveIsReportedAtStart) {
    // A single step is enough here: with nothing to show, the report does not wait for the 1 s
    // delay.
    runtime->Step();
    EXPECT_EQ(objectives->objectives, 1);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(GameTutorialTest, TimeScaleZeroFreezesTheGameUntilThePress) {
    tutorial->TimeScale = 0.0f;
    AddInstruction(1, 0);
    runtime->RunFor(1.1);
    ASSERT_TRUE(overlay->activeSelf());
    double frozenAt = runtime->time().time();
    // The runtime keeps stepping while game time stands still, so the instruction has to stay open
    // and answer its button without the game clock's help.
    runtime->RunFor(3.0);
    EXPECT_DOUBLE_EQ(runtime->time().time(), frozenAt);
    buttons[0]->Press();
    runtime->RunFor(0.5);
    // The clock goes on from where it froze at normal speed, without catching up on the 3 s spent
    // waiting. The tolerance leaves room for whole frames.
    EXPECT_NEAR(runtime->time().time() - frozenAt, 0.5, 0.05);
}

TEST_F(GameTutorialTest, EntriesSharingANumberShowTogetherAndAGapInTheNumbersIsSkipped) {
    AddInstruction(1, 0);
    AddInstruction(1, 1);
    // Number 2 is left out on purpose: after the pair numbered 1 closes, this entry must come up
    // after one ordinary delay, with no empty turn between.
    AddInstruction(3, 2);
    runtime->RunFor(1.1);
    EXPECT_EQ(PanelsShown(), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(ParentOf(0), overlay);
    EXPECT_EQ(ParentOf(1), overlay);
    // Either button of a shared number closes the whole group, so pressing the second one also
    // returns the first entry's control.
    buttons[1]->Press();
    EXPECT_EQ(ParentOf(0), controls);
    EXPECT_EQ(ParentOf(1), controls);
    EXPECT_EQ(targets[1]->transform().GetSiblingIndex(), 1u);
    runtime->RunFor(1.1);
    EXPECT_EQ(PanelsShown(), (std::vector<bool>{false, false, true}));
    buttons[2]->Press();
    EXPECT_EQ(objectives->objectives, 1);
}

// Each character carries its own HUD, so a tutorial in the level names its target by path there.
TEST_F(GameTutorialTest, ATargetNamedInTheHudIsFoundInTheActiveCharactersHud) {
    engine::Object& hud = Child(*canvas, "HUD");
    hud.AddComponent<HUD>();
    engine::Object& jump = Child(Child(hud, "TouchControls"), "Jump");
    AddInstruction(1, 0);
    // Clears the direct reference so that only the path is left to find the target. There is
    // another "Jump" under Controls, which is why the checks look at the parent of this particular
    // object.
    tutorial->Instructions[0].TargetObject = {};
    tutorial->Instructions[0].TargetInHUD = "TouchControls/Jump";
    runtime->RunFor(1.1);
    EXPECT_EQ(&jump.transform().parent()->object(), overlay);
    buttons[0]->Press();
    EXPECT_EQ(jump.transform().parent()->object().name(), "TouchControls");
}

}  // namespace
}  // namespace game
