#include "engine/reflect/RegisterTypes.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterTypes(TypeRegistry& /*registry*/) {}

}  // namespace engine
