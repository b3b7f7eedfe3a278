#pragma once

namespace engine {
class TypeRegistry;
}

namespace backend {

// The shared core's records (the answers) and the seed's, in one registry the backend owns.
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace backend
