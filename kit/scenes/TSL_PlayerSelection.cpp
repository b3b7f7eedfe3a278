/*
 * Supplies the character-specific answers the shared SelectionController needs: which widgets to
 * fill, how a PlayerAttributes becomes a generic item, where ownership and the choice are kept,
 * and whether items start locked. The base reaches these private hooks through the friend
 * declaration in the header. Browsing and buying run in the base; Start adds only the menu music.
 */
#include "kit/scenes/TSL_PlayerSelection.h"

#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {

TSL_PlayerSelection::TSL_PlayerSelection()
    : SelectionController(Scenes::LevelSelection, Scenes::WeaponSelection, false) {}

// The availability check must come first because the Instance() pointer is dereferenced without a
// test. A menu loop that is already running carries on without a restart, since PlayMusicLoop
// ignores MenusMusic while Initialized is set.
void TSL_PlayerSelection::Start() {
    if (GameManager::Instance().IsSFXControllerAvailable())
        TSL_SFXController::Instance()->PlayMusicLoop(SoundType::MenusMusic);
}

// Hands out raw, non-owning pointers. bars points into this controller's own SelectionUI, so the
// Screen must not outlive the controller.
ItemSelection::Screen TSL_PlayerSelection::Elements() const {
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

// attributes points into the given player, so the Item holds only while that element of Players
// stays in place; growing the vector can invalidate it.
ItemSelection::Item TSL_PlayerSelection::ItemOf(const PlayerAttributes& player) {
    return {.name = player.PlayerName,
            .model = player.PlayerObject.get(),
            .info = player.PlayerInfo,
            .attributes = &player.Attributes,
            .purchaseType = player.PurchaseType,
            .price = player.VirtualItemPrice,
            .levelRequired = player.LevelRequired};
}

std::vector<PlayerData>& TSL_PlayerSelection::Owned(SaveData& save) {
    return save.PlayersData;
}

bool TSL_PlayerSelection::LockItems() {
    return TSLSettings::GetLockPlayers();
}

// The splash screen reads this total back to size the saved unlock list.
void TSL_PlayerSelection::SetTotal(int32_t count) {
    TSLSettings::SetTotalPlayers(count);
}

// Stored unchanged, so the caller converts first: index 0 must arrive as 1.
void TSL_PlayerSelection::StoreChoice(int32_t oneBased) {
    GameManager::Instance().CurrentPlayer = oneBased;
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
