/*
 * Runs the start-up sequence of the first scene. Start shows the logo, subscribes to the game
 * manager's signal and then initializes the game; the signal leads to InitializeSplash, which
 * applies stored values, starts the timed move to the next scene and brings the saved unlock list
 * up to size.
 */
#include "kit/scenes/TSL_SplashScreen.h"

#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/RawImage.h"
#include "kit/KitLog.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/save/TSL_SaveSystem.h"
#include "kit/scenes/SceneNavigation.h"
#include "kit/scenes/TSL_GameSettings.h"
#include "kit/scenes/TSL_SFXController.h"
#include "kit/settings/TSLSettings.h"

namespace tessel {
namespace {

constexpr int kSplashFrameRate = 60;

}  // namespace

void TSL_SplashScreen::Reflect(engine::TypeBuilder<TSL_SplashScreen>& type) {
    type.Name("TSL_SplashScreen")
        .Field("NextScene", &TSL_SplashScreen::NextScene)
        .Field("WaitTime", &TSL_SplashScreen::WaitTime)
        .Field("BrandLogo", &TSL_SplashScreen::BrandLogo);
}

// With count 3, an empty list becomes unlocked, locked, locked; with count 4, a list of two gains
// two locked entries. A count of zero or less adds nothing.
void TSL_SplashScreen::SizeUnlockList(std::vector<PlayerData>& players, int32_t count) {
    if (players.empty() && count > 0) players.emplace_back(true);
    while (static_cast<int32_t>(players.size()) < count) players.emplace_back(false);
}

void TSL_SplashScreen::Start() {
    if (BrandLogo) {
        engine::Texture* logo = TSLSettings::GetBrandLogo();
        BrandLogo->texture = logo ? engine::AssetRef<engine::Texture>(logo->path())
                                  : engine::AssetRef<engine::Texture>();
    }
    runtime().time().SetTargetFrameRate(kSplashFrameRate);
    GameManager& manager = GameManager::Instance();
    // Connected before InitializeGame so that a signal raised during that call is not missed. The
    // lambda holds a Ref and tests it, in case the component is gone by then.
    m_onGameInitialized =
        engine::Connect(manager.OnGameInitialized, [self = engine::Ref<TSL_SplashScreen>(this)] {
            if (self) self->InitializeSplash();
        });
    manager.InitializeGame();
    if (manager.IsSFXControllerAvailable())
        TSL_SFXController::Instance()->PlaySingleSFX(SoundType::GameSplash);
}

void TSL_SplashScreen::InitializeSplash() {
    // Disconnecting first keeps a repeated signal from starting a second wait and scene change.
    m_onGameInitialized.Disconnect();
    TSL_SFXController* sound = TSL_SFXController::Instance();
    TSL_GameSettings* settings = TSL_GameSettings::Instance();
    if (!sound || !settings)
        LogError("TSL_SplashScreen: the splash scene needs TSL_SFXController and TSL_GameSettings");
    if (sound) sound->LoadDefaultVolumes();
    if (settings) settings->LoadStoredValues();
    // Started before the record check, so the splash still moves on when no progress is loaded.
    StartRoutine(WaitAndMoveOn(WaitTime, NextScene));
    SaveData* record = SaveData::Instance();
    if (!record) return;
    SizeUnlockList(record->PlayersData, TSLSettings::GetTotalPlayers());
    TSL_SaveSystem::SaveProgress();
}

engine::Routine TSL_SplashScreen::WaitAndMoveOn(float seconds, Scenes next) {
    co_await engine::WaitRealtime(seconds);
    // Set before the scene change so that the next scene can already read it.
    GameManager::Instance().SessionStartScene = Scenes::SplashScreen;
    SceneNavigation::ChangeScene(next);
}

}  // namespace tessel
