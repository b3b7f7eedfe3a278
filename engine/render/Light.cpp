/*
 * Registers the fields of Light under string names, so reflection reaches only the fields that are
 * listed in this chain.
 */
#include "engine/render/Light.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Light::Reflect(TypeBuilder<Light>& type) {
    type.Name("Light")
        .Field("lightType", &Light::lightType)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadows", &Light::shadows);
}

}  // namespace engine
