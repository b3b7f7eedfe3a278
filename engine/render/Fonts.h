#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

// A run of text drawn white on transparent [RGBA8, top row first]; the renderer tints it.
struct TextImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// Measures and draws text with DejaVu Sans (regular and bold) through SDL2_ttf. Fonts are opened
// once per pixel size and kept for the process, as TTF is a process-wide library; it needs no
// window, so headless layout can measure too. A missing font file logs one error and every
// measurement then reads as zero.
class Fonts {
public:
    // Size of the text's box [pixels]: the widest line × the lines' height. With `wrapWidth` > 0
    // lines break at that width, as drawing them does.
    static glm::vec2 Measure(std::string_view text, float fontSize, bool bold = false,
                             float wrapWidth = 0.0f);
    // Lines aligned within the image as `align` says; empty for empty text.
    static TextImage Rasterize(std::string_view text, float fontSize, bool bold, float wrapWidth,
                               TextAlign align);
    // [pixels] distance between two baselines.
    static float LineHeight(float fontSize, bool bold = false);
};

inline glm::vec2 MeasureText(std::string_view text, float fontSize, bool bold = false,
                             float wrapWidth = 0.0f) {
    return Fonts::Measure(text, fontSize, bold, wrapWidth);
}

}  // namespace engine
