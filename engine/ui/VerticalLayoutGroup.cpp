/*
 * Names the type for reflection, then passes the same builder on to ReflectLine.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/reflect/TypeBuilder.h"

namespace engine {

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Name("VerticalLayoutGroup");
    ReflectLine(type);
}

}  // namespace engine
