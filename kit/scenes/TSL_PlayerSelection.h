#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "kit/game/GameEnums.h"
#include "kit/game/PlayerAttributes.h"
#include "kit/game/Selection_UI.h"
#include "kit/save/PlayerData.h"
#include "kit/scenes/ItemSelection.h"
#include "kit/scenes/SelectionController.h"

namespace tessel {

class SaveData;

// Controller of the "PlayerSelection" scene: browses the selectable characters one at a time,
// shows each one's model, attribute bars and how a locked one is unlocked, buys coin-priced ones
// and moves on with the choice (GameManager::CurrentPlayer, one-based). The behaviour is the
// shared SelectionController's; this class holds it in the character vocabulary and starts the
// menu music.
class TSL_PlayerSelection : public SelectionController<TSL_PlayerSelection> {
public:
    TSL_PlayerSelection();

    // Show the info panel by default.
    bool EnablePlayerInfo = false;
    // In browsing order, index-aligned with the saved PlayersData.
    std::vector<PlayerAttributes> Players;
    Selection_UI SelectionUI;
    // Index of the character shown.
    int32_t currentPlayer = 0;

    void PurchasePlayerVirtual() { PurchaseCurrent(); }
    // Writes the number of characters into the settings and sizes the saved ownership list.
    void InitializePlayers() { InitializeItems(); }
    // Refreshes the whole screen for currentPlayer.
    void GetPlayerInfo() { ShowCurrent(); }
    bool IsPlayerUnlocked() const { return IsCurrentUnlocked(); }

    static void Reflect(engine::TypeBuilder<TSL_PlayerSelection>& type);

protected:
    void Start() override;

private:
    friend SelectionController<TSL_PlayerSelection>;
    static constexpr Scenes kScene = Scenes::PlayerSelection;
    static constexpr std::string_view kItemWord = "Player";
    static constexpr auto kItems = &TSL_PlayerSelection::Players;
    static constexpr auto kCurrent = &TSL_PlayerSelection::currentPlayer;
    static constexpr auto kInfoEnabled = &TSL_PlayerSelection::EnablePlayerInfo;
    ItemSelection::Screen Elements() const;
    static ItemSelection::Item ItemOf(const PlayerAttributes& player);
    static std::vector<PlayerData>& Owned(SaveData& save);
    static bool LockItems();
    static void SetTotal(int32_t count);
    static void StoreChoice(int32_t oneBased);
};

extern template class SelectionController<TSL_PlayerSelection>;

}  // namespace tessel
