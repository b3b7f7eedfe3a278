#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/reflect/Enum.h"

namespace engine {

template <typename T>
class TypeBuilder;

ENGINE_ENUM(LightType, int, Directional, Point);

// A light source. A directional light shines along its object's forward (+Z) everywhere; a
// point light shines from its object's position and fades to nothing at `range`. Every field
// may change every frame (a flickering lamp sets `intensity` in Update).
class Light : public Component {
public:
    // Not "type": a component's "type" key in content files names the component.
    LightType lightType = LightType::Directional;
    Color color;
    // Multiplies the colour [Limit: >= 0].
    float intensity = 1.0f;
    // [metres] reach of a point light.
    float range = 10.0f;
    // Only the brightest directional light casts shadows, and only at a quality level with shadows.
    bool shadows = true;

    static void Reflect(TypeBuilder<Light>& type);
};

}  // namespace engine
