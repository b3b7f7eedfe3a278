/*
 * Declares the call that adds the navigation component types to a registry.
 */
#pragma once

namespace engine {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace engine
