#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// The backend's error body.
struct ErrorResponse {
    std::string detail;

    static void Reflect(engine::TypeBuilder<ErrorResponse>& type);
};

}  // namespace quillon::shared
