/*
 * Spawns enemies from random templates at random spawn points and schedules a replacement when one
 * dies. The delayed requests each start a routine that waits in game time and then goes through
 * SpawnAtPosition, where the enemy is created, listed and given its waypoints. A dying enemy comes
 * back through RemoveNpcFromList, which queues the next one. Templates and opening points are
 * drawn from one shared random engine, so the order of the draws affects what a seeded run
 * produces.
 */
#include "game/NpcGenerator.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "game/LevelManager.h"
#include "game/NpcBehaviour.h"

namespace game {

void NpcGenerator::Start() {
    if (const LevelManager* levels = LevelManager::Instance())
        maxNpcsInScene = levels->CurrentNpcCount();
    if (engine::Object* player = runtime().FindWithTag("Player")) playerTransform = player->ref();
    if (maxNpcsInScene > 0 && (npcPrefabsArray.empty() || spawnPointsArray.empty()))
        engine::Log::Warning(
            "NpcGenerator on {}: {} enemies asked for but {}; none spawn", path(), maxNpcsInScene,
            npcPrefabsArray.empty() ? "npcPrefabsArray is empty" : "spawnPointsArray is empty");
    // Set before the routine starts: if deactivation ends the routine during its wait, OnEnable
    // still sees that the group is owed.
    m_openingGroupDue = true;
    SpawnNpcGroup(1);
}

// The level manager switches the level roots off and the played one back on in the start pass,
// which ends the routine Start began; the opening group is asked for again.
void NpcGenerator::OnEnable() {
    // Until Start has run the flag is false, so an earlier enable spawns nothing.
    if (m_openingGroupDue) SpawnNpcGroup(1);
}

void NpcGenerator::SpawnNpcGroup(int delaySeconds) {
    StartRoutine(SpawnGroup(delaySeconds));
}

void NpcGenerator::SpawnAtPositionWithDelay(glm::vec3 position, float delay) {
    StartRoutine(SpawnLater(position, delay));
}

engine::Routine NpcGenerator::SpawnGroup(int delaySeconds) {
    co_await engine::Wait(static_cast<double>(delaySeconds));
    // Cleared only once the wait is over; from here on, enabling the object again must not bring a
    // second opening group.
    m_openingGroupDue = false;
    if (spawnPointsArray.empty()) co_return;
    // Points are drawn independently, so several enemies can share one point while another gets
    // none.
    std::uniform_int_distribution<size_t> pick(0, spawnPointsArray.size() - 1);
    // The count is read after the wait, and a count of 0 or less spawns nothing. A skipped draw is
    // not repeated: 10 draws with one hitting a destroyed point give 9 enemies.
    for (int32_t i = 0; i < maxNpcsInScene; ++i) {
        // A point destroyed since the level began is skipped rather than spawned at the origin.
        if (const engine::Object* point = spawnPointsArray[pick(m_random)].get())
            SpawnAtPosition(point->transform().position());
    }
}

// The position is taken by value so that the coroutine keeps its own copy across the wait; a
// reference could dangle by the time it resumes.
engine::Routine NpcGenerator::SpawnLater(glm::vec3 position, double delay) {
    co_await engine::Wait(delay);
    SpawnAtPosition(position);
}

engine::Object* NpcGenerator::SpawnAtPosition(const glm::vec3& position) {
    if (npcPrefabsArray.empty()) return nullptr;
    std::uniform_int_distribution<size_t> pick(0, npcPrefabsArray.size() - 1);
    const engine::Template* source = npcPrefabsArray[pick(m_random)].get();
    if (!source) {
        engine::Log::Error("NpcGenerator on {}: an enemy template of npcPrefabsArray is missing",
                           path());
        return nullptr;
    }
    // Instantiate wakes the enemy before returning, but its Start (which picks a waypoint)
    // comes in the next start pass, after the waypoints are handed over here.
    engine::Object& npc = engine::Instantiate(*source, position, glm::quat(1, 0, 0, 0));
    npcsInSceneList.push_back(npc.ref());
    engine::Log::Info("NpcGenerator on {}: {} spawned at ({:.1f}, {:.1f}, {:.1f})", path(),
                      npc.name(), position.x, position.y, position.z);
    // The brain gets a copy of the list, so later changes to spawnPointsArray do not reach enemies
    // already spawned. A template without a NpcBehaviour on its root is still spawned and listed.
    if (NpcBehaviour* brain = npc.GetComponent<NpcBehaviour>())
        brain->waypointsArray = spawnPointsArray;
    return &npc;
}

void NpcGenerator::RemoveNpcFromList(engine::Object& npc) {
    auto found = std::find(npcsInSceneList.begin(), npcsInSceneList.end(), npc.ref());
    // An enemy that was never listed, such as one not made by this spawner, is no error: the erase
    // is skipped and a replacement is still scheduled.
    if (found != npcsInSceneList.end()) npcsInSceneList.erase(found);
    const engine::Object* point = GetPointAwayFromPlayer();
    // With no live spawn point nothing is scheduled, and the population stays one smaller.
    if (!point) return;
    engine::Log::Info("NpcGenerator on {}: {} died; its replacement comes at {} in {} s", path(),
                      npc.name(), point->name(), kReplacementDelay);
    SpawnAtPositionWithDelay(point->transform().position(), kReplacementDelay);
}

engine::Object* NpcGenerator::GetPointAwayFromPlayer() {
    const glm::vec3 player = PlayerPosition();
    engine::Object* best = nullptr;
    // Starts below any real distance, so the first live point is taken even if the player stands
    // on it. Distances of 5, 12 and 12 select the second point.
    float bestDistance = -1.0f;
    for (const engine::Ref<engine::Object>& ref : spawnPointsArray) {
        engine::Object* point = ref.get();
        if (!point) continue;
        const float distance = glm::distance(player, point->transform().position());
        if (distance > bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

// The player object goes when it dies; the replacements then keep away from where it fell.
glm::vec3 NpcGenerator::PlayerPosition() {
    if (!playerTransform)
        if (engine::Object* player = runtime().FindWithTag("Player"))
            playerTransform = player->ref();
    if (const engine::Object* player = playerTransform.get())
        m_lastPlayerPosition = player->transform().position();
    // Until a player has been found this is still the origin, and distances are measured from
    // there.
    return m_lastPlayerPosition;
}

void NpcGenerator::Reflect(engine::TypeBuilder<NpcGenerator>& type) {
    type.Name("NpcGenerator")
        .Field("npcPrefabsArray", &NpcGenerator::npcPrefabsArray)
        .Field("spawnPointsArray", &NpcGenerator::spawnPointsArray)
        .Field("maxNpcsInScene", &NpcGenerator::maxNpcsInScene)
        .Method("SpawnNpcGroup", &NpcGenerator::SpawnNpcGroup, "delaySeconds");
}

}  // namespace game
