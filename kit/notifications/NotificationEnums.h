#pragma once

#include <cstdint>

#include "engine/reflect/Enum.h"

namespace tessel {

// Kind of a toast; picks the panel colour.
ENGINE_ENUM(NotificationType, int32_t, Info = 0, Warning = 1, Error = 2);
// Where on the screen a toast sits.
ENGINE_ENUM(NotificationPosition, int32_t, Top = 0, Bottom = 1);

}  // namespace tessel
