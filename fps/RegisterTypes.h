#pragma once

namespace engine {
class TypeRegistry;
}

namespace fps {

// Registers the first-person kit's components (after the runtime's own types).
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace fps
