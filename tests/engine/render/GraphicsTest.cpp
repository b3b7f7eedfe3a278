/*
 * Checks the parts of rendering that work without a window: the overlay's draw list, the screen
 * size, quality levels, screenshot requests, and the measuring and rasterizing of text. A
 * component and a callback both add to the overlay, and stepping the runtime shows in which order
 * their commands arrive and that they do not pile up. The font tests need no runtime and compare
 * measurements with each other, so they do not depend on exact glyph sizes.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Fonts.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UISystem.h"

namespace engine::test {
namespace {

// Adds one quad to the overlay in every Update.
class QuadProducer : public Component {
protected:
    void Update() override {
        DrawQuad quad;
        quad.rect = {1, 2, 3, 4};
        runtime().graphics().overlay().AddQuad(quad);
    }
};

TEST(Graphics, TheOverlayKeepsAdditionOrderLastMomentProducersComeLastAndEachFrameStartsEmpty) {
    Runtime runtime;
    runtime.CreateObject("Producer").AddComponent<QuadProducer>();
    int raised = 0;
    // This callback runs once in each step, after the components' Update, so what it adds lies
    // behind the quad in the list and is drawn over it.
    runtime.graphics().buildingOverlay.Add([&](DrawList2D& list) {
        ++raised;
        DrawText text;
        text.text = "on top";
        list.AddText(text);
    });

    runtime.Step();
    const auto& commands = runtime.graphics().overlay().commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<DrawQuad>(commands[0]));
    ASSERT_TRUE(std::holds_alternative<DrawText>(commands[1]));
    EXPECT_EQ(std::get<DrawText>(commands[1]).text, "on top");

    runtime.Step();
    // Two commands and not four: the list was emptied before the second step filled it again.
    EXPECT_EQ(runtime.graphics().overlay().size(), 2u);
    EXPECT_EQ(raised, 2);
}

TEST(Graphics, HeadlessRunsHaveNoWindowAndTheDefaultScreen) {
    Runtime runtime;
    EXPECT_EQ(runtime.graphics().renderSystem(), nullptr);
    EXPECT_EQ(runtime.graphics().screenSize(), glm::ivec2(1280, 720));
}

TEST(Graphics, AHeadlessScreenSizeIsTheScreenOfTheCamerasAndTheUI) {
    Runtime runtime;
    Camera& camera = runtime.CreateObject("Camera").AddComponent<Camera>();
    runtime.graphics().SetHeadlessScreenSize({1024, 768});
    EXPECT_EQ(runtime.graphics().screenSize(), glm::ivec2(1024, 768));
    // The camera existed before the size changed, so its aspect has to follow the current screen:
    // 1024 / 768 is 4 / 3.
    EXPECT_FLOAT_EQ(camera.aspect(), 4.0f / 3.0f);
    EXPECT_EQ(runtime.ui().screenSize(), glm::vec2(1024, 768));
    runtime.graphics().SetSafeAreaInsets({40.0f, 0.0f, 40.0f, 20.0f});
    // The width is 1024 - 40 - 40 = 944 and the height 768 - 0 - 20 = 748. y stays 0, so the inset
    // of 20 comes off the far edge.
    EXPECT_EQ(runtime.ui().safeArea(), (UIRect{40.0f, 0.0f, 944.0f, 748.0f}));
}

TEST(Graphics, APortraitProjectStartsInATallWindow) {
    ProjectSettings project;
    EXPECT_EQ(DefaultWindowSize(project), glm::ivec2(1280, 720));
    project.orientation = ScreenOrientation::Portrait;
    EXPECT_EQ(DefaultWindowSize(project), glm::ivec2(720, 1280));
}

TEST(Graphics, QualityLevelsClampToTheProjectList) {
    Runtime runtime;
    Graphics& graphics = runtime.graphics();
    EXPECT_EQ(graphics.qualityLevel(), runtime.project().defaultQualityLevel);
    graphics.SetQualityLevel(0);
    EXPECT_EQ(graphics.quality().name, "Low");
    EXPECT_FALSE(graphics.quality().shadows);
    graphics.SetQualityLevel(99);
    // Out-of-range levels are clamped and not refused: 99 gives the last index and -3 gives 0.
    EXPECT_EQ(graphics.qualityLevel(), int(runtime.project().qualityLevels.size()) - 1);
    graphics.SetQualityLevel(-3);
    EXPECT_EQ(graphics.qualityLevel(), 0);
}

TEST(Graphics, AHeadlessScreenshotRequestQuitsAtItsTimeWithAnError) {
    LogCapture log;
    Runtime runtime;
    runtime.graphics().RequestScreenshot("never.png", 0.5);
    // 0.4 seconds stop short of the requested 0.5, and the next 0.2 pass it. A headless run cannot
    // make the picture but still has to quit, or whoever waits for it would wait on.
    runtime.RunFor(0.4);
    EXPECT_FALSE(runtime.quitRequested());
    runtime.RunFor(0.2);
    EXPECT_TRUE(runtime.quitRequested());
    EXPECT_TRUE(log.Contains("Screenshot never.png: a headless run draws nothing"));
}

TEST(Fonts, MeasuredTextGrowsWithItsLengthSizeWeightAndWrapping) {
    glm::vec2 short_ = MeasureText("Play", 24);
    glm::vec2 longer = MeasureText("Play again", 24);
    ASSERT_GT(short_.x, 0.0f);
    EXPECT_GT(longer.x, short_.x);
    EXPECT_FLOAT_EQ(longer.y, short_.y);
    // Twice the font size should give about twice the height; the factor of 1.8 leaves room for
    // rounding.
    EXPECT_GT(MeasureText("Play", 48).y, short_.y * 1.8f);
    EXPECT_GT(MeasureText("Play", 24, true).x, short_.x);
    EXPECT_EQ(MeasureText("", 24), glm::vec2(0.0f));

    glm::vec2 oneLine = MeasureText("one two three four five six", 20);
    // Half the width of the single line forces at least one break, so the height must reach two
    // lines or more. The check on the width allows one pixel of rounding.
    glm::vec2 wrapped = MeasureText("one two three four five six", 20, false, oneLine.x / 2.0f);
    EXPECT_LE(wrapped.x, oneLine.x / 2.0f + 1.0f);
    EXPECT_GE(wrapped.y, oneLine.y * 2.0f);
    EXPECT_NEAR(MeasureText("a\nb", 20).y, Fonts::LineHeight(20) * 2.0f, 2.0f);
}

TEST(Fonts, RasterizedTextIsWhiteCoverageOfTheMeasuredSize) {
    TextImage image = Fonts::Rasterize("Hi", 32, false, 0.0f, TextAlign::Left);
    glm::vec2 size = MeasureText("Hi", 32);
    // The image must match the measured size exactly, or text laid out by MeasureText would be
    // stretched or cut when drawn.
    ASSERT_EQ(image.width, int(size.x));
    ASSERT_EQ(image.height, int(size.y));
    int covered = 0;
    // Four bytes make a pixel, with alpha at i + 3. Fully transparent pixels are skipped, since
    // their colour is not seen.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        if (image.rgba[i + 3] == 0) continue;
        ++covered;
        EXPECT_EQ(image.rgba[i], 255);
    }
    // A blank image would pass the loop without a single check, so a minimum of covered pixels is
    // required.
    EXPECT_GT(covered, 50);
}

}  // namespace
}  // namespace engine::test
