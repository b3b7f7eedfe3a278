#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/Enum.h"

namespace quillon::shared {

// Lookups in the name table of an enumeration declared with ENGINE_ENUM, for log lines, query
// strings and JSON.

// The value's name; a value without a name is written as its number.
template <engine::DeclaredEnum E>
std::string NameOf(E value) {
    std::string_view name = engine::EnumName(value);
    return name.empty() ? std::to_string(static_cast<int64_t>(value)) : std::string(name);
}

// True when `value` is one of the named values.
template <engine::DeclaredEnum E>
bool IsDefined(E value) {
    return !engine::EnumName(value).empty();
}

// A value by its exact name, or by a decimal number that is one of the values.
template <engine::DeclaredEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const engine::EnumEntry& entry : engine::kEnumTable<E>.entries) {
        if (entry.name == text) return static_cast<E>(entry.value);
    }
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    for (const engine::EnumEntry& entry : engine::kEnumTable<E>.entries) {
        if (entry.value == number) return static_cast<E>(entry.value);
    }
    return std::nullopt;
}

}  // namespace quillon::shared
