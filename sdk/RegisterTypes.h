#pragma once

namespace engine {
class TypeRegistry;
}

namespace sdk {

// The reflected types of the outside-service stand-ins (the sandbox config).
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace sdk
