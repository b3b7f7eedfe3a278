/*
 * Follows on-screen buttons frame by frame while fingers and the mouse press, slide, lift and
 * overlap. Tests feed pointers, step the runtime and compare what the input system reports under
 * an action's name. For Fire, the helper also reads the button component itself and requires both
 * to agree. A fed change shows up one frame late, which is why the tests run two frames before
 * checking a held state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fps/TouchControlsScene.h"

namespace fps::test {
namespace {

// What the Fire button reports in one frame: pressed this frame, held, released this frame.
struct ActionFrame {
    bool down;
    bool held;
    bool up;
    // Comparing all three flags lets whole recorded sequences be checked with one EXPECT_EQ.
    friend bool operator==(const ActionFrame&, const ActionFrame&) = default;
};

// GoogleTest finds this overload by argument lookup and uses it to print frames when a comparison
// fails.
void PrintTo(const ActionFrame& f, std::ostream* out) {
    *out << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

class ActionButtons : public TouchControlsScene {
protected:
    // Reads the state by name and from the component and fails the test if they differ, so each
    // recorded frame checks both routes.
    ActionFrame Fire() {
        const engine::Input& input = runtime.input();
        ActionFrame named{input.GetVirtualButtonDown("Fire"), input.GetVirtualButton("Fire"),
                          input.GetVirtualButtonUp("Fire")};
        ActionButton& fire = *buttons.at("Fire");
        ActionFrame direct{fire.pressedThisFrame(), fire.held(), fire.releasedThisFrame()};
        EXPECT_EQ(named, direct);
        return named;
    }
    // Steps one frame and records Fire's state in it.
    ActionFrame Step() {
        runtime.RunFrames(1);
        return Fire();
    }
};

TEST_F(ActionButtons, PressedThisFrameIsOneFrameHeldLastsUntilTheFingerLifts) {
    Touch(2, ButtonCentre("Fire"));
    std::vector<ActionFrame> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(Step());
    Lift(2);
    for (int i = 0; i < 3; ++i) frames.push_back(Step());
    // Three frames with the finger down, three after the lift: the UI takes each change after
    // the Update of its frame, so code sees it in the next.
    std::vector<ActionFrame> expected = {{false, false, false}, {true, true, false},
                                         {false, true, false},  {false, true, false},
                                         {false, false, true},  {false, false, false}};
    EXPECT_EQ(frames, expected);
}

TEST_F(ActionButtons, MouseTapPressesForOneFrameAndReleasesInTheNext) {
    engine::Pointer& mouse = runtime.input().pointer();
    mouse.FeedPosition(ButtonCentre("Fire"));
    mouse.FeedPress(true);
    // Press and release both arrive before any frame runs. The tap must not cancel itself out: it
    // is spread over two frames, pressed in the second and released in the third.
    mouse.FeedPress(false);
    std::vector<ActionFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back(Step());
    std::vector<ActionFrame> expected = {
        {false, false, false}, {true, true, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(frames, expected);
}

TEST_F(ActionButtons, StickStaysHeldWhileAnotherFingerFiresAndTheMouseJumps) {
    // Each control gets a pointer of its own: 1 holds the stick, 2 Fire, 0 (the mouse) Jump and
    // later 3 the look area.
    Touch(1, OnStick({0.0f, 1.0f}));
    runtime.RunFrames(2);
    Touch(2, ButtonCentre("Fire"));
    Touch(0, ButtonCentre("Jump"));
    runtime.RunFrames(2);
    EXPECT_EQ(stick->value(), glm::vec2(0.0f, 1.0f));
    EXPECT_TRUE(buttons.at("Fire")->held());
    EXPECT_TRUE(buttons.at("Jump")->held());

    Lift(2);
    runtime.RunFrames(2);
    EXPECT_FALSE(buttons.at("Fire")->held());
    EXPECT_TRUE(buttons.at("Jump")->held());
    EXPECT_EQ(stick->value(), glm::vec2(0.0f, 1.0f));
    // The stick follows its own finger only: a third one dragging the look area leaves it be.
    Touch(3, {960.0f, 540.0f});
    // The area has to take the press before the finger moves, so that the motion is counted from x
    // = 960 and comes to 1060 - 960 = 100.
    runtime.RunFrames(1);
    Touch(3, {1060.0f, 540.0f});
    runtime.RunFrames(2);
    EXPECT_EQ(stick->value(), glm::vec2(0.0f, 1.0f));
    EXPECT_TRUE(lookArea->held());
    EXPECT_EQ(lookArea->TakeMotion(), glm::vec2(100.0f, 0.0f));
}

TEST_F(ActionButtons, AThumbSlidingOffKeepsTheButtonHeldAndHidingItReleases) {
    Touch(2, ButtonCentre("Sprint"));
    runtime.RunFrames(2);
    // 400 px to the left is far outside the 160 px square, so the hold depends on where the press
    // began and not on where the finger is.
    Touch(2, ButtonCentre("Sprint") + glm::vec2(-400.0f, 0.0f));
    runtime.RunFrames(2);
    EXPECT_TRUE(runtime.input().GetVirtualButton("Sprint"));

    // The finger is still down here, so the release must come from hiding the button; otherwise
    // the action would stay held.
    buttons.at("Sprint")->object().SetActive(false);
    runtime.RunFrames(1);
    EXPECT_TRUE(runtime.input().GetVirtualButtonUp("Sprint"));
}

TEST_F(ActionButtons, OnScreenActionsAreApartFromTheBoundButtonsOfTheSameName) {
    // Binds a key to a button with the same name as an on-screen action, so a mix-up of the two
    // would show.
    runtime.input().Configure({}, {{.name = "Jump", .positiveKeys = {"space"}}});
    Touch(2, ButtonCentre("Jump"));
    runtime.RunFrames(2);
    EXPECT_TRUE(runtime.input().GetVirtualButton("Jump"));
    EXPECT_FALSE(runtime.input().GetButton("Jump"));
    // Now the other way round: the key goes down as the finger lifts, and each state must follow
    // its own source.
    runtime.input().FeedKey("space", true);
    Lift(2);
    runtime.RunFrames(2);
    EXPECT_TRUE(runtime.input().GetButton("Jump"));
    EXPECT_FALSE(runtime.input().GetVirtualButton("Jump"));
}

}  // namespace
}  // namespace fps::test
