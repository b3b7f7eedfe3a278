#pragma once

#include <string_view>

#include "engine/reflect/Enum.h"

namespace engine {

// Shapes of a tween's progress over time. Each maps 0 → 0 and 1 → 1; Back and Elastic
// overshoot in between.
ENGINE_ENUM(Ease, int, Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack,
            OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce,
            InOutBounce);

// The eased value of progress `t` [0 … 1; clamped].
float EaseValue(Ease ease, float t);
std::string_view EaseName(Ease ease);

}  // namespace engine
