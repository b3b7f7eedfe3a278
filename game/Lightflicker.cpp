/*
 * Drives a light's intensity from a slice of two-dimensional Perlin noise: the start picks the
 * slice, and each update reads it at the current game time.
 */
#include "game/Lightflicker.h"

#include <algorithm>
#include <glm/gtc/noise.hpp>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Light.h"
#include "engine/runtime/Runtime.h"

namespace game {

void Lightflicker::Start() {
    randomintensity = 6.0f * runtime().random().Value();
}

void Lightflicker::Update() {
    auto* light = object().GetComponent<engine::Light>();
    if (!light) return;
    float now = static_cast<float>(runtime().time().time());
    // Perlin noise is about -1 … 1 around 0: shifted to 0 … 1 before it is clamped.
    float noise = 0.5f + 0.5f * glm::perlin(glm::vec2(randomintensity, now));
    float n = std::clamp(noise, 0.0f, 1.0f);
    // With the default limits 0.5 and 2.5, noise of 0 gives n = 0.5 and an intensity of 1.5; n of
    // 0 or 1 gives a limit itself.
    light->intensity = minFlickerIntensity + n * (maxFlickerIntensity - minFlickerIntensity);
}

void Lightflicker::Reflect(engine::TypeBuilder<Lightflicker>& type) {
    type.Name("Lightflicker")
        .Field("minFlickerIntensity", &Lightflicker::minFlickerIntensity)
        .Field("maxFlickerIntensity", &Lightflicker::maxFlickerIntensity);
}

}  // namespace game
