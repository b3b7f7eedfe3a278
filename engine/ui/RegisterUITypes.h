#pragma once

namespace engine {

class TypeRegistry;

// Registers the UI's components, records and enumerations; called from the engine's
// RegisterTypes.
void RegisterUITypes(TypeRegistry& registry);

}  // namespace engine
