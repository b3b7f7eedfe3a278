#include "game/LevelManager.h"

#include <algorithm>
#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "kit/game/GameManager.h"
#include "kit/save/SaveData.h"
#include "kit/settings/TSLSettings.h"

namespace game {
namespace {

int32_t SavedLevel() {
    const tessel::SaveData* save = tessel::SaveData::Instance();
    return save ? save->Level : 1;
}

// Without a game manager nothing has chosen another mode (and none is created here).
bool PlayingLevels() {
    return !tessel::GameManager::Exists() ||
           tessel::GameManager::Instance().CurrentGameMode == tessel::GameMode::LevelMode;
}

template <typename T>
const T* EntryFor(const std::vector<T>& array, int32_t level) {
    const auto index = static_cast<size_t>(level - 1);
    return level >= 1 && index < array.size() ? &array[index] : nullptr;
}

}  // namespace

// A saved level past the last playable one (after the last level was won) replays that level,
// and a damaged value below 1 plays the first, so a defined level is always shown: the same
// rule as the game controller's.
int32_t LevelManager::CurrentLevel() const {
    int32_t last = tessel::TSLSettings::GetPlayableLevels();
    if (!levelsObjArray.empty()) last = std::min(last, static_cast<int32_t>(levelsObjArray.size()));
    return std::clamp(SavedLevel(), 1, std::max(last, 1));
}

engine::Object* LevelManager::CurrentSpawnPoint() const {
    const engine::Ref<engine::Object>* point =
        EntryFor(playerSpawnPointsInEachLevel, CurrentLevel());
    return point ? point->get() : nullptr;
}

int32_t LevelManager::CurrentNpcCount() const {
    const int32_t* count = EntryFor(numberOfNpcsInEachLevelArray, CurrentLevel());
    return count ? *count : 0;
}

void LevelManager::Start() {
    currentLevelReward = 0;
    if (PlayingLevels()) {
        const int32_t level = CurrentLevel();
        if (const int32_t* reward = EntryFor(levelRewardArray, level))
            currentLevelReward = *reward;
        else
            engine::Log::Warning("LevelManager on {}: no levelRewardArray entry for level {}",
                                 path(), level);
    }
    ShowCurrentLevel();
}

// Survival and sandbox play use no numbered level, so their content stays hidden then. Roots the
// game controller is already removing are left alone.
void LevelManager::ShowCurrentLevel() {
    for (const engine::Ref<engine::Object>& root : levelsObjArray)
        if (root && !root->isDestroying()) root->SetActive(false);
    if (!PlayingLevels()) return;
    const engine::Ref<engine::Object>* current = EntryFor(levelsObjArray, CurrentLevel());
    if (current && *current && !(*current)->isDestroying()) (*current)->SetActive(true);
}

bool LevelLost() {
    return tessel::GameManager::Exists() &&
           tessel::GameManager::Instance().CurrentGameState == tessel::GameState::GameLoose;
}

void LevelManager::GiveReward() {
    if (LevelLost()) {
        engine::Log::Warning("LevelManager: no level reward for a lost level");
        return;
    }
    if (m_rewardPaid) {
        engine::Log::Warning("LevelManager: the level reward has already been paid");
        return;
    }
    tessel::SaveData* save = tessel::SaveData::Instance();
    if (!save) {
        engine::Log::Error("LevelManager: no progress record; the level reward was not paid");
        return;
    }
    m_rewardPaid = true;
    save->AddCoins(currentLevelReward);
    engine::Log::Info("Level reward -> {} Coins", currentLevelReward);
}

void LevelManager::Reflect(engine::TypeBuilder<LevelManager>& type) {
    type.Name("LevelManager")
        .Field("levelsObjArray", &LevelManager::levelsObjArray)
        .Field("playerSpawnPointsInEachLevel", &LevelManager::playerSpawnPointsInEachLevel)
        .Field("numberOfNpcsInEachLevelArray", &LevelManager::numberOfNpcsInEachLevelArray)
        .Field("levelRewardArray", &LevelManager::levelRewardArray)
        .Field("currentLevelReward", &LevelManager::currentLevelReward)
        .Method("GiveReward", &LevelManager::GiveReward);
}

}  // namespace game
