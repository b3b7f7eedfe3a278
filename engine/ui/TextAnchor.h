#pragma once

#include <glm/vec2.hpp>

#include "engine/reflect/Enum.h"

namespace engine {

// Where content sits inside a rectangle: text inside its rect, children inside a layout group.
ENGINE_ENUM(TextAnchor, int, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
            MiddleRight, LowerLeft, LowerCenter, LowerRight);

// 0, 0.5 or 1 along x (left → right) and y (bottom → top, canvas convention).
inline glm::vec2 AnchorFraction(TextAnchor anchor) {
    int index = static_cast<int>(anchor);
    return {(index % 3) * 0.5f, 1.0f - (index / 3) * 0.5f};
}

}  // namespace engine
