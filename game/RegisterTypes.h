#pragma once

namespace engine {
class TypeRegistry;
}

namespace game {

// Registers the game's own components (after the kit's and the mediation library's types).
void RegisterTypes(engine::TypeRegistry& registry);

}  // namespace game
