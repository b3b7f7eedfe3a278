#pragma once

namespace engine {

class TypeRegistry;

// Registers the engine's own reflected types; the Runtime calls it first, before the libraries
// above the engine register theirs.
void RegisterTypes(TypeRegistry& registry);

}  // namespace engine
