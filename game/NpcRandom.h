#pragma once

#include <cstdint>
#include <random>

#include "engine/runtime/Runtime.h"

namespace game {

// The random engine of an enemy or spawner, seeded from the run's seed and the order it was made
// in: a run with the same seed plays the same (every headless run, and a replay of a window's
// recording, which holds its seed).
inline std::mt19937 MakeNpcRandom() {
    static uint32_t made = 0;
    engine::Runtime* runtime = engine::Runtime::Current();
    uint64_t run = runtime ? runtime->random().seed() - engine::Random::kHeadlessSeed : 0;
    return std::mt19937(0x5EEDu + made++ + static_cast<uint32_t>(run ^ (run >> 32)));
}

}  // namespace game
