#pragma once

#include <string_view>

#include "engine/reflect/Enum.h"

namespace backend {

// True when `text` is exactly the name of one of E's values (letter case matters, numbers do
// not count): how seed files and queries name platforms and placements.
template <engine::DeclaredEnum E>
bool IsEnumName(std::string_view text) {
    for (const engine::EnumEntry& entry : engine::kEnumTable<E>.entries) {
        if (entry.name == text) return true;
    }
    return false;
}

}  // namespace backend
