#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random generator of the game. Every random choice draws from it, so a run is fixed by
// its seed and its input: a replay sets the recorded seed before the first scene loads and takes
// the same path. Owned by the Runtime: a window's run is seeded from the system's entropy, a
// headless one with kHeadlessSeed, so tests play the same every time.
class Random {
public:
    static constexpr uint64_t kHeadlessSeed = 0x5EED;

    explicit Random(uint64_t seed = FreshSeed()) { Seed(seed); }

    static uint64_t FreshSeed();
    void Seed(uint64_t seed);
    uint64_t seed() const { return m_seed; }

    // A whole number in [minimum, maximum], both included (maximum < minimum: minimum).
    int Range(int minimum, int maximum);
    // [0, 1)
    float Value();

private:
    uint64_t m_seed = 0;
    std::mt19937_64 m_engine;
};

}  // namespace engine
