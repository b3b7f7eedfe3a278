#pragma once

#include "engine/reflect/Reflect.h"

namespace tessel {

// Saved state of one selectable character, in the order of the character list.
struct PlayerData {
    bool isUnlocked = false;

    PlayerData() = default;
    explicit PlayerData(bool unlocked) : isUnlocked(unlocked) {}
    friend bool operator==(const PlayerData&, const PlayerData&) = default;

    static void Reflect(engine::TypeBuilder<PlayerData>& type);
};

}  // namespace tessel
