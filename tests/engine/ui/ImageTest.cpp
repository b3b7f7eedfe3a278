/*
 * Sets an image's fill method, origin and amount, has the UI system build a draw list, and reads
 * back the quad that comes out. A straight fill must cut the window rectangle and the texture
 * rectangle by the same share, so the picture is cropped and not squeezed. A radial fill keeps its
 * whole rectangle and hands the amount on to the quad.
 */
#include <gtest/gtest.h>

#include <variant>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UITestScene.h"

namespace engine::test {
namespace {

using ImageTest = UITestScene;

TEST_F(ImageTest, FillAmountIsClampedAndAFilledImageDrawsOnlyItsShare) {
    // 400 × 200 units with its top-left corner at window pixel (100, 100).
    RectTransform& rect = Element("Bar", {0.0f, 1.0f}, {300.0f, -200.0f}, {400.0f, 200.0f});
    auto& image = rect.object().AddComponent<Image>();
    image.imageType = ImageType::Filled;

    struct Case {
        FillMethod method;
        int origin;
        float amount;
        ScreenRect drawn;  // window pixels
        ScreenRect uv;
    };
    // Origin 0 fills from the left or the bottom, origin 1 from the right or the top. A quarter
    // from the right keeps 400 × 0.25 = 100 pixels starting at 100 + 300 = 400, with u from 0.75.
    // The amount of 7 must draw the same as 1.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {100, 100, 100, 200}, {0, 0, 0.25f, 1}},
        {FillMethod::Horizontal, 1, 0.25f, {400, 100, 100, 200}, {0.75f, 0, 0.25f, 1}},
        {FillMethod::Vertical, 0, 0.25f, {100, 250, 400, 50}, {0, 0.75f, 1, 0.25f}},
        {FillMethod::Vertical, 1, 0.25f, {100, 100, 400, 50}, {0, 0, 1, 0.25f}},
        {FillMethod::Horizontal, 0, 7.0f, {100, 100, 400, 200}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << int(c.method) << " origin " << c.origin
                                        << " amount " << c.amount);
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.SetFillAmount(c.amount);
        DrawList2D list;
        runtime.ui().BuildDrawList(list);
        // An assertion that ends the test, because the next line reads the first command.
        ASSERT_EQ(list.size(), 1u);
        const auto& quad = std::get<DrawQuad>(list.commands()[0]);
        EXPECT_EQ(quad.rect, c.drawn);
        EXPECT_EQ(quad.uv, c.uv);
    }

    image.fillMethod = FillMethod::Radial360;
    image.SetFillAmount(-2.0f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
    DrawList2D empty;
    runtime.ui().BuildDrawList(empty);
    EXPECT_TRUE(empty.empty()) << "nothing of an empty fill is drawn";
    image.SetFillAmount(0.5f);
    DrawList2D radial;
    runtime.ui().BuildDrawList(radial);
    ASSERT_EQ(radial.size(), 1u);
    const auto& pie = std::get<DrawQuad>(radial.commands()[0]);
    EXPECT_EQ(pie.fill, QuadFill::Radial);
    EXPECT_EQ(pie.fillAmount, 0.5f);
    EXPECT_EQ(pie.rect, (ScreenRect{100, 100, 400, 200}));
}

}  // namespace
}  // namespace engine::test
