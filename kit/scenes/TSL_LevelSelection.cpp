/*
 * Fills a grid with level buttons and keeps one of them chosen. Control starts in Awake, which
 * waits for the game manager's signal; the handler then adds tiles, collects the buttons, wires
 * them and picks the starting level. After that a tap on an open level goes through SelectLevel,
 * which updates CurrentLevel, the info text and the whole grid, while a tap on a lock leads to
 * LockedLevelTapped. The position in LevelButtons ties it together: index i is level i + 1, and
 * IsLocked works on the index while the other level arguments are one-based.
 */
#include "kit/scenes/TSL_LevelSelection.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/SharedEnums.h"
#include "core/SharedUtils.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_LevelTile.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/AdsManager.h"

namespace tessel {
namespace {

using quillon::shared::SharedUtils;

// Without a save record the progress counts as level 1, so with locking on only the first level is
// open.
int32_t SavedLevel() {
    const SaveData* save = SaveData::Instance();
    return save ? save->Level : 1;
}

engine::Text* LabelOf(const engine::Button& button) {
    return button.object().GetComponentInChildren<engine::Text>(true);
}

// The level buttons under `panel` in hierarchy order: a tile's lock is part of its tile.
std::vector<engine::Button*> LevelButtonsUnder(const engine::Object& panel) {
    std::vector<engine::Button*> buttons;
    for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>(true)) {
        const auto* tile = button->object().GetComponentInParent<TSL_LevelTile>();
        // Skipping the lock buttons keeps the count and the numbering right: if they were kept, a
        // tile with a lock would count as two levels and shift the number of each level after it.
        if (!tile || tile->Lock.get() != button) buttons.push_back(button);
    }
    return buttons;
}

}  // namespace

void TSL_LevelSelection::Awake() {
    GameManager& manager = GameManager::Instance();
    // Connected before InitializeGame is called, so a signal raised during that call is not
    // missed. The handler holds a Ref and tests it, because the component may be gone by the time
    // the signal comes.
    m_initialized =
        engine::Connect(manager.OnGameInitialized, [self = engine::Ref<TSL_LevelSelection>(this)] {
            if (self) self->InitializeController();
        });
    manager.InitializeGame();
    switchyard::AdsManager::ShowAds(quillon::shared::PlacementNames::LevelSelection);
}

void TSL_LevelSelection::Start() {
    if (GameManager::Instance().IsSFXControllerAvailable())
        TSL_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
}

void TSL_LevelSelection::InitializeController() {
    // Dropped first, so a later OnGameInitialized does not build the grid a second time.
    m_initialized.Disconnect();
    // The frame stays hidden until SetSelectedLevel finds an open button to put it on.
    if (HighlightState) HighlightState->SetActive(false);
    if (InfoPanel) InfoPanel->SetActive(EnableLevelInfo);
    InitializeLevels();
}

void TSL_LevelSelection::InitializeLevels() {
    AddMissingTiles();
    CollectButtons();
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        const auto level = static_cast<int32_t>(i + 1);
        if (engine::Button* button = LevelButtons[i].get()) {
            WireButton(*button, level);
            SelectLevel(level);
        }
    }
    // Each pass of the loop overwrote CurrentLevel with its own level, locked ones included, so
    // this last call is what settles the choice and the highlight. It has to stay after the loop.
    SelectLevel(InitialLevel());
}

// The game's levels decide the number of tiles; the scene may author some itself.
void TSL_LevelSelection::AddMissingTiles() {
    if (LevelTile.empty() || !LevelsPanel) return;
    const engine::Template* tile = LevelTile.get();
    if (!tile) {
        SharedUtils::Log("LevelTile '" + LevelTile.path() + "' of " + path() +
                             " is not a template; the grid keeps the tiles the scene has",
                         SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Error);
        return;
    }
    // Clamped at 0 before the cast, since a negative count turned into size_t would become huge
    // and the loop would go on creating tiles.
    const auto playable = static_cast<size_t>(std::max(0, TSLSettings::GetPlayableLevels()));
    // Only the shortfall is created: with 4 authored buttons and 10 playable levels, n runs from 4
    // to 9 and adds 6 tiles. Surplus authored buttons are not removed; IsLocked locks them
    // instead.
    for (size_t n = LevelButtonsUnder(*LevelsPanel).size(); n < playable; ++n)
        engine::Instantiate(*tile, &LevelsPanel->transform());
}

// Buttons are numbered in hierarchy order, which is the level order.
void TSL_LevelSelection::CollectButtons() {
    // Emptied first, so running the initialisation again does not list a button twice. With no
    // panel the list stays empty and the loops over it do nothing.
    LevelButtons.clear();
    if (!LevelsPanel) {
        SharedUtils::Log("LevelsPanel is not assigned on " + path(),
                         SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Error);
        return;
    }
    for (engine::Button* button : LevelButtonsUnder(*LevelsPanel)) {
        // The size is read before the button is added, so the first object is named "1", in step
        // with its level.
        button->object().SetName(std::to_string(LevelButtons.size() + 1));
        LevelButtons.emplace_back(button);
    }
}

void TSL_LevelSelection::WireButton(engine::Button& button, int32_t level) {
    if (engine::Text* label = LabelOf(button)) {
        if (EnableDynamicLabels) label->text = std::to_string(level);
        label->SetEnabled(EnableDynamicLabels);
    }
    // Clears what an earlier run attached; otherwise one tap would select the level and play the
    // sound twice.
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([self = engine::Ref<TSL_LevelSelection>(this), level] {
        if (self) self->SelectLevel(level);
    });
    if (GameManager::Instance().IsSFXControllerAvailable())
        button.onClick.AddListener([] { SceneNavigation::PlayButtonSound(); });
    // The tile must sit on the same object as the button. A plain button without a tile, or a tile
    // without a lock, simply gets no lock handler.
    auto* tile = button.object().GetComponent<TSL_LevelTile>();
    if (engine::Button* lock = tile ? tile->Lock.get() : nullptr) {
        lock->onClick.RemoveAllListeners();
        lock->onClick.AddListener([self = engine::Ref<TSL_LevelSelection>(this), level] {
            if (self) self->LockedLevelTapped(level);
        });
    }
}

int32_t TSL_LevelSelection::InitialLevel() const {
    // With locking on, the saved level is capped by the playable ones: a saved level of 12 with 10
    // playable levels starts on 10.
    if (!TSLSettings::GetLockLevels()) return 1;
    // A record below level 1 would select no button at all.
    return std::max(1, std::min(SavedLevel(), TSLSettings::GetPlayableLevels()));
}

void TSL_LevelSelection::SelectLevel(int32_t Level) {
    // Stored without asking IsLocked. Taps on locked levels are kept away by the button's
    // interactable flag, which SwitchLevelState sets.
    GameManager::Instance().CurrentLevel = Level;
    if (EnableLevelInfo) ShowLevelInfo(Level);
    SwitchLevelState(Level);
}

void TSL_LevelSelection::ShowLevelInfo(int32_t level) {
    // One missing description turns the info off for every level: 9 texts for 10 playable levels
    // only log the warning, and InfoText keeps what it had.
    if (static_cast<int64_t>(LevelInfo.size()) < TSLSettings::GetPlayableLevels()) {
        SharedUtils::Log("LevelInfo text string must be equal to the number of levels defined.",
                         SharedUtils::MessageSource::TSL, SharedUtils::MessageTypes::Warning);
        return;
    }
    // Buttons past the playable levels may have no text of their own.
    if (level < 1 || static_cast<size_t>(level) > LevelInfo.size()) return;
    if (InfoText) InfoText->text = LevelInfo[static_cast<size_t>(level) - 1];
}

// Takes the zero-based index, so >= is right: with a saved level of 3, indices 0 to 2 (levels 1 to
// 3) are open and index 3 is locked. The playable limit holds even with locking off.
bool TSL_LevelSelection::IsLocked(size_t index) const {
    const auto level = static_cast<int64_t>(index);
    return (TSLSettings::GetLockLevels() && level >= SavedLevel()) ||
           level >= TSLSettings::GetPlayableLevels();
}

// A locked level keeps its number, so the player can tell which one it is.
void TSL_LevelSelection::SwitchLevelState(int32_t Level) {
    for (size_t i = 0; i < LevelButtons.size(); ++i) {
        engine::Button* button = LevelButtons[i].get();
        if (!button) continue;
        const bool locked = IsLocked(i);
        if (auto* tile = button->object().GetComponent<TSL_LevelTile>()) tile->SetLocked(locked);
        // Locked is tested before selected, so a locked level never receives the highlight even
        // when it is the one passed in.
        if (locked) {
            button->interactable = false;
        } else if (static_cast<int64_t>(i) + 1 == Level) {
            SetSelectedLevel(i);
        } else {
            button->interactable = true;
        }
    }
}

void TSL_LevelSelection::SetSelectedLevel(size_t index) {
    engine::Button* button = index < LevelButtons.size() ? LevelButtons[index].get() : nullptr;
    if (!HighlightState || !button) return;
    HighlightState->SetActive(true);
    auto* frame = HighlightState->GetComponent<engine::RectTransform>();
    // Without a RectTransform there are no anchors to stretch, so the object is only moved under
    // the button.
    if (!frame) {
        HighlightState->transform().SetParent(&button->transform(), false);
        return;
    }
    frame->SetParent(&button->transform(), false);
    // Stretched over the button, so the offsets are the margin around it.
    frame->anchorMin = {0.0f, 0.0f};
    frame->anchorMax = {1.0f, 1.0f};
    // The lower corner moves out by a negative offset and the upper by a positive one: an offset
    // of 8 makes the frame 16 units wider and taller than the button.
    frame->SetOffsetMin({-HighlightOffset, -HighlightOffset});
    frame->SetOffsetMax({HighlightOffset, HighlightOffset});
}

void TSL_LevelSelection::NextButton() {
    // The choice is already in CurrentLevel.
    SceneNavigation::Next(StartLoadNextScene, CurrentScene, NextScene, EnableLoadingScreen);
}

void TSL_LevelSelection::BackButton() {
    SceneNavigation::Back(StartLoadNextScene, PreviousScene);
}

void TSL_LevelSelection::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

void TSL_LevelSelection::LockedLevelTapped(int32_t Level) {
    // A level below 1 maps to an index past the end, which the next line turns into null, instead
    // of wrapping round in the unsigned subtraction.
    const size_t index = Level >= 1 ? static_cast<size_t>(Level) - 1 : LevelButtons.size();
    engine::Button* button = index < LevelButtons.size() ? LevelButtons[index].get() : nullptr;
    if (!button || !IsLocked(index)) return;
    if (auto* tile = button->object().GetComponent<TSL_LevelTile>()) tile->Shake();
    ShowLockedMessage(Level);
}

void TSL_LevelSelection::ShowLockedMessage(int32_t level) {
    engine::Text* message = LockedMessage.get();
    if (!message) return;
    // Level 11 of 10 playable ones is "not available yet", as no progress can open it; level 5
    // with a saved level of 3 is told to finish level 4.
    message->text =
        level > TSLSettings::GetPlayableLevels()
            ? fmt::format("Level {} is not available yet.", level)
            : fmt::format("Level {} is locked. Finish level {} to open it.", level, level - 1);
    // A fade left from an earlier tap is stopped before the alpha is restored, or it would go on
    // dimming the new message.
    engine::Tween::Kill(*message);
    message->color.a = 1.0f;
    engine::Tween::Alpha(*message, 0.0f, kMessageFadeSeconds)
        .SetDelay(kMessageHoldSeconds)
        .SetUnscaled();
}

void TSL_LevelSelection::Reflect(engine::TypeBuilder<TSL_LevelSelection>& type) {
    type.Name("TSL_LevelSelection")
        .Field("PreviousScene", &TSL_LevelSelection::PreviousScene)
        .Field("NextScene", &TSL_LevelSelection::NextScene)
        .Field("EnableLoadingScreen", &TSL_LevelSelection::EnableLoadingScreen)
        .Field("HighlightOffset", &TSL_LevelSelection::HighlightOffset)
        .Field("EnableDynamicLabels", &TSL_LevelSelection::EnableDynamicLabels)
        .Field("EnableLevelInfo", &TSL_LevelSelection::EnableLevelInfo)
        .Field("LevelInfo", &TSL_LevelSelection::LevelInfo)
        .Field("LevelsPanel", &TSL_LevelSelection::LevelsPanel)
        .Field("HighlightState", &TSL_LevelSelection::HighlightState)
        .Field("InfoPanel", &TSL_LevelSelection::InfoPanel)
        .Field("InfoText", &TSL_LevelSelection::InfoText)
        .Field("LevelTile", &TSL_LevelSelection::LevelTile)
        .Field("LockedMessage", &TSL_LevelSelection::LockedMessage)
        .Method("NextButton", &TSL_LevelSelection::NextButton)
        .Method("BackButton", &TSL_LevelSelection::BackButton)
        .Method("LockedLevelTapped", &TSL_LevelSelection::LockedLevelTapped, "Level")
        .Method("InitializeController", &TSL_LevelSelection::InitializeController);
}

}  // namespace tessel
