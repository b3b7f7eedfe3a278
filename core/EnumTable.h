#pragma once

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/reflect/TypeRegistry.h"

namespace quillon::shared {

// Names of an enumeration's values, declared once per enumeration by specialising EnumTable:
//   template <> struct EnumTable<Platforms> {
//       static constexpr std::string_view name = "Platforms";
//       static inline const std::initializer_list<std::pair<std::string, Platforms>> values =
//       {...};
//   };
// The same list feeds log lines, query strings, JSON and the type registry.
template <typename E>
struct EnumTable;

// The value's name; a value without a name is written as its number.
template <typename E>
std::string NameOf(E value) {
    for (const auto& [name, entry] : EnumTable<E>::values) {
        if (entry == value) return name;
    }
    return std::to_string(static_cast<int64_t>(value));
}

// A value by its exact name, or by a decimal number that is one of the values.
template <typename E>
std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [name, entry] : EnumTable<E>::values) {
        if (name == text) return entry;
    }
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    for (const auto& [name, entry] : EnumTable<E>::values) {
        if (static_cast<int64_t>(entry) == number) return entry;
    }
    return std::nullopt;
}

// True when `value` is one of the named values.
template <typename E>
bool IsDefined(E value) {
    for (const auto& entry : EnumTable<E>::values) {
        if (entry.second == value) return true;
    }
    return false;
}

template <typename E>
void RegisterEnum(engine::TypeRegistry& registry) {
    registry.RegisterEnum<E>(std::string(EnumTable<E>::name), EnumTable<E>::values);
}

}  // namespace quillon::shared
