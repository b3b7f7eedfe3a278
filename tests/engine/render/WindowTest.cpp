#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/DesktopInput.h"
#include "engine/render/Window.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {
namespace {

TEST(Window, FitInsideKeepsTheProportionsAndTouchesTheTighterSide) {
    struct Case {
        glm::ivec2 area, expected;
    };
    for (Case c : {Case{{1920, 1040}, {1848, 1040}}, Case{{720, 1280}, {720, 405}},
                   Case{{1280, 720}, {1280, 720}}, Case{{3440, 1440}, {2560, 1440}},
                   Case{{0, 720}, {0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.area.x << " x " << c.area.y);
        EXPECT_EQ(FitInside({1280, 720}, c.area), c.expected);
    }
}

// A real window needs a display: the visual.WindowFitsAndF11TogglesFullscreen test runs this
// under Xvfb on a portrait screen; without a display it is skipped.
TEST(Window, OpensCentredAtTheLargestFittingSizeAndF11TogglesFullscreen) {
    std::string reason;
    if (!Window::VideoAvailable(reason)) GTEST_SKIP() << reason;
    Runtime runtime;
    std::string error;
    std::unique_ptr<Window> window = Window::Open("test", {1280, 720}, {}, error);
    ASSERT_TRUE(window) << error;
    SDL_Rect area;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &area), 0) << SDL_GetError();
    glm::ivec2 size = window->windowSize(), at = window->position();
    EXPECT_LE(size.x, area.w);
    EXPECT_LE(size.y, area.h);
    EXPECT_NEAR(size.x * 9.0, size.y * 16.0, 16.0);
    // The window manager's frame, if any, takes a little of the area.
    EXPECT_TRUE(size.x >= area.w - 80 || size.y >= area.h - 80) << size.x << " x " << size.y;
    EXPECT_GE(at.x, area.x);
    // Centred, give or take the frame's sides and its title bar.
    EXPECT_NEAR(at.x - area.x, area.x + area.w - (at.x + size.x), 1 + 2 * 8);
    EXPECT_NEAR(at.y - area.y, area.y + area.h - (at.y + size.y), 1 + 2 * 40);

    DesktopInput input(runtime, window.get());
    auto pressF11 = [&] {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_F11;
        input.Handle(event);
        event.type = SDL_KEYUP;
        input.Handle(event);
        SDL_PumpEvents();
    };
    // Xvfb has no window manager to resize a fullscreen window, so the state is what is checked.
    pressF11();
    EXPECT_TRUE(window->fullscreen());
    pressF11();
    EXPECT_FALSE(window->fullscreen());
}

}  // namespace
}  // namespace engine::test
