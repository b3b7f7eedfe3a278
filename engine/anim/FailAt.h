#pragma once

#include <fmt/format.h>

#include <string_view>
#include <utility>

#include "engine/reflect/ReadContext.h"

namespace engine {

// Fails the context at `field` below its current location, as the controller's checks report a
// problem: "resources/Animators/Enemy.json › AnimatorController › states[2].clip: …".
template <typename... Args>
bool FailAt(ReadContext& context, std::string_view field, fmt::format_string<Args...> format,
            Args&&... args) {
    FieldScope scope(context, field);
    return context.Fail(format, std::forward<Args>(args)...);
}

}  // namespace engine
