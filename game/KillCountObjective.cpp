#include "game/KillCountObjective.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/NpcGenerator.h"
#include "game/NpcHealthManager.h"

namespace game {
namespace {

// The spawner's list holds its enemies until each reports its death, which comes after the
// death notification.
bool Spawned(const NpcGenerator& spawner, const NpcHealthManager& enemy) {
    const auto& list = spawner.npcsInSceneList;
    return std::find(list.begin(), list.end(), enemy.object().ref()) != list.end();
}

}  // namespace

void KillCountObjective::OnEnable() {
    m_deaths = engine::Connect(NpcHealthManager::OnNpcDied(),
                               [this](NpcHealthManager& enemy) { CountDeath(enemy); });
}

void KillCountObjective::OnDisable() {
    m_deaths.Disconnect();
}

void KillCountObjective::CountDeath(const NpcHealthManager& enemy) {
    if (m_reached) return;
    if (const NpcGenerator* spawner = npcGenerator.get(); spawner && !Spawned(*spawner, enemy))
        return;
    ++kills;
    engine::Log::Info("KillCountObjective on {}: {} of {} enemies down", path(), kills,
                      killsNeeded);
}

// Reported from the frame's step rather than inside the lethal shot, so an objective that needs
// no kills completes the same way, once it is shown.
void KillCountObjective::Update() {
    if (m_reached || kills < killsNeeded) return;
    m_reached = true;
    OnKillsReached.Invoke();
}

void KillCountObjective::Reflect(engine::TypeBuilder<KillCountObjective>& type) {
    type.Name("KillCountObjective")
        .Field("npcGenerator", &KillCountObjective::npcGenerator)
        .Field("killsNeeded", &KillCountObjective::killsNeeded)
        .Field("OnKillsReached", &KillCountObjective::OnKillsReached);
}

}  // namespace game
