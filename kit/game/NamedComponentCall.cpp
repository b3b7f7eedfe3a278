/*
 * Resolves a type and method by their registered names, then invokes the method on the first
 * matching component found.
 */
#include "kit/game/NamedComponentCall.h"

#include "engine/core/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/runtime/Runtime.h"

namespace tessel {

bool CallOnFirstComponent(engine::Runtime& runtime, std::string_view typeName,
                          std::string_view methodName) {
    const engine::TypeInfo* type = runtime.types().FindByName(typeName);
    const engine::MethodInfo* method = type ? type->FindMethod(methodName) : nullptr;
    // Methods that take a parameter are refused, since only an empty Value is passed below; so are
    // types that cannot be reached from a component.
    if (!method || method->parameter != engine::ValueKind::None || !type->fromComponent)
        return false;
    for (engine::Component* component : runtime.FindObjectsOfType<engine::Component>()) {
        // A null result means the component is not of the wanted type, so the search goes on.
        if (void* instance = type->fromComponent(*component)) {
            method->invoke(instance, engine::Value());
            return true;
        }
    }
    return false;
}

}  // namespace tessel
