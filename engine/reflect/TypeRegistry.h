#pragma once

namespace engine {

// Placeholder until the reflection layer lands.
class TypeRegistry {};

}  // namespace engine
