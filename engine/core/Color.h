#pragma once

namespace engine {

// Linear RGBA colour, each channel 0…1. Content files write it as "#RRGGBB[AA]" or [r, g, b, a].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace engine
