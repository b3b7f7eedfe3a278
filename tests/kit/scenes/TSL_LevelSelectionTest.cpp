/*
 * Exercises the level selection screen on scenes built in code: which levels open, which one is
 * selected, what a tap does and where Next leads. One builder makes plain buttons that tests press
 * directly; the other adds tiles from the game's template on a canvas and drives them with pointer
 * input. In both, the saved record and settings come first, then the objects are made inside an
 * AwakeBatch, so the controller wakes with its fields set. Results are read back from the buttons,
 * labels, highlight and the GameManager singleton, which carries the chosen level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SelectionScreenFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "kit/scenes/TSL_LevelSelection.h"
#include "kit/scenes/TSL_LevelTile.h"

namespace tessel {
namespace {

using test::SelectionRuntime;

// Borrowed pointers to the objects of one opened screen; the runtime that made them must outlive
// this struct. Entry i of buttons and labels belongs to level i + 1.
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
        // An inactive highlight counts as no selection, even if it still hangs under a button.
        if (!highlight->activeSelf()) return 0;
        // The selection is recognised by parentage: the screen marks a level by moving the
        // highlight under its button, so comparing transforms is enough.
        for (size_t i = 0; i < buttons.size(); ++i)
            if (highlight->transform().parent() == &buttons[i]->transform())
                return static_cast<int>(i + 1);
        return 0;
    }
};

// Tests fill this with designated initializers, which must keep the order of these fields.
struct GridOptions {
    size_t buttons = 10;
    bool dynamicLabels = true;
    bool levelInfo = false;
    std::vector<std::string> infoTexts;
};

LevelGrid OpenLevelGrid(SelectionRuntime& rt, const GridOptions& options = {}) {
    LevelGrid g;
    // The batch stays open until the function returns, so every field below is set before the
    // controller wakes. Adding the component without it would let the controller start with no
    // panel or highlight.
    engine::Runtime::AwakeBatch batch(*rt.runtime);
    g.panel = &rt.Make("LevelsPanel");
    for (size_t i = 0; i < options.buttons; ++i) {
        g.buttons.push_back(&rt.MakeButton("Level", g.panel));
        g.labels.push_back(&rt.MakeText("Label", &g.buttons.back()->object()));
        // A marker that no level number can equal, so a test can tell whether the screen wrote the
        // label.
        g.labels.back()->text = "?";
    }
    // Made without a parent, so a highlight later found under a button was put there by the
    // controller.
    g.highlight = &rt.Make("Highlight");
    g.highlight->AddComponent<engine::RectTransform>();
    g.infoPanel = &rt.Make("InfoPanel");
    g.infoText = &rt.MakeText("InfoText", g.infoPanel);
    // Another marker: if it is still there at the end, the screen never replaced the info text.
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
    // Without the loading screen in between, Next leads straight to the player selection scene
    // that a later test expects.
    g.screen->EnableLoadingScreen = false;
    return g;
}

// While locking is on, the levels from 1 to the smaller of the saved level and PlayableLevels
// open, and the last of them is selected. A saved level of 12 with 10 playable opens 1 to 10,
// selects 10 and leaves buttons 11 and 12 locked. With locking off all 10 playable levels open and
// level 1 is selected. A saved level of 0 opens nothing, yet CurrentLevel still becomes 1.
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
        // Both settings must be in place before the grid opens, because the results are checked
        // right afterwards without running a frame.
        TSLSettings::Instance().LockLevels = c.lockLevels;
        TSLSettings::Instance().PlayableLevels = 10;
        LevelGrid g = OpenLevelGrid(rt, {.buttons = c.buttons});

        EXPECT_EQ(g.OpenLevels(), c.open);
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.selected);
        if (!c.open.empty()) {
            EXPECT_EQ(g.HighlightedLevel(), c.selected);
        }
        // Locked levels keep their number too.
        for (size_t i = 0; i < c.buttons; ++i) {
            EXPECT_EQ(g.buttons[i]->object().name(), std::to_string(i + 1));
            EXPECT_EQ(g.labels[i]->text, std::to_string(i + 1));
            EXPECT_TRUE(g.labels[i]->enabled()) << "level " << i + 1;
        }
        // Buttons beyond the playable levels stay in the list; they are locked, not dropped.
        ASSERT_EQ(g.screen->LevelButtons.size(), c.buttons);
    }
}

// Anchors from 0 to 1 stretch the highlight over its whole parent button, and the offsets push
// each edge out by HighlightOffset. With 6, a button 100 wide gets a frame 112 wide.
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
    // Index 1 is level 2. Level 3 was selected on opening, so this also shows that a lower open
    // level can be chosen.
    g.buttons[1]->Press();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(g.HighlightedLevel(), 2);
    // Choosing a lower level must not lock the ones above it again.
    EXPECT_EQ(g.OpenLevels(), (std::vector<int>{1, 2, 3}));
    // Index 6 is level 7, beyond the saved level 3, so the selection has to stay at 2.
    g.buttons[6]->Press();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(g.HighlightedLevel(), 2);
}

// The number of info texts is compared with PlayableLevels, not with the number of buttons: three
// texts suit 3 playable levels although there are 5 buttons, while two texts do not.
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

    // Capturing starts after the complete grid is done, so the warnings counted below come from
    // the partial one.
    engine::LogCapture log;
    LevelGrid partial =
        OpenLevelGrid(rt, {.buttons = 5, .levelInfo = true, .infoTexts = {"Docks", "Warehouse"}});
    // Opening may warn more than once, so this count serves as the baseline; the tap below must
    // add exactly one.
    size_t warnings = log.Count("LevelInfo text string must be equal to the number of levels");
    EXPECT_GT(warnings, 0u);
    partial.buttons[0]->Press();
    EXPECT_EQ(log.Count("LevelInfo text string must be equal to the number of levels"),
              warnings + 1);
    EXPECT_EQ(partial.infoText->text, "authored");

    LevelGrid hidden = OpenLevelGrid(rt, {.levelInfo = false});
    EXPECT_FALSE(hidden.infoPanel->activeSelf());
}

// All ten levels are open here, so the labels are hidden because of the option and not because of
// a lock. The untouched marker shows that the text is not rewritten either.
TEST(TSL_LevelSelection, WithoutDynamicLabelsEveryLabelIsHidden) {
    SelectionRuntime rt;
    rt.PrepareSave(10, 0);
    LevelGrid g = OpenLevelGrid(rt, {.dynamicLabels = false});
    for (engine::Text* label : g.labels) {
        EXPECT_FALSE(label->enabled());
        EXPECT_EQ(label->text, "?");
    }
}

// The first Next settles the visit: the Back and the second Next after it must neither change the
// target scene nor the chosen level.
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

// The game's tile template in a grid on a canvas, so taps go through the real hit test. The
// scene may author `authored` plain buttons; the controller adds tiles up to `playable`.
class TileGrid {
public:
    TileGrid(int32_t savedLevel, size_t authored = 0, int32_t playable = 5) {
        // The real tile and its lock picture are copied from the source tree into the test's
        // resource folder, so a change to the game's template is tested here too. Binary mode
        // keeps the PNG bytes unaltered.
        for (const char* file : {"Prefabs/UI/LevelTile.json", "Textures/UI/Lock.png"}) {
            std::ifstream source(
                std::filesystem::path(QUILLON_SOURCE_DIR) / "content/resources" / file,
                std::ios::binary);
            // The empty braces are the end iterator, so the pair reads the stream to its end.
            rt.folder.WriteResource(file, {std::istreambuf_iterator<char>(source), {}});
        }
        rt.PrepareSave(savedLevel, 0);
        TSLSettings::Instance().PlayableLevels = playable;
        engine::Runtime& runtime = *rt.runtime;
        // The screen size equals the canvas reference resolution, so layout units and pointer
        // pixels coincide.
        runtime.ui().SetScreenSize({1920.0f, 1080.0f});
        engine::Runtime::AwakeBatch batch(runtime);
        engine::Object& canvas = rt.Make("Canvas");
        canvas.AddComponent<engine::Canvas>().referenceResolution = {1920.0f, 1080.0f};
        panel = &rt.Make("LevelsPanel", &canvas);
        auto& area = panel->AddComponent<engine::RectTransform>();
        area.anchorMin = area.anchorMax = {0.5f, 0.5f};
        // With both anchors at the centre, sizeDelta is the full size. It holds exactly five
        // columns and two rows: 5 * 220 + 4 * 50 = 1300 and 2 * 200 + 70 = 470.
        area.sizeDelta = {1300.0f, 470.0f};
        auto& grid = panel->AddComponent<engine::GridLayoutGroup>();
        grid.cellSize = {220.0f, 200.0f};
        grid.spacing = {50.0f, 70.0f};
        // Authored buttons carry no TSL_LevelTile, which is how Tile() tells them from those made
        // from the template.
        for (size_t i = 0; i < authored; ++i) {
            engine::Button& button = rt.MakeButton("Authored", panel);
            button.object().AddComponent<engine::RectTransform>();
            rt.MakeText("Label", &button.object());
        }
        message = &rt.MakeText("LockedMessage", &canvas);
        message->object().AddComponent<engine::RectTransform>();
        screen = &rt.Make("LevelSelection").AddComponent<TSL_LevelSelection>();
        screen->LevelsPanel = panel;
        screen->LevelTile = engine::AssetRef<engine::Template>("Prefabs/UI/LevelTile");
        screen->LockedMessage = message;
        screen->EnableLoadingScreen = false;
    }

    // Levels count from 1. Level 0 or one past the end makes at() throw instead of reading outside
    // the list.
    engine::Button& Button(int level) const { return *screen->LevelButtons.at(level - 1).get(); }
    TSL_LevelTile* Tile(int level) const {
        return Button(level).object().GetComponent<TSL_LevelTile>();
    }
    // Layout has to run first, because the grid places the tiles and the tap aims at the centre of
    // the resulting rectangle. Press and release are both fed before the two frames that let the
    // UI handle them, so callers can check the outcome at once.
    void Tap(int level) const {
        engine::Runtime& runtime = *rt.runtime;
        runtime.ui().Layout();
        auto* rect = Button(level).object().GetComponent<engine::RectTransform>();
        engine::Pointer& pointer = runtime.input().pointer();
        pointer.FeedPosition(rect->screenRect().center());
        pointer.FeedPress(true);
        pointer.FeedPress(false);
        runtime.RunFrames(2);
    }

    SelectionRuntime rt;
    engine::Object* panel = nullptr;
    engine::Text* message = nullptr;
    TSL_LevelSelection* screen = nullptr;
};

// Tiles only fill the gap up to the 5 playable levels: 0 authored buttons get 5 tiles, 2 get 3,
// and 7 get none while all 7 stay.
TEST(TSL_LevelSelection, TheGridHoldsATilePerPlayableLevelBesideTheAuthoredButtons) {
    struct Case {
        size_t authored;
        size_t tiles;  // made from the template
    };
    for (const Case& c : {Case{0, 5}, Case{2, 3}, Case{7, 0}}) {
        SCOPED_TRACE(c.authored);
        TileGrid g(5, c.authored);
        ASSERT_EQ(g.screen->LevelButtons.size(), c.authored + c.tiles);
        for (int level = 1; level <= static_cast<int>(c.authored + c.tiles); ++level) {
            // Authored buttons take the lowest numbers, so with 2 of them levels 3 to 5 are tiles.
            const bool fromTemplate = level > static_cast<int>(c.authored);
            EXPECT_EQ(g.Tile(level) != nullptr, fromTemplate) << "level " << level;
            EXPECT_EQ(g.Button(level).object().name(), std::to_string(level));
        }
    }
}

TEST(TSL_LevelSelection, LockedTilesShowTheirNumberAndALock) {
    TileGrid g(2);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const bool locked = level > 2;
        const engine::Text* label = g.Button(level).object().GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::to_string(level));
        EXPECT_EQ(g.Tile(level)->isLocked(), locked);
        EXPECT_EQ(g.Button(level).interactable, !locked);
    }
}

// With a saved level of 2, tapping level 4 leaves the selection alone and names level 3, the one
// just before it, as the level to finish.
TEST(TSL_LevelSelection, TappingALockedTileShakesItAndSaysWhyThenTheMessageFades) {
    TileGrid g(2);
    engine::Runtime& runtime = *g.rt.runtime;
    g.Tap(4);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
    EXPECT_EQ(g.message->text, "Level 4 is locked. Finish level 3 to open it.");
    EXPECT_FLOAT_EQ(g.message->color.a, 1.0f);

    engine::RectTransform& face = *g.Tile(4)->Face.get();
    float widest = 0.0f;
    // The largest sideways offset over 30 frames is kept. Sampling once a frame can miss the exact
    // peak, so only half the amplitude is required.
    for (int frame = 0; frame < 30; ++frame) {
        runtime.Step();
        widest = std::max(widest, std::abs(face.anchoredPosition.x));
    }
    EXPECT_GT(widest, TSL_LevelTile::kShakeAmplitude / 2);
    EXPECT_NEAR(face.anchoredPosition.x, 0.0f, 1e-4f);  // back where it began
    // The neighbouring locked tile was not tapped and must not move.
    EXPECT_EQ(g.Tile(3)->Face->anchoredPosition, glm::vec2(0.0f));

    // Hold plus fade is the message's whole life. The frames already run since the tap only add
    // margin.
    runtime.RunFor(TSL_LevelSelection::kMessageHoldSeconds +
                   TSL_LevelSelection::kMessageFadeSeconds);
    EXPECT_FLOAT_EQ(g.message->color.a, 0.0f);

    // A tap on an open level selects it without bringing the message back.
    g.Tap(1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_FLOAT_EQ(g.message->color.a, 0.0f);
}

}  // namespace
}  // namespace tessel
