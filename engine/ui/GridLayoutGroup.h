#pragma once

#include <glm/vec2.hpp>

#include "engine/reflect/Enum.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

ENGINE_ENUM(GridAxis, int, Horizontal, Vertical);
ENGINE_ENUM(GridConstraint, int, Flexible, FixedColumnCount, FixedRowCount);

// Places the children in cells of `cellSize`, filling rows first (startAxis Horizontal) or
// columns first, from the top-left. Flexible fits as many cells along the start axis as the
// area holds (at least one); the fixed constraints take `constraintCount` columns or rows.
class GridLayoutGroup : public LayoutGroup {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f, 0.0f};
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  // [Limit: >= 1]

    void ApplyLayout() override;

    static void Reflect(TypeBuilder<GridLayoutGroup>& type);

private:
    // Columns and rows for `count` children.
    glm::ivec2 GridSize(int count) const;
};

}  // namespace engine
