#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/reflect/Reflect.h"

namespace tessel {

// One tier of a level reward: pays RewardAmount when the remaining-time percentage lies in
// MinMaxTime (x = lower, y = upper, both inclusive) [percent, 0 … 100].
struct RewardInfo {
    glm::vec2 MinMaxTime{0.0f, 100.0f};
    int32_t RewardAmount = 0;

    bool AppliesTo(float percentage) const {
        return MinMaxTime.x <= percentage && percentage <= MinMaxTime.y;
    }

    static void Reflect(engine::TypeBuilder<RewardInfo>& type);
};

}  // namespace tessel
