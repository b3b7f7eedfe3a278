#pragma once

namespace engine {
class TypeRegistry;
}

namespace quillon::shared {

// Registers the shared core's settings asset and enumerations; call before content loads.
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace quillon::shared
