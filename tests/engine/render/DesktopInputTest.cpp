/*
 * Feeds SDL events to the desktop input adapter and checks what a game would then read from the
 * runtime's input. Each test hands its events to the adapter, begins an input frame, and only then
 * reads axes, buttons, pointers or typed text. The fixture binds a few axes and buttons by name,
 * so the translation from SDL codes to those names is tested along with the bindings. Fingers and
 * the mouse share pointer 0, which is why several tests mix them or free it again.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/Input.h"
#include "engine/render/DesktopInput.h"
#include "engine/runtime/Runtime.h"

namespace engine::test {
namespace {

// SDL events made by hand, fed to the adapter without a window (positions are pixels then).
class DesktopInputTest : public ::testing::Test {
protected:
    DesktopInputTest() : desktop(runtime, nullptr) {
        // The first list holds axes and the second buttons. The last number of an axis scales its
        // input: with 0.5, ten pixels of motion on "Mouse Y" read as 5.
        runtime.input().Configure(
            {{"Horizontal", {"d"}, {"a"}, "", 1.0f},
             {"Mouse Y", {}, {}, "y", 0.5f},
             {"Mouse ScrollWheel", {}, {}, "wheel", 1.0f}},
            {{"Crouch", {"left ctrl"}, {}, "", 1.0f}, {"Fire2", {"mouse 1"}, {}, "", 1.0f}});
    }
    void Key(SDL_Keycode key, bool down, bool repeat = false) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = key;
        event.key.repeat = repeat;
        desktop.Handle(event);
    }
    // which names the mouse that sent the event. SDL sets it to SDL_TOUCH_MOUSEID on mouse events
    // that it makes up from touches.
    void Button(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = button;
        event.button.x = x;
        event.button.y = y;
        event.button.which = which;
        desktop.Handle(event);
    }
    // Down and up states last for one frame, so a test has to call this after its events and
    // before its checks.
    void Frame() { runtime.input().BeginFrame(); }
    Input& input() { return runtime.input(); }

    // The runtime has to be declared before the adapter, which is constructed with it and must be
    // destroyed first.
    Runtime runtime;
    DesktopInput desktop;
};

TEST_F(DesktopInputTest, KeysDriveTheAxesAndButtonsBoundToTheirNames) {
    Key(SDLK_d, true);
    Key(SDLK_LCTRL, true);
    Frame();
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(input().GetButtonDown("Crouch"));
    Key(SDLK_d, true, /*repeat=*/true);  // auto-repeat is not a new press
    Key(SDLK_LCTRL, false);
    Frame();
    EXPECT_FALSE(input().GetButtonDown("Crouch"));
    EXPECT_TRUE(input().GetButtonUp("Crouch"));
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 1.0f);
}

TEST_F(DesktopInputTest, MouseMotionMovesTheLookAxisUpwardsPositiveAndTheWheelScrolls) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.xrel = 4;
    // SDL's y grows downwards, so the sign is turned: -10 becomes 10, times the axis scale of 0.5
    // gives 5.
    motion.motion.yrel = -10;  // the mouse moved up the screen
    motion.motion.x = 300;
    motion.motion.y = 200;
    desktop.Handle(motion);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2.0f;
    desktop.Handle(wheel);
    Frame();
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Mouse Y"), 5.0f);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Mouse ScrollWheel"), -2.0f);
    EXPECT_EQ(input().pointer().position(), glm::vec2(300, 200));
    // Motion counts for one frame only; without a new event the axis falls back to 0.
    Frame();
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Mouse Y"), 0.0f);
}

TEST_F(DesktopInputTest, TheLeftButtonIsThePointerAndTheRightOneIsMouse1) {
    Button(SDL_BUTTON_LEFT, true, 40, 50);
    Button(SDL_BUTTON_RIGHT, true, 40, 50);
    Frame();
    EXPECT_TRUE(input().pointer().down());
    EXPECT_EQ(input().pointer().position(), glm::vec2(40, 50));
    EXPECT_TRUE(input().GetButtonDown("Fire2"));
    // The release comes from another place than the press, so the pointer has to take its position
    // from this event too.
    Button(SDL_BUTTON_LEFT, false, 60, 50);
    Frame();
    EXPECT_TRUE(input().pointer().up());
    EXPECT_EQ(input().pointer().position(), glm::vec2(60, 50));
}

TEST_F(DesktopInputTest, AFingerDrivesThePointerOnceAndItsMouseEchoIsIgnored) {
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    desktop.Handle(finger);
    // If this echo were handled, it would move the pointer to (1, 1), and the position check below
    // would fail.
    Button(SDL_BUTTON_LEFT, true, 1, 1, SDL_TOUCH_MOUSEID);
    SDL_Event second = finger;
    second.tfinger.fingerId = 8;  // a second finger does not move the pointer
    second.tfinger.x = 0.9f;
    desktop.Handle(second);
    Frame();
    EXPECT_TRUE(input().pointer().down());
    EXPECT_EQ(input().pointer().position(), glm::vec2(640, 180));  // of the 1280 × 720 screen

    finger.type = SDL_FINGERUP;
    desktop.Handle(finger);
    Frame();
    EXPECT_TRUE(input().pointer().up());
}

TEST_F(DesktopInputTest, FurtherFingersAreTouchesOfTheirOwnAndAFreedPointerIsTakenAgain) {
    // x and y are fractions of the screen, as SDL reports them for fingers, not pixels.
    auto touch = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        desktop.Handle(event);
    };
    touch(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    touch(SDL_FINGERDOWN, 8, 0.25f, 0.5f);
    Frame();
    EXPECT_TRUE(input().pointer(1).down());
    // 0.25 × 1280 is 320 and 0.5 × 720 is 360.
    EXPECT_EQ(input().pointer(1).position(), glm::vec2(320, 360));
    touch(SDL_FINGERMOTION, 8, 0.75f, 0.5f);
    touch(SDL_FINGERUP, 7, 0.5f, 0.25f);
    Frame();
    // The second finger keeps index 1 although the first one lifts in the same frame; 0.75 × 1280
    // is 960.
    EXPECT_EQ(input().pointer(1).position(), glm::vec2(960, 360));
    EXPECT_TRUE(input().pointer().up());
    // Pointer 0 is free again; finger 8 keeps its own.
    touch(SDL_FINGERDOWN, 9, 0.1f, 0.1f);
    Frame();
    EXPECT_TRUE(input().pointer().down());
    EXPECT_EQ(input().pointer().position(), glm::vec2(128, 72));
    EXPECT_TRUE(input().pointer(1).held());
    // The new finger took the free index 0, so no third pointer was added.
    EXPECT_EQ(input().pointers().size(), 2u);
}

TEST_F(DesktopInputTest, TypedTextBackspaceAndReturnReachTheTextEntry) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8 copied into a fixed array inside the event, so only short strings fit
    // here.
    std::strcpy(text.text.text, "ö");
    desktop.Handle(text);
    Key(SDLK_BACKSPACE, true);
    Key(SDLK_RETURN, true);
    Frame();
    // Typed text and backspaces are reported separately: the backspace is counted and does not
    // remove the letter.
    EXPECT_EQ(input().textEntry().typed(), "ö");
    EXPECT_EQ(input().textEntry().backspaces(), 1);
    EXPECT_TRUE(input().textEntry().submitted());
}

}  // namespace
}  // namespace engine::test
