#pragma once

#include <string>

#include "engine/reflect/Enum.h"

namespace engine {

ENGINE_ENUM(ShareResult, int, Shared, Cancelled, Failed);

// How a headless run answers a permission prompt nobody has answered ahead of time.
enum class HeadlessPermissionAnswer {
    Wait,     // stays open until the input script's answer-permission (or code) answers it
    Granted,  // answered on the next frame
    Denied,
};

// Knobs of the native services; a test or app/ sets them before the game uses the services.
struct ServiceSettings {
    HeadlessPermissionAnswer headlessPermissionAnswer = HeadlessPermissionAnswer::Wait;
    // What a headless share sheet reports for each share.
    ShareResult headlessShareResult = ShareResult::Shared;
    // Address the desktop review prompt opens; empty: the store page of the application's
    // identifier.
    std::string storeUrl;
};

}  // namespace engine
