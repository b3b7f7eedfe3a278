#pragma once

#include <cstdint>
#include <random>

#include "engine/runtime/Runtime.h"

namespace game {

// The random engine of an enemy or spawner. Headless runs play the same every time (tests and CI
// replay them), so there each engine is seeded from the order it was made in; windowed play is
// seeded from the system.
inline std::mt19937 MakeNpcRandom() {
    static uint32_t made = 0;
    const engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime && runtime->headless()) return std::mt19937(0x5EEDu + made++);
    return std::mt19937(std::random_device{}());
}

}  // namespace game
