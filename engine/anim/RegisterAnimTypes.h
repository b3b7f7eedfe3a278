#pragma once

namespace engine {

class TypeRegistry;

// The animator component, the controller asset and the records and enumerations it is made of.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace engine
