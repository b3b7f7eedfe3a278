/*
 * Checks pointers (the mouse and touches), on-screen controls and typed text. Presses and
 * positions are queued between frames, and BeginFrame plays them back so that a quick tap still
 * shows a down frame and an up frame. Some tests drive a Pointer alone; others go through Input,
 * whose BeginFrame also advances its pointers, virtual controls and text entry. A pointer's place
 * is tied to its queued presses, so position and edges have to be read for the same frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Pointer.h"

namespace engine::test {
namespace {

// Feeds between frames ("p" press, "r" release, "-" nothing), then reads held/down/up per frame.
struct PointerCase {
    const char* name;
    std::vector<std::string> feeds;     // one string per frame, fed before its BeginFrame
    std::vector<std::string> expected;  // per frame: "h" held, "d" down, "u" up, "" idle
};

class PointerEdgeTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerEdgeTest, EdgesLastOneFrameAndATapWithinAFrameStillShows) {
    Pointer pointer;
    for (size_t frame = 0; frame < GetParam().feeds.size(); ++frame) {
        // An empty string feeds nothing, as the loop has no characters to visit. A character other
        // than 'p' feeds a release.
        for (char feed : GetParam().feeds[frame]) pointer.FeedPress(feed == 'p');
        pointer.BeginFrame();
        std::string seen;
        if (pointer.held()) seen += 'h';
        if (pointer.down()) seen += 'd';
        if (pointer.up()) seen += 'u';
        EXPECT_EQ(seen, GetParam().expected[frame]) << GetParam().name << ", frame " << frame;
    }
}

// "prpr" in one gap takes four frames to play back: down, up, down, up. In contrast, "rp" while
// the pointer is held shows no edge, so the frame simply reads "h". The names use underscores
// because GoogleTest allows only letters, digits and underscores in a generated test name.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PointerEdgeTest,
    ::testing::Values(
        PointerCase{"press_hold_release", {"p", "", "r", ""}, {"hd", "h", "u", ""}},
        PointerCase{"tap_within_a_frame", {"pr", "", ""}, {"hd", "u", ""}},
        PointerCase{"two_taps_in_a_row", {"pr", "pr", "", ""}, {"hd", "u", "hd", "u"}},
        PointerCase{
            "two_taps_within_one_frame", {"prpr", "", "", "", ""}, {"hd", "u", "hd", "u", ""}},
        PointerCase{"tap_then_hold_within_one_frame", {"prp", "", "", "r"}, {"hd", "u", "hd", "u"}},
        PointerCase{"release_and_press_between_frames", {"p", "rp", "r"}, {"hd", "h", "u"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Pointer, PositionAndDeltaAdvanceWithInputBeginFrame) {
    Input input;
    input.pointer().FeedPosition({100, 50});
    input.BeginFrame();
    input.pointer().FeedPosition({110, 40});
    input.BeginFrame();
    EXPECT_EQ(input.pointer().position(), glm::vec2(110, 40));
    // The delta is the new position minus the last frame's: 110 - 100 = 10 and 40 - 50 = -10. It
    // drops to zero in a frame without motion.
    EXPECT_EQ(input.pointer().delta(), glm::vec2(10, -10));
    input.BeginFrame();
    EXPECT_EQ(input.pointer().delta(), glm::vec2(0, 0));
}

TEST(Pointer, TapsQueuedInOneFrameLandWhereTheyWerePressed) {
    Pointer pointer;
    pointer.FeedPosition({10, 20});
    pointer.FeedPress(true);
    pointer.FeedPress(false);
    pointer.FeedPosition({200, 50});
    pointer.FeedPress(true);
    pointer.FeedPress(false);
    pointer.FeedPosition({300, 300});
    // Each tap takes two frames, down and up, and both must report the place of that press even
    // though the pointer has already been fed further positions. The final move to (300, 300)
    // shows only once both taps are played back.
    const std::vector<glm::vec2> expected{{10, 20}, {10, 20}, {200, 50}, {200, 50}, {300, 300}};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        pointer.BeginFrame();
        EXPECT_EQ(pointer.position(), expected[frame]) << "frame " << frame;
    }
    // Measured from the previous frame's shown position, (200, 50), not from the last one fed.
    EXPECT_EQ(pointer.delta(), glm::vec2(100, 250));
}

TEST(Pointer, ATouchGoesThroughItsPhasesAndIsForgottenOnceShownReleased) {
    Input input;
    std::vector<TouchPhase> phases;
    // The ASSERT inside leaves only this lambda, not the test, so after a wrong count the phase
    // list stays short and the comparison below fails too.
    auto frame = [&] {
        input.BeginFrame();
        std::vector<const Pointer*> all = input.pointers();
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0]->id(), 0);
        EXPECT_EQ(all[1]->id(), 3);
        phases.push_back(all[1]->phase());
    };
    // Asking for an id that has no pointer yet creates one, which is how a touch begins.
    input.pointer(3).FeedPosition({10, 10});
    input.pointer(3).FeedPress(true);
    frame();
    frame();
    input.pointer(3).FeedPosition({30, 10});
    frame();
    input.pointer(3).FeedPress(false);
    frame();
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary,
                                               TouchPhase::Moved, TouchPhase::Ended}));
    input.BeginFrame();
    // The touch was listed with phase Ended for exactly one frame, and this BeginFrame drops it.
    EXPECT_EQ(input.pointers().size(), 1u);  // the mouse pointer stays
}

TEST(Pointer, LettingGoOfEverythingReleasesTouchesAndOnScreenButtons) {
    Input input;
    input.pointer(2).FeedPress(true);
    // Virtual controls work without Configure: feeding a name is enough, and one that was not fed
    // reads as not held.
    input.FeedVirtualButton("Fire", true);
    input.FeedVirtualAxis("Joystick Vertical", 1.0f);
    input.BeginFrame();
    EXPECT_TRUE(input.GetVirtualButtonDown("Fire"));
    EXPECT_EQ(input.GetVirtualAxis("Joystick Vertical"), 1.0f);
    // ReleaseAll acts like any other feed, so the releases show as up edges after the next
    // BeginFrame.
    input.ReleaseAll();
    input.BeginFrame();
    EXPECT_TRUE(input.pointer(2).up());
    EXPECT_TRUE(input.GetVirtualButtonUp("Fire"));
    EXPECT_EQ(input.GetVirtualAxis("Joystick Vertical"), 0.0f);
    EXPECT_FALSE(input.GetVirtualButton("Nothing fed this"));
}

// Backspaces are counted apart and not applied to the typed text: "hé" stays whole beside a count
// of 1, and applying it is left to the reader of the entry. The two-byte "é" must also come
// through intact.
TEST(TextEntry, TypedTextBelongsToOneFrame) {
    Input input;
    input.textEntry().FeedText("h");
    input.textEntry().FeedText("é");
    input.textEntry().FeedBackspace();
    input.textEntry().FeedSubmit();
    input.BeginFrame();
    EXPECT_EQ(input.textEntry().typed(), "hé");
    EXPECT_EQ(input.textEntry().backspaces(), 1);
    EXPECT_TRUE(input.textEntry().submitted());
    input.BeginFrame();
    EXPECT_EQ(input.textEntry().typed(), "");
    EXPECT_EQ(input.textEntry().backspaces(), 0);
    EXPECT_FALSE(input.textEntry().submitted());
}

}  // namespace
}  // namespace engine::test
