#pragma once

namespace engine {
class TypeRegistry;
}

namespace tessel {

// Registers the kit's reflected types and enumerations (after the shared core's).
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace tessel
