#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SelectionScreenFixture.h"
#include "engine/ui/RectTransform.h"
#include "kit/scenes/TSL_LevelSelection.h"

namespace tessel {
namespace {

using test::SelectionRuntime;

struct LevelGrid {
    TSL_LevelSelection* screen = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* highlight = nullptr;
    engine::Object* infoPanel = nullptr;
    engine::Text* infoText = nullptr;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> labels;

    // Levels whose buttons can be tapped, one-based.
    std::vector<int> OpenLevels() const {
        std::vector<int> open;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]->interactable) open.push_back(static_cast<int>(i + 1));
        return open;
    }
    // The level whose button holds the highlight; 0 for none.
    int HighlightedLevel() const {
        if (!highlight->activeSelf()) return 0;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (highlight->transform().parent() == &buttons[i]->transform())
                return static_cast<int>(i + 1);
        return 0;
    }
};

struct GridOptions {
    size_t buttons = 10;
    bool dynamicLabels = true;
    bool levelInfo = false;
    std::vector<std::string> infoTexts;
};

LevelGrid OpenLevelGrid(SelectionRuntime& rt, const GridOptions& options = {}) {
    LevelGrid g;
    engine::Runtime::AwakeBatch batch(*rt.runtime);
    g.panel = &rt.Make("LevelsPanel");
    for (size_t i = 0; i < options.buttons; ++i) {
        g.buttons.push_back(&rt.MakeButton("Level", g.panel));
        g.labels.push_back(&rt.MakeText("Label", &g.buttons.back()->object()));
        g.labels.back()->text = "?";
    }
    g.highlight = &rt.Make("Highlight");
    g.highlight->AddComponent<engine::RectTransform>();
    g.infoPanel = &rt.Make("InfoPanel");
    g.infoText = &rt.MakeText("InfoText", g.infoPanel);
    g.infoText->text = "authored";
    g.screen = &rt.Make("LevelSelection").AddComponent<TSL_LevelSelection>();
    g.screen->LevelsPanel = g.panel;
    g.screen->HighlightState = g.highlight;
    g.screen->InfoPanel = g.infoPanel;
    g.screen->InfoText = g.infoText;
    g.screen->HighlightOffset = 6.0f;
    g.screen->EnableDynamicLabels = options.dynamicLabels;
    g.screen->EnableLevelInfo = options.levelInfo;
    g.screen->LevelInfo = options.infoTexts;
    g.screen->EnableLoadingScreen = false;
    return g;
}

TEST(TSL_LevelSelection, OpensTheLevelsUpToTheProgressAndSelectsTheHighestOpenOne) {
    struct Case {
        const char* name;
        int32_t savedLevel;
        bool lockLevels;
        size_t buttons;
        std::vector<int> open;
        int selected;
    };
    const std::vector<Case> cases = {
        {"progress 3", 3, true, 10, {1, 2, 3}, 3},
        {"progress past the playable levels", 12, true, 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10},
        {"locking off", 2, false, 11, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 1},
        {"record below level 1", 0, true, 10, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectionRuntime rt;
        rt.PrepareSave(c.savedLevel, 0);
        TSLSettings::Instance().LockLevels = c.lockLevels;
        TSLSettings::Instance().PlayableLevels = 10;
        LevelGrid g = OpenLevelGrid(rt, {.buttons = c.buttons});

        EXPECT_EQ(g.OpenLevels(), c.open);
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.selected);
        if (!c.open.empty()) {
            EXPECT_EQ(g.HighlightedLevel(), c.selected);
        }
        for (size_t i = 0; i < c.buttons; ++i) {
            bool open = i < c.open.size();
            EXPECT_EQ(g.buttons[i]->object().name(), std::to_string(i + 1));
            EXPECT_EQ(g.labels[i]->text, std::to_string(i + 1));
            EXPECT_EQ(g.labels[i]->enabled(), open) << "level " << i + 1;
        }
        ASSERT_EQ(g.screen->LevelButtons.size(), c.buttons);
    }
}

TEST(TSL_LevelSelection, HighlightFramesTheSelectedButtonWithTheOffset) {
    SelectionRuntime rt;
    rt.PrepareSave(3, 0);
    LevelGrid g = OpenLevelGrid(rt);
    auto* frame = g.highlight->GetComponent<engine::RectTransform>();
    EXPECT_EQ(frame->offsetMin(), glm::vec2(-6.0f, -6.0f));
    EXPECT_EQ(frame->offsetMax(), glm::vec2(6.0f, 6.0f));
    EXPECT_EQ(frame->anchorMin, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(frame->anchorMax, glm::vec2(1.0f, 1.0f));
}

TEST(TSL_LevelSelection, TappingAnOpenLevelSelectsItAndALockedOneDoesNothing) {
    SelectionRuntime rt;
    rt.PrepareSave(3, 0);
    LevelGrid g = OpenLevelGrid(rt);
    g.buttons[1]->Press();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(g.HighlightedLevel(), 2);
    EXPECT_EQ(g.OpenLevels(), (std::vector<int>{1, 2, 3}));
    g.buttons[6]->Press();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(g.HighlightedLevel(), 2);
}

TEST(TSL_LevelSelection, InfoTextFollowsTheSelectionOnlyWhenEveryLevelHasOne) {
    SelectionRuntime rt;
    rt.PrepareSave(2, 0);
    TSLSettings::Instance().PlayableLevels = 3;
    TSLSettings::Instance().EnableLogs = true;  // warnings are written only then
    LevelGrid complete = OpenLevelGrid(
        rt, {.buttons = 5, .levelInfo = true, .infoTexts = {"Docks", "Warehouse", "Roof"}});
    EXPECT_TRUE(complete.infoPanel->activeSelf());
    EXPECT_EQ(complete.infoText->text, "Warehouse");
    complete.buttons[0]->Press();
    EXPECT_EQ(complete.infoText->text, "Docks");

    engine::LogCapture log;
    LevelGrid partial =
        OpenLevelGrid(rt, {.buttons = 5, .levelInfo = true, .infoTexts = {"Docks", "Warehouse"}});
    size_t warnings = log.Count("LevelInfo text string must be equal to the number of levels");
    EXPECT_GT(warnings, 0u);
    partial.buttons[0]->Press();
    EXPECT_EQ(log.Count("LevelInfo text string must be equal to the number of levels"),
              warnings + 1);
    EXPECT_EQ(partial.infoText->text, "authored");

    LevelGrid hidden = OpenLevelGrid(rt, {.levelInfo = false});
    EXPECT_FALSE(hidden.infoPanel->activeSelf());
}

TEST(TSL_LevelSelection, WithoutDynamicLabelsEveryLabelIsHidden) {
    SelectionRuntime rt;
    rt.PrepareSave(10, 0);
    LevelGrid g = OpenLevelGrid(rt, {.dynamicLabels = false});
    for (engine::Text* label : g.labels) {
        EXPECT_FALSE(label->enabled());
        EXPECT_EQ(label->text, "?");
    }
}

TEST(TSL_LevelSelection, NextMovesOnOnceWithTheSelectedLevel) {
    SelectionRuntime rt;
    rt.PrepareSave(4, 0);
    LevelGrid g = OpenLevelGrid(rt);
    g.buttons[1]->Press();
    g.screen->NextButton();
    g.screen->BackButton();
    g.screen->NextButton();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::LevelSelection);
    EXPECT_EQ(rt.SceneAfterAFrame(), "PlayerSelection");
}

}  // namespace
}  // namespace tessel
