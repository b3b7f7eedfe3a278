/*
 * Builds a panel with a layout group and a few children, runs the layout directly and compares
 * where the children land. Positions go through Placed, which measures from the panel's top-left
 * corner, so the expected numbers read downwards like the layout itself. Two of the tests then
 * change the group's fields and lay out the same children again, so a second pass must not be
 * misled by what the first one left behind.
 */
#include <gtest/gtest.h>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

using LayoutGroupTest = UITestScene;

// Canvas rect of each child as (x, y from the panel's top-left corner, width, height).
std::vector<UIRect> Placed(const RectTransform& panel,
                           const std::vector<RectTransform*>& children) {
    UIRect outer = panel.canvasRect();
    std::vector<UIRect> placed;
    for (const RectTransform* child : children) {
        UIRect rect = child->canvasRect();
        // Canvas y grows upwards, so the distance from the top is the difference of the two upper
        // edges.
        placed.push_back({rect.x - outer.x, outer.max().y - rect.max().y, rect.width, rect.height});
    }
    return placed;
}

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenBelowThePaddingWithSpacing) {
    RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 600.0f});
    auto& group = panel.object().AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: rows start at x 10 and y 30, and are 400 - 10 - 20 =
    // 370 wide.
    group.padding = {10.0f, 20.0f, 30.0f, 0.0f};
    group.spacing = 5.0f;
    // Off, so that spare height does not spread the rows: they follow at 30, 30 + 50 + 5 = 85 and
    // 85 + 80 + 5 = 170.
    group.childForceExpandHeight = false;
    group.childControlWidth = true;  // and force-expanded: the full padded width
    std::vector<RectTransform*> rows;
    for (float height : {50.0f, 80.0f, 20.0f})
        rows.push_back(
            &Element("Row", {0.5f, 0.5f}, {300.0f, 300.0f}, {100.0f, height}, &panel.object()));
    // An inactive child must take no room. Its 999 units, if counted, would move the rows once
    // they are aligned to the bottom.
    Element("Hidden", {0.5f, 0.5f}, {0.0f, 0.0f}, {100.0f, 999.0f}, &panel.object())
        .object()
        .SetActive(false);

    runtime.ui().Layout();
    std::vector<UIRect> expected = {{10, 30, 370, 50}, {10, 85, 370, 80}, {10, 170, 370, 20}};
    EXPECT_EQ(Placed(panel, rows), expected);

    // Uncontrolled widths are the children's own.
    group.childAlignment = TextAnchor::LowerRight;
    group.childControlWidth = false;
    // The first pass left the rows 370 wide, so their own width has to be set again before it can
    // show. Right alignment then gives x = 400 - 20 - 100 = 280.
    for (RectTransform* row : rows) row->sizeDelta.x = 100.0f;
    runtime.ui().Layout();
    // 160 units of rows end at the bottom edge (no bottom padding), right-aligned.
    expected = {{280, 440, 100, 50}, {280, 495, 100, 80}, {280, 580, 100, 20}};
    EXPECT_EQ(Placed(panel, rows), expected);
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesTheLineWhenItControlsAndExpandsWidths) {
    RectTransform& bar = Element("Bar", {0.5f, 0.5f}, {0.0f, 0.0f}, {620.0f, 100.0f});
    auto& group = bar.object().AddComponent<HorizontalLayoutGroup>();
    group.spacing = 10.0f;
    group.childControlWidth = true;
    group.childAlignment = TextAnchor::MiddleCenter;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(
            &Element("Cell", {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 40.0f}, &bar.object()));

    runtime.ui().Layout();
    // Two gaps of 10 leave 600 units, 200 for each cell. Heights are not controlled, so the cells
    // keep their 40 and are centred at (100 - 40) / 2 = 30.
    std::vector<UIRect> expected = {{0, 30, 200, 40}, {210, 30, 200, 40}, {420, 30, 200, 40}};
    EXPECT_EQ(Placed(bar, cells), expected);
}

TEST_F(LayoutGroupTest, GridFillsRowsOfItsColumnCountAndAlignsTheBlock) {
    RectTransform& panel = Element("Grid", {0.5f, 0.5f}, {0.0f, 0.0f}, {500.0f, 500.0f});
    auto& grid = panel.object().AddComponent<GridLayoutGroup>();
    // The cell size replaces the children's own 1 × 1.
    grid.cellSize = {100.0f, 50.0f};
    grid.spacing = {10.0f, 20.0f};
    grid.constraint = GridConstraint::FixedColumnCount;
    grid.constraintCount = 2;
    grid.childAlignment = TextAnchor::MiddleCenter;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(
            &Element("Cell", {0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, &panel.object()));

    runtime.ui().Layout();
    // A 210 × 120 block centred in 500 × 500.
    std::vector<UIRect> expected = {{145, 190, 100, 50}, {255, 190, 100, 50}, {145, 260, 100, 50}};
    EXPECT_EQ(Placed(panel, cells), expected);

    // Four columns take 4 × 100 + 3 × 10 = 430 units and a fifth would need 540, so the three
    // cells fit in one row.
    grid.constraint = GridConstraint::Flexible;  // 500 units hold four 100-unit columns
    grid.childAlignment = TextAnchor::UpperLeft;
    runtime.ui().Layout();
    expected = {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}};
    EXPECT_EQ(Placed(panel, cells), expected);
}

}  // namespace
}  // namespace engine::test
