/*
 * Declares a reply body of two plain strings, so an absent text and an empty one read alike.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"

namespace quillon::shared {

// The backend's message body.
struct MessageResponse {
    std::string message;
    std::string detail;

    static void Reflect(engine::TypeBuilder<MessageResponse>& type);
};

}  // namespace quillon::shared
