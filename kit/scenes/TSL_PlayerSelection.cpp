#include "kit/scenes/TSL_PlayerSelection.h"

#include <algorithm>

#include "core/SharedEnums.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"
#include "mediation/AdsManager.h"

namespace tessel {

void TSL_PlayerSelection::Awake() {
    GameManager& manager = GameManager::Instance();
    m_initialized =
        engine::Connect(manager.OnGameInitialized, [self = engine::Ref<TSL_PlayerSelection>(this)] {
            if (self) self->InitializeController();
        });
    manager.InitializeGame();
    switchyard::AdsManager::ShowAds(quillon::shared::PlacementNames::PlayerSelection);
}

void TSL_PlayerSelection::Start() {
    if (GameManager::Instance().IsSFXControllerAvailable())
        TSL_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
}

void TSL_PlayerSelection::InitializeController() {
    m_initialized.Disconnect();
    CurrentScene = Scenes::PlayerSelection;
    UpdateCoinsAmount();
    InitializePlayers();
    GetPlayerInfo();
}

void TSL_PlayerSelection::InitializePlayers() {
    TSLSettings::SetTotalPlayers(static_cast<int32_t>(Players.size()));
    if (SaveData* save = SaveData::Instance())
        ItemSelection::SizeOwnership(save->PlayersData, Players.size());
    TSL_SaveSystem::SaveProgress();
}

bool TSL_PlayerSelection::HasCurrent() const {
    return currentPlayer >= 0 && static_cast<size_t>(currentPlayer) < Players.size();
}

bool TSL_PlayerSelection::IsPlayerUnlocked() const {
    const SaveData* save = SaveData::Instance();
    return HasCurrent() && save && Players[currentPlayer].IsUnlocked(currentPlayer, *save);
}

void TSL_PlayerSelection::GetPlayerInfo() {
    ItemSelection::Refresh refresh;
    refresh.current = static_cast<size_t>(std::max(currentPlayer, 0));
    refresh.infoEnabled = EnablePlayerInfo;
    refresh.lockItems = TSLSettings::GetLockPlayers();
    refresh.unlocked = IsPlayerUnlocked();
    refresh.itemWord = "Player";
    refresh.purchase = [self = engine::Ref<TSL_PlayerSelection>(this)] {
        if (self) self->PurchasePlayerVirtual();
    };
    ItemSelection::Show(Screen(), Items(), refresh);
}

void TSL_PlayerSelection::SetSelectionButtonsState() {
    ItemSelection::SetBrowseButtons(Screen(), static_cast<size_t>(std::max(currentPlayer, 0)),
                                    Players.size());
}

void TSL_PlayerSelection::UpdateCoinsAmount() {
    ItemSelection::ShowCoins(Screen());
}

// The browse buttons are disabled at the ends; a call past them (another binding) is ignored
// rather than leaving the index outside the list.
void TSL_PlayerSelection::SelectPrevious() {
    if (currentPlayer <= 0) return;
    ButtonPressed();
    --currentPlayer;
    GetPlayerInfo();
}

void TSL_PlayerSelection::SelectNext() {
    if (static_cast<size_t>(currentPlayer) + 1 >= Players.size()) return;
    ButtonPressed();
    ++currentPlayer;
    GetPlayerInfo();
}

void TSL_PlayerSelection::PurchasePlayerVirtual() {
    SaveData* save = SaveData::Instance();
    if (!HasCurrent() || !save) return;
    ItemSelection::SizeOwnership(save->PlayersData, Players.size());
    ItemSelection::Purchase(Items()[currentPlayer], save->PlayersData[currentPlayer].isUnlocked,
                            "Player Unlocked");
    UpdateCoinsAmount();
    GetPlayerInfo();
}

void TSL_PlayerSelection::NextButton() {
    SceneNavigation::Next(StartLoadNextScene, CurrentScene, NextScene, EnableLoadingScreen,
                          [this] { GameManager::Instance().CurrentPlayer = currentPlayer + 1; });
}

void TSL_PlayerSelection::BackButton() {
    LoadPreviousScene();
}

void TSL_PlayerSelection::LoadPreviousScene() {
    SceneNavigation::Back(StartLoadNextScene,
                          SceneNavigation::SelectionBackTarget(
                              GameManager::Instance().CurrentGameMode, PreviousScene));
}

void TSL_PlayerSelection::ButtonPressed() {
    SceneNavigation::PlayButtonSound();
}

ItemSelection::Screen TSL_PlayerSelection::Screen() const {
    const Selection_UI& ui = SelectionUI;
    return {.name = ui.PlayerName.get(),
            .infoText = ui.PlayerInfoText.get(),
            .infoObject = ui.PlayerInfoObject.get(),
            .coins = ui.CoinsAmount.get(),
            .levelRequiredObject = ui.LevelRequiredObj.get(),
            .levelRequiredText = ui.LevelRequiredText.get(),
            .purchase = ui.PurchaseButton_Virtual.get(),
            .purchaseAmount = ui.PurchaseAmount_Virtual.get(),
            .play = ui.PlayLevel.get(),
            .next = ui.NextPlayer.get(),
            .previous = ui.PreviousPlayer.get(),
            .bars = &ui.AtrributeFillBars};
}

std::vector<ItemSelection::Item> TSL_PlayerSelection::Items() const {
    std::vector<ItemSelection::Item> items;
    items.reserve(Players.size());
    for (const PlayerAttributes& player : Players) {
        items.push_back({.name = player.PlayerName,
                         .model = player.PlayerObject.get(),
                         .info = player.PlayerInfo,
                         .attributes = &player.Attributes,
                         .purchaseType = player.PurchaseType,
                         .price = player.VirtualItemPrice,
                         .levelRequired = player.LevelRequired});
    }
    return items;
}

void TSL_PlayerSelection::Reflect(engine::TypeBuilder<TSL_PlayerSelection>& type) {
    type.Name("TSL_PlayerSelection")
        .Field("PreviousScene", &TSL_PlayerSelection::PreviousScene)
        .Field("NextScene", &TSL_PlayerSelection::NextScene)
        .Field("EnableLoadingScreen", &TSL_PlayerSelection::EnableLoadingScreen)
        .Field("EnablePlayerInfo", &TSL_PlayerSelection::EnablePlayerInfo)
        .Field("Players", &TSL_PlayerSelection::Players)
        .Field("SelectionUI", &TSL_PlayerSelection::SelectionUI)
        .Method("SelectPrevious", &TSL_PlayerSelection::SelectPrevious)
        .Method("SelectNext", &TSL_PlayerSelection::SelectNext)
        .Method("NextButton", &TSL_PlayerSelection::NextButton)
        .Method("BackButton", &TSL_PlayerSelection::BackButton)
        .Method("PurchasePlayerVirtual", &TSL_PlayerSelection::PurchasePlayerVirtual)
        .Method("InitializeScene", &TSL_PlayerSelection::InitializeScene);
}

}  // namespace tessel
