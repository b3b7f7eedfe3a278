#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "engine/signal/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/game/GameEnums.h"

namespace engine {
class Template;
}  // namespace engine

namespace tessel {

// Controller of the "LevelSelection" scene (level mode): a grid of numbered level buttons under
// LevelsPanel, of which those past the saved progress (with locking on) and past the playable
// levels are locked. Tapping an open level moves the highlight frame onto it and records it as
// GameManager::CurrentLevel; entry selects the highest open level. With a LevelTile template
// the grid holds one tile per playable level, each showing its number and, while locked, a lock
// that shakes the tile and shows LockedMessage when tapped. Lives for one visit.
class TSL_LevelSelection : public engine::Component {
public:
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::PlayerSelection;
    bool EnableLoadingScreen = true;
    // [canvas units] how far the highlight frame reaches past the selected button on each side.
    float HighlightOffset = 0.0f;
    // Label each button with its level number; false hides the labels.
    bool EnableDynamicLabels = true;
    bool EnableLevelInfo = false;
    // One description per level: entry n - 1 describes level n.
    std::vector<std::string> LevelInfo;
    // Parent of the level buttons, in level order.
    engine::Ref<engine::Object> LevelsPanel;
    engine::Ref<engine::Object> HighlightState;
    engine::Ref<engine::Object> InfoPanel;
    engine::Ref<engine::Text> InfoText;
    // Template of one level tile (a TSL_LevelTile); when set, LevelsPanel is filled up to one
    // tile per playable level.
    engine::AssetRef<engine::Template> LevelTile;
    // Says why a tapped level is locked, then fades out.
    engine::Ref<engine::Text> LockedMessage;
    // Set by the first Next or Back and never cleared: the screen moves on once.
    bool StartLoadNextScene = false;
    Scenes CurrentScene = Scenes::LevelSelection;
    // Filled at initialisation, level 1 first.
    std::vector<engine::Ref<engine::Button>> LevelButtons;

    // --- bound to the screen's buttons ----------------------------------------------------------
    void NextButton();
    void BackButton();

    // Runs once, from the game manager's OnGameInitialized.
    void InitializeController();
    // Collects, numbers, labels and wires the level buttons, then makes the initial selection.
    void InitializeLevels();
    // Records `Level` (one-based) as the chosen one, shows its info and updates the grid.
    void SelectLevel(int32_t Level);
    // Locks the buttons past the progress and the playable levels; highlights `Level`.
    void SwitchLevelState(int32_t Level);
    // Frames the button at `index` (zero-based) with the highlight.
    void SetSelectedLevel(size_t index);
    void ButtonPressed();
    // A tap on a locked level: its tile shakes and LockedMessage tells why.
    void LockedLevelTapped(int32_t Level);

    // [seconds, real time] LockedMessage stays, then fades out.
    static constexpr float kMessageHoldSeconds = 1.2f;
    static constexpr float kMessageFadeSeconds = 0.5f;

    static void Reflect(engine::TypeBuilder<TSL_LevelSelection>& type);

protected:
    void Awake() override;
    void Start() override;

private:
    void AddMissingTiles();
    void CollectButtons();
    void WireButton(engine::Button& button, int32_t level);
    void ShowLockedMessage(int32_t level);
    void ShowLevelInfo(int32_t level);
    bool IsLocked(size_t index) const;
    int32_t InitialLevel() const;

    engine::ScopedConnection m_initialized;
};

}  // namespace tessel
