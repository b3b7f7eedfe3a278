/*
 * Arranges children in equal cells. GridSize settles the columns and rows from the child count,
 * then ApplyLayout aligns the block of used cells inside the content area and turns each child's
 * index into a cell, running along the start axis first.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Division rounded up, for a >= 0 and b > 0: 7 children in 3 columns need 3 rows.
int Ceil(int a, int b) {
    return (a + b - 1) / b;
}

// Cells of `cell` with `gap` between them that fit into `room`; at least one.
int Fitting(float room, float cell, float gap) {
    // A gap negative enough to cancel the cell would otherwise lead to a division by zero.
    if (cell + gap <= 0.0f) return 1;
    // n cells have n - 1 gaps, so lending the room one extra gap makes each cell cost cell + gap:
    // room 320, cell 100 and gap 10 give 330 / 110 = 3. The small term keeps rounding just below a
    // whole number from losing a cell.
    return std::max(1, static_cast<int>(std::floor((room + gap) / (cell + gap) + 1e-4f)));
}

}  // namespace

glm::ivec2 GridLayoutGroup::GridSize(int count) const {
    // Keeps Ceil from dividing by zero when constraintCount is 0.
    int fixed = std::max(1, constraintCount);
    glm::vec2 area = ContentSize();
    if (constraint == GridConstraint::FixedColumnCount) return {fixed, Ceil(count, fixed)};
    if (constraint == GridConstraint::FixedRowCount) return {Ceil(count, fixed), fixed};
    if (startAxis == GridAxis::Horizontal) {
        int columns = Fitting(area.x, cellSize.x, spacing.x);
        return {columns, Ceil(count, columns)};
    }
    int rows = Fitting(area.y, cellSize.y, spacing.y);
    return {Ceil(count, rows), rows};
}

void GridLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> children = LayoutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    glm::ivec2 grid = GridSize(count);
    // The block holds only the cells in use, so a short row aligns as a whole.
    glm::ivec2 used = startAxis == GridAxis::Horizontal
                          ? glm::ivec2(std::min(grid.x, count), grid.y)
                          : glm::ivec2(grid.x, std::min(grid.y, count));
    // Two children in a five-column grid use two cells, so with cells of 100 and spacing 10 the
    // block is 210 wide, not 540.
    glm::vec2 block = glm::vec2(used) * cellSize + glm::vec2(used - 1) * spacing;
    glm::vec2 start = (ContentSize() - block) * AlignmentShare();
    for (int i = 0; i < count; ++i) {
        // With three cells along the start axis, index 5 lands in column 2, row 1 when filling
        // rows first, and in column 1, row 2 when filling columns first.
        glm::ivec2 cell = startAxis == GridAxis::Horizontal ? glm::ivec2(i % grid.x, i / grid.x)
                                                            : glm::ivec2(i / grid.y, i % grid.y);
        Place(*children[static_cast<size_t>(i)], start + glm::vec2(cell) * (cellSize + spacing),
              cellSize);
    }
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& type) {
    type.Name("GridLayoutGroup");
    ReflectLayoutGroup(type);
    type.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace engine
