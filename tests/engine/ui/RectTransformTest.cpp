/*
 * Checks how anchors, offsets, pivot and scale turn into rectangles, both on the canvas and in the
 * window. Canvas rectangles are in canvas units with y growing upwards from the bottom left;
 * screen rectangles are in window pixels with y growing downwards from the top left, after
 * multiplying by the canvas scale factor. The tests change fields, the screen size or the parent
 * and read the rectangles straight away, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

// Scale factors such as 2/3 are not exact in floating point, so rectangles are compared within
// this margin.
constexpr float kTolerance = 1e-3f;

void ExpectRect(const UIRect& actual, const UIRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.width, expected.width, kTolerance);
    EXPECT_NEAR(actual.height, expected.height, kTolerance);
}

using RectTransformTest = UITestScene;

TEST_F(RectTransformTest, TopCentreElementSitsItsMarginBelowTheTopEdgeAtEveryScreenSize) {
    RectTransform& toast = Element("Toast", {0.5f, 1.0f}, {0.0f, -150.0f}, {600.0f, 100.0f});
    // With the pivot on the top edge, the position of -150 is the gap between the screen's top and
    // the toast's own top, not its centre.
    toast.pivot = {0.5f, 1.0f};
    struct Case {
        glm::vec2 screen;
        float scale;  // window pixels per canvas unit, matching the width
    };
    // The scale follows the width alone here: 960 / 1920 = 0.5, although 1280 / 1080 is above 1.
    // At 1280 × 720 the toast is 400 pixels wide and starts at x = (1280 - 400) / 2 = 440, 100
    // pixels down.
    for (Case c :
         {Case{{1920, 1080}, 1.0f}, Case{{1280, 720}, 2.0f / 3.0f}, Case{{960, 1280}, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        runtime.ui().SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, kTolerance);
        ExpectRect(toast.screenRect(), {(c.screen.x - 600.0f * c.scale) / 2.0f, 150.0f * c.scale,
                                        600.0f * c.scale, 100.0f * c.scale});
    }
}

TEST_F(RectTransformTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    runtime.ui().SetScreenSize({960.0f, 2160.0f});  // half the width, twice the height
    struct Case {
        float match;
        float scale;
    };
    // The width ratio is 0.5 and the height ratio 2. Halfway between their logarithms is a scale
    // of 1, where a plain average would give 1.25. A match of 7 counts as 1, the height alone.
    for (Case c : {Case{0.0f, 0.5f}, Case{1.0f, 2.0f}, Case{0.5f, 1.0f}, Case{7.0f, 2.0f}}) {
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, kTolerance) << "match " << c.match;
    }
    // In this mode the reference resolution no longer matters: the scale is the constant, and the
    // canvas is the window divided by it, 2160 / 1.5 = 1440 units high.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1.5f;
    EXPECT_NEAR(canvas->scaleFactor(), 1.5f, kTolerance);
    EXPECT_NEAR(canvas->size().y, 2160.0f / 1.5f, kTolerance);
}

TEST_F(RectTransformTest, StretchedElementsKeepTheirMarginsInsideNestedParents) {
    RectTransform& panel = Element("Panel", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    panel.anchorMax = {1.0f, 1.0f};
    panel.SetOffsetMin({20.0f, 30.0f});
    // The upper right corner is measured from its anchor too, so negative values pull it inwards.
    // The panel becomes 1920 - 20 - 40 = 1860 wide and 1080 - 30 - 50 = 1000 high.
    panel.SetOffsetMax({-40.0f, -50.0f});
    ExpectRect(panel.canvasRect(), {20.0f, 30.0f, 1860.0f, 1000.0f});
    // In window pixels the top margin is the one measured from the top.
    ExpectRect(panel.screenRect(), {20.0f, 50.0f, 1860.0f, 1000.0f});

    // The bottom half of the panel, 10 units in on every side.
    RectTransform& strip =
        Element("Strip", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, &panel.object());
    strip.anchorMax = {1.0f, 0.5f};
    strip.SetOffsetMin({10.0f, 10.0f});
    strip.SetOffsetMax({-10.0f, -10.0f});
    // Half the panel's height is 500, less 10 at each end is 480. The corner is the panel's (20,
    // 30) plus 10 each way.
    ExpectRect(strip.canvasRect(), {30.0f, 40.0f, 1840.0f, 480.0f});
    EXPECT_EQ(strip.offsetMin(), glm::vec2(10.0f, 10.0f)) << "setting one corner keeps the other";

    runtime.ui().SetScreenSize({960.0f, 540.0f});  // the canvas stays 1920 × 1080 units
    ExpectRect(strip.canvasRect(), {30.0f, 40.0f, 1840.0f, 480.0f});
    // The strip's top edge is at 40 + 480 = 520 units, which is 260 pixels above the window's
    // bottom at scale 0.5.
    ExpectRect(strip.screenRect(), {15.0f, 540.0f - 260.0f, 920.0f, 240.0f});
}

TEST_F(RectTransformTest, LocalScaleScalesTheElementAndItsChildrenAboutThePivot) {
    RectTransform& panel = Element("Panel", {0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 100.0f});
    RectTransform& corner =
        Element("Corner", {1.0f, 1.0f}, {-10.0f, -10.0f}, {20.0f, 20.0f}, &panel.object());
    panel.transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    // Centred at (960, 540); twice as large.
    ExpectRect(panel.canvasRect(), {760.0f, 440.0f, 400.0f, 200.0f});
    // The corner's centre sits 90, 40 units from the panel's centre, so 180, 80 once scaled.
    ExpectRect(corner.canvasRect(),
               {960.0f + 180.0f - 20.0f, 540.0f + 80.0f - 20.0f, 40.0f, 40.0f});
}

TEST_F(RectTransformTest, ReparentingKeepsOrDropsThePlaceOnTheCanvas) {
    RectTransform& left = Element("Left", {0.0f, 0.5f}, {300.0f, 0.0f}, {400.0f, 400.0f});
    RectTransform& right = Element("Right", {1.0f, 0.5f}, {-300.0f, 0.0f}, {200.0f, 200.0f});
    // The new parent is half size, so keeping the badge's place must make up for the scale as well
    // as the position.
    right.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
    RectTransform& badge =
        Element("Badge", {0.0f, 1.0f}, {50.0f, -50.0f}, {100.0f, 100.0f}, &left.object());
    UIRect before = badge.canvasRect();

    badge.SetParent(&right.transform(), true);
    EXPECT_EQ(badge.transform().parent(), &right.transform());
    ExpectRect(badge.canvasRect(), before);
    EXPECT_EQ(badge.anchorMin, glm::vec2(0.0f, 1.0f)) << "anchors stay";

    badge.SetParent(&left.transform(), false);
    EXPECT_EQ(badge.transform().parent(), &left.transform());
    // Keeping the place under the other parent rewrote the badge's fields, so carrying them back
    // unchanged does not restore the first rectangle.
    EXPECT_NE(badge.canvasRect(), before) << "the fields were kept, so the element moved";
    glm::vec2 fields = badge.anchoredPosition;
    badge.SetParent(&right.transform(), false);
    EXPECT_EQ(badge.anchoredPosition, fields);
}

}  // namespace
}  // namespace engine::test
