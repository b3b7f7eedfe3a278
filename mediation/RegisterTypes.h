#pragma once

namespace engine {
class TypeRegistry;
}

namespace switchyard {

// Registers the mediation library's reflected types and enumerations (after the shared core's).
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace switchyard
