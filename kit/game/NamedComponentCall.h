#pragma once

#include <string_view>

namespace engine {
class Runtime;
}

namespace tessel {

// Calls a parameterless method, by its registered names, on the first live component of that
// type in the loaded scenes. The kit reaches the game's own components this way, as a designer
// binding would, since its includes may not point at the game. False when there is no such type,
// method or component.
bool CallOnFirstComponent(engine::Runtime& runtime, std::string_view typeName,
                          std::string_view methodName);

}  // namespace tessel
