#pragma once

#include <glm/vec2.hpp>

namespace engine {

template <typename T>
class TypeBuilder;

// An axis-aligned rectangle: `x`, `y` is its minimum corner. In canvas space y points up and
// the origin is the canvas' bottom-left corner; in window space y points down from the top-left.
struct UIRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges are inside, so a tap exactly on a shared edge goes to the topmost element.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
    static UIRect FromMinMax(glm::vec2 min, glm::vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    friend bool operator==(const UIRect&, const UIRect&) = default;

    static void Reflect(TypeBuilder<UIRect>& type);
};

// Inner margins of a layout group [canvas units].
struct RectOffset {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    static void Reflect(TypeBuilder<RectOffset>& type);
};

}  // namespace engine
