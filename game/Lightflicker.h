#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace game {

// A flickering lamp, on an object with a Light: every frame the intensity wanders between the
// two limits along smooth noise over game time; each lamp draws its own seed, so neighbours
// flicker apart.
class Lightflicker : public engine::Component {
public:
    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    // [0 … 6] drawn at start.
    float randomintensity = 0.0f;

    static void Reflect(engine::TypeBuilder<Lightflicker>& type);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
