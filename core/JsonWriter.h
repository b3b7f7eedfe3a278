#pragma once

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/TypeTraits.h"

namespace quillon::shared {

// Writes record fields in declaration order; a record type provides
// `nlohmann::ordered_json ToJson() const`. An empty optional is written as null.
template <typename T>
nlohmann::ordered_json ToJsonValue(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_integral_v<T> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, double>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        // Through the shortest text of the float, so 0.8f is written as 0.8, not 0.800000011920929.
        return std::stod(fmt::format("{}", value));
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToJsonValue(*value) : nlohmann::ordered_json();
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : value) items.push_back(ToJsonValue(item));
        return items;
    } else {
        return value.ToJson();
    }
}

}  // namespace quillon::shared
