/*
 * Hands the kit's reflected structs, components and enumerations to the engine's type registry in
 * one flat pass, with no branching and no state of its own. The list runs roughly from settings
 * and save types through gameplay data to scenes, notifications, rating and the store. Parts such
 * as ItemSpawner come ahead of the struct that holds them. A new kit type takes its header above
 * and a line in the list.
 */
#include "kit/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "kit/game/GameDefinitions.h"
#include "kit/game/ReplaySaveButton.h"
#include "kit/game/TSL_Demo.h"
#include "kit/game/TSL_GameController.h"
#include "kit/notifications/NotificationEnums.h"
#include "kit/notifications/TSL_NotificationManager.h"
#include "kit/notifications/TSL_NotificationToast.h"
#include "kit/rating/TSL_RateButton.h"
#include "kit/rating/TSL_RateDialog.h"
#include "kit/save/PlayerData.h"
#include "kit/save/SaveData.h"
#include "kit/save/WeaponData.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/TSL_BackAction.h"
#include "kit/scenes/TSL_BackKey.h"
#include "kit/scenes/TSL_GameSettings.h"
#include "kit/scenes/TSL_LevelSelection.h"
#include "kit/scenes/TSL_LevelTile.h"
#include "kit/scenes/TSL_LoadingScreen.h"
#include "kit/scenes/TSL_MainMenu.h"
#include "kit/scenes/TSL_PlayerSelection.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/scenes/TSL_SplashScreen.h"
#include "kit/scenes/WeaponSelectionManager.h"
#include "kit/settings/AdPlacements.h"
#include "kit/settings/ProjectData.h"
#include "kit/settings/ProjectInfo.h"
#include "kit/settings/SettingsEnums.h"
#include "kit/settings/TSLSettings.h"
#include "kit/settings/TSL_Initializer.h"
#include "kit/store/CurrencyData.h"
#include "kit/store/TSL_RewardedButton.h"
#include "kit/store/TSL_StoreButton.h"
#include "kit/store/TSL_StoreManager.h"
#include "kit/store/VirtualItem.h"

namespace tessel {

// GameManager has no line here: it is a plain object without a Reflect function, reached through
// its own Instance().
void RegisterTypes(engine::TypeRegistry& registry) {
    registry.RegisterEnum<CampaignType>();
    registry.RegisterEnum<Stage>();
    registry.RegisterEnum<BuildLocations>();
    registry.RegisterEnum<BuildTypes>();
    registry.Register<ProjectInfo>();
    registry.Register<AdPlacements>();
    registry.Register<ProjectData>();
    registry.Register<TSLSettings>();
    registry.Register<TSL_Initializer>();
    registry.Register<PlayerData>();
    registry.Register<WeaponData>();
    registry.Register<SaveData>();
    // The enumerations of GameEnums.h run from here to Sequences, ahead of structs that use them,
    // such as PlayerAttributes with its ItemPurchaseTypes field.
    registry.RegisterEnum<Scenes>();
    registry.RegisterEnum<GameMode>();
    registry.RegisterEnum<SoundType>();
    registry.RegisterEnum<GameState>();
    registry.RegisterEnum<ItemPurchaseTypes>();
    registry.RegisterEnum<CurrencyTypes>();
    registry.RegisterEnum<Sequences>();
    registry.Register<RewardInfo>();
    registry.Register<RewardData>();
    // ObjectivesInfo, PlayerSpawn and ItemSpawner, like RewardData above, are parts that LevelData
    // holds by value.
    registry.Register<ObjectivesInfo>();
    registry.Register<PlayerSpawn>();
    registry.Register<ItemSpawner>();
    registry.Register<LevelData>();
    // A struct of an icon and a text despite its enum-like name, hence Register and not
    // RegisterEnum.
    registry.Register<GameOverReason>();
    registry.Register<Task>();
    registry.Register<SandboxData>();
    registry.Register<PlayerAttributesGameplay>();
    registry.Register<PlayerAttributes>();
    registry.Register<WeaponAttributes>();
    // GamePlayUI and MainMenu_UI are plain bundles of references, not components; the controllers
    // that drive them follow further down.
    registry.Register<GamePlayUI>();
    registry.Register<MainMenu_UI>();
    registry.Register<Selection_UI>();
    registry.Register<WeaponSelection_UI>();
    registry.Register<TSL_Demo>();
    registry.Register<ReplaySaveButton>();
    registry.Register<TSL_GameController>();
    registry.RegisterEnum<LoadingTypes>();
    // FadeSystem and TSL_BackKey are components that GameManager also adds from code, so they can
    // exist without being authored in a scene.
    registry.Register<FadeSystem>();
    registry.Register<TSL_BackKey>();
    registry.Register<TSL_BackAction>();
    registry.Register<TSL_SFXController>();
    registry.Register<TSL_GameSettings>();
    registry.Register<TSL_SplashScreen>();
    registry.Register<TSL_LoadingScreen>();
    registry.Register<TSL_MainMenu>();
    registry.Register<TSL_LevelTile>();
    registry.Register<TSL_LevelSelection>();
    registry.Register<TSL_PlayerSelection>();
    registry.Register<WeaponSelectionManager>();
    registry.RegisterEnum<NotificationType>();
    registry.RegisterEnum<NotificationPosition>();
    registry.Register<TSL_NotificationToast>();
    registry.Register<TSL_RateDialog>();
    registry.Register<TSL_RateButton>();
    registry.Register<CurrencyData>();
    registry.Register<VirtualItem>();
    registry.Register<TSL_RewardedButton>();
    // Nested in TSL_StoreButton, so it needs the qualified name; it goes in before its enclosing
    // type.
    registry.Register<TSL_StoreButton::ButtonUI>();
    registry.Register<TSL_StoreButton>();
    registry.Register<TSL_StoreManager>();
    registry.Register<TSL_NotificationManager>();
}

}  // namespace tessel
