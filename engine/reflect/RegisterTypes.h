#pragma once

namespace engine {

class TypeRegistry;

// Registers the engine's own component and record types.
void RegisterTypes(TypeRegistry& registry);

}  // namespace engine
