#pragma once

namespace engine {

class TypeRegistry;

// Registers the rendering components, assets and enumerations.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace engine
