/*
 * Registers the fields of Material under string names; a new field needs its own entry to be
 * visible to reflection.
 */
#include "engine/render/Material.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Material::Reflect(TypeBuilder<Material>& type) {
    type.Name("Material")
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("tiling", &Material::tiling)
        .Field("unlit", &Material::unlit);
}

}  // namespace engine
