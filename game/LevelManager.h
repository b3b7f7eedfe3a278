#pragma once

#include <cstdint>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace game {

// The gameplay scene's per-level content: which level root is shown, where the player starts,
// how many enemies a level keeps alive and the level's coin reward. One per gameplay scene;
// the player controller and the spawner read it through Instance(), designer events pay its
// reward. Every array is indexed by the saved level, level n at position n - 1.
class LevelManager : public quillon::shared::Singleton<LevelManager> {
public:
    std::vector<engine::Ref<engine::Object>> levelsObjArray;
    std::vector<engine::Ref<engine::Object>> playerSpawnPointsInEachLevel;
    std::vector<int32_t> numberOfNpcsInEachLevelArray;
    std::vector<int32_t> levelRewardArray;
    // [coins] of the level being played, set at start; 0 outside level mode.
    int32_t currentLevelReward = 0;

    // Credits currentLevelReward coins to the progress record and saves: the amount the result
    // screen shows. Pays once per scene and never for a lost level.
    void GiveReward();

    // The level being played: the saved level, kept inside 1 … the last playable level.
    int32_t CurrentLevel() const;
    // Entries of the level being played; null, or 0 enemies, when that array is too short.
    engine::Object* CurrentSpawnPoint() const;
    int32_t CurrentNpcCount() const;

    static void Reflect(engine::TypeBuilder<LevelManager>& type);

protected:
    void Start() override;

private:
    void ShowCurrentLevel();

    bool m_rewardPaid = false;
};

// True once the level being played is lost: it pays no reward and shows no further objective.
bool LevelLost();

}  // namespace game
