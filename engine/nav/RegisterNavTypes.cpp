/*
 * Adds the navigation surface and agent component types to the registry it is given.
 */
#include "engine/nav/RegisterNavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterNavTypes(TypeRegistry& registry) {
    registry.Register<NavMeshSurface>();
    registry.Register<NavMeshAgent>();
}

}  // namespace engine
