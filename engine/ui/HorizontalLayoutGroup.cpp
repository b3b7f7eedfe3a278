/*
 * Describes the horizontal group to the reflection system, leaving its fields to ReflectLine.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Name("HorizontalLayoutGroup");
    ReflectLine(type);
}

}  // namespace engine
