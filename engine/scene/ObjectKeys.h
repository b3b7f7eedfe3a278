#pragma once

#include <algorithm>
#include <iterator>
#include <string_view>

namespace engine {

// The keys of an object in scene and template files, read by ObjectBuilder and described by
// ContentSchema.
inline constexpr std::string_view kObjectKeys[] = {"name",       "template", "tag",      "layer",
                                                   "active",     "position", "rotation", "scale",
                                                   "components", "children", "overrides"};
// What an override may change on an object inside a template, besides its components' fields.
inline constexpr std::string_view kOverrideKeys[] = {"tag",      "layer",    "active",
                                                     "position", "rotation", "scale"};

template <size_t N>
bool IsOneOf(const std::string_view (&keys)[N], std::string_view key) {
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

}  // namespace engine
