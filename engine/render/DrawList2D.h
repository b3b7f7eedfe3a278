#pragma once

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Texture;

// A rectangle in window pixels, origin at the top-left corner, y growing downwards.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How much of a quad is drawn: the part of the rect from its left edge (Horizontal), its bottom
// edge (Vertical), or clockwise from twelve o'clock (Radial), covering `fillAmount` of it.
enum class QuadFill { None, Horizontal, Vertical, Radial };

struct DrawQuad {
    ScreenRect rect;
    Color color;
    // Multiplied with the colour; null draws the colour alone. Valid for the frame only.
    const Texture* texture = nullptr;
    // Part of the texture shown [0 … 1, origin top-left].
    ScreenRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    QuadFill fill = QuadFill::None;
    float fillAmount = 1.0f;  // [Limit: 0 … 1]
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct DrawText {
    std::string text;  // UTF-8; '\n' breaks lines
    ScreenRect rect;
    float fontSize = 14.0f;  // [pixels]
    Color color;
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    // Breaks lines at the rect's width; otherwise lines run past it.
    bool wrap = false;
    bool bold = false;
};

using DrawCommand = std::variant<DrawQuad, DrawText>;

// The 2D overlay of one frame: quads and text runs in window pixels, drawn over the 3D view in
// the order they were added (later ones on top). The UI fills it each frame; the renderer draws
// and clears it.
class DrawList2D {
public:
    void AddQuad(DrawQuad quad) { m_commands.emplace_back(std::move(quad)); }
    void AddText(DrawText text) { m_commands.emplace_back(std::move(text)); }
    const std::vector<DrawCommand>& commands() const { return m_commands; }
    bool empty() const { return m_commands.empty(); }
    size_t size() const { return m_commands.size(); }
    void Clear() { m_commands.clear(); }

private:
    std::vector<DrawCommand> m_commands;
};

}  // namespace engine
