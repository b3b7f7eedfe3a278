#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"
#include "engine/signal/Signal.h"

namespace game {

class NpcGenerator;
class NpcHealthManager;

// An objective completed by defeating enemies: it counts the deaths of the enemies `npcGenerator`
// spawned (any enemy's when null) while it is enabled, and once `killsNeeded` have fallen runs
// OnKillsReached, once (typically the kit's TSL_Demo.ObjectiveComplete). It sits in the
// objective's marker, which the game controller shows only while the objective is current, so
// kills made before the objective came up do not count.
class KillCountObjective : public engine::Component {
public:
    engine::Ref<NpcGenerator> npcGenerator;
    int32_t killsNeeded = 3;  // [Limit: >= 0; 0 completes as soon as the objective is shown]
    engine::EventList OnKillsReached;
    int32_t kills = 0;  // counted since the objective came up

    static void Reflect(engine::TypeBuilder<KillCountObjective>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void CountDeath(const NpcHealthManager& enemy);

    engine::ScopedConnection m_deaths;
    bool m_reached = false;
};

}  // namespace game
