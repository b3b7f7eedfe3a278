/*
 * Declares the one call that adds the physics types to a TypeRegistry.
 */
#pragma once

namespace engine {

class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace engine
