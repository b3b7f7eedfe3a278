#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <random>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "game/NpcRandom.h"

namespace engine {
class Template;
}

namespace game {

// Keeps a gameplay level's enemies alive, one per gameplay scene: it spawns the level's group
// (LevelManager's count for the level played) a second after the start, and each enemy that
// dies (NpcHealthManager) is replaced 20 s later at the spawn point farthest from the player at
// the death. The spawn points are also every enemy's waypoints. It never caps the population.
class NpcGenerator : public quillon::shared::Singleton<NpcGenerator> {
public:
    static constexpr double kReplacementDelay = 20.0;  // [seconds, game time]

    std::vector<engine::AssetRef<engine::Template>> npcPrefabsArray;
    std::vector<engine::Ref<engine::Object>> spawnPointsArray;
    // Set from the LevelManager at start; the authored value stands in a scene without one.
    int32_t maxNpcsInScene = 0;
    std::vector<engine::Ref<engine::Object>> npcsInSceneList;
    engine::Ref<engine::Object> playerTransform;

    // After `delaySeconds` of game time, maxNpcsInScene enemies at random spawn points.
    void SpawnNpcGroup(int delaySeconds);
    void SpawnAtPositionWithDelay(glm::vec3 position, float delay);
    // A random template at `position`; null when there is no template to make.
    engine::Object* SpawnAtPosition(const glm::vec3& position);
    // A dying enemy reports itself: it leaves the list and a replacement is scheduled.
    void RemoveNpcFromList(engine::Object& npc);
    // Ties keep the earlier point; null without spawn points.
    engine::Object* GetPointAwayFromPlayer();

    static void Reflect(engine::TypeBuilder<NpcGenerator>& type);

protected:
    void Start() override;
    void OnEnable() override;

private:
    engine::Routine SpawnGroup(int delaySeconds);
    engine::Routine SpawnLater(glm::vec3 position, double delay);
    glm::vec3 PlayerPosition();

    glm::vec3 m_lastPlayerPosition{0.0f};
    bool m_openingGroupDue = false;
    std::mt19937 m_random = MakeNpcRandom();
};

}  // namespace game
