#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// One placement switch of the backend; the name is a PlacementNames value's name.
struct AdPlacement {
    bool IsEnabled = false;
    std::string PlacementName;

    static void Reflect(engine::TypeBuilder<AdPlacement>& type);
};

}  // namespace quillon::shared
