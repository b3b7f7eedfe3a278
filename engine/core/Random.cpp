/*
 * Keeps the seed next to the generator it starts, so seed() can repeat a run.
 */
#include "engine/core/Random.h"

namespace engine {

uint64_t Random::FreshSeed() {
    std::random_device device;
    // Two draws fill the upper and lower 32 bits.
    return (uint64_t(device()) << 32) ^ device();
}

void Random::Seed(uint64_t seed) {
    m_seed = seed;
    m_engine.seed(seed);
}

int Random::Range(int minimum, int maximum) {
    if (maximum <= minimum) return minimum;
    return std::uniform_int_distribution<int>(minimum, maximum)(m_engine);
}

float Random::Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_engine);
}

}  // namespace engine
