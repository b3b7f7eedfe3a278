/*
 * Checks how Input turns feeds into the state a game reads. Keys, mouse motion and direct feeds
 * are collected between frames, and BeginFrame makes them visible as held values, one-frame edges
 * and axis values. The tests therefore feed first, call BeginFrame, and then read. Names are
 * looked up in the bindings set by Configure, and an unknown one reads as idle.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

InputBinding Binding(std::string name, std::vector<std::string> positive,
                     std::vector<std::string> negative = {}, std::string mouse = "",
                     float sensitivity = 1.0f) {
    return {std::move(name), std::move(positive), std::move(negative), std::move(mouse),
            sensitivity};
}

// "Space" is capitalised here while the tests feed "SPACE" and "space", so key names have to match
// regardless of case. Mouse X has a sensitivity of 0.5 to make the scaling visible.
Input MakeInput() {
    Input input;
    input.Configure(
        {Binding("Horizontal", {"d", "right"}, {"a", "left"}),
         Binding("Mouse X", {}, {}, "x", 0.5f), Binding("Mouse ScrollWheel", {}, {}, "wheel")},
        {Binding("Jump", {"Space"}), Binding("Fire1", {"mouse 0", "left ctrl"})});
    return input;
}

// What GetButton / GetButtonDown / GetButtonUp say in one frame: "h" held, "d" down, "u" up.
std::string Edges(const Input& input, const std::string& name) {
    std::string edges;
    if (input.GetButton(name)) edges += "h";
    if (input.GetButtonDown(name)) edges += "d";
    if (input.GetButtonUp(name)) edges += "u";
    return edges;
}

// One scenario, played on a fresh Input so that no queued feed carries over from another.
struct EdgeCase {
    const char* name;
    // Feeds before each frame, and the edges of "Jump" that frame.
    std::vector<std::pair<std::function<void(Input&)>, std::string>> frames;
};

void Press(Input& input) {
    input.FeedButton("Jump", true);
}
void Release(Input& input) {
    input.FeedButton("Jump", false);
}
void Tap(Input& input) {
    input.FeedButtonTap("Jump");
}
void Nothing(Input&) {}

// A tap needs two frames, one to go down and one to come up, so a tap fed while the previous one
// is still coming up has to be queued. Two taps on consecutive frames thus read "hd", "u", "hd",
// "u". A button held by both a key and a direct feed stays down until both have let go.
TEST(Input, ButtonEdgesLastOneFrameAndTapsAreNeverLost) {
    const std::vector<EdgeCase> cases = {
        {"hold then release",
         {{Press, "hd"}, {Nothing, "h"}, {Nothing, "h"}, {Release, "u"}, {Nothing, ""}}},
        {"tap", {{Tap, "hd"}, {Nothing, "u"}, {Nothing, ""}}},
        {"press and release between two frames",
         {{[](Input& i) { Press(i), Release(i); }, "hd"}, {Nothing, "u"}, {Nothing, ""}}},
        {"taps on consecutive frames", {{Tap, "hd"}, {Tap, "u"}, {Nothing, "hd"}, {Nothing, "u"}}},
        {"tap while held changes nothing", {{Press, "hd"}, {Tap, "h"}, {Nothing, "h"}}},
        {"press again after a tap", {{Tap, "hd"}, {Press, "u"}, {Nothing, "hd"}, {Nothing, "h"}}},
        {"release of an idle button", {{Release, ""}, {Nothing, ""}}},
        {"bound key, any case",
         {{[](Input& i) { i.FeedKey("SPACE", true); }, "hd"},
          {[](Input& i) { i.FeedKey("space", false); }, "u"}}},
        {"key and feed both hold it",
         {{[](Input& i) { i.FeedKey("space", true), Press(i); }, "hd"},
          {[](Input& i) { i.FeedKey("space", false); }, "h"},
          {Release, "u"}}},
        {"key tapped between two frames",
         {{[](Input& i) { i.FeedKey("space", true), i.FeedKey("space", false); }, "hd"},
          {Nothing, "u"}}},
        {"release all", {{Press, "hd"}, {[](Input& i) { i.ReleaseAll(); }, "u"}}},
    };
    for (const EdgeCase& c : cases) {
        Input input = MakeInput();
        for (size_t frame = 0; frame < c.frames.size(); ++frame) {
            c.frames[frame].first(input);
            // Feeds come before BeginFrame, so each expected string describes the frame in which
            // they first show.
            input.BeginFrame();
            EXPECT_EQ(Edges(input, "Jump"), c.frames[frame].second)
                << c.name << ", frame " << frame + 1;
        }
    }
}

TEST(Input, AxisIsHeldValuePlusThisFramesDeltas) {
    Input input = MakeInput();
    input.FeedAxis("Horizontal", 0.25f);
    input.FeedAxisDelta("Horizontal", 0.5f);
    input.FeedAxisDelta("Horizontal", 0.125f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f) << "feeds land at the next frame";
    input.BeginFrame();
    // The held value and both deltas add up: 0.25 + 0.5 + 0.125 = 0.875. The deltas are gone one
    // frame later, while the 0.25 stays until another FeedAxis replaces it.
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.875f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.25f);
    input.FeedAxis("Horizontal", 0.0f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
}

TEST(Input, KeysAndMouseDriveTheirBoundAxes) {
    Input input = MakeInput();
    input.FeedKey("a", true);
    // The arguments are x motion, y motion and wheel. X gives 10 * 0.5 = 5, so mouse axes are not
    // limited to the range -1 to 1, and the y motion of 3 has no axis bound to it.
    input.FeedMouse(10.0f, 3.0f, -2.0f);
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 5.0f) << "scaled by the sensitivity";
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse ScrollWheel"), -2.0f);

    input.FeedKey("right", true);  // both directions cancel out
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.0f) << "mouse motion lasts one frame";

    // "right" is still held from the step before, so key and stick add up to 1 + 0.5 = 1.5, which
    // is cut to 1.
    input.FeedKey("a", false);
    input.FeedAxis("Horizontal", 0.5f);  // a stick and a key together stay within one
    input.BeginFrame();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);

    // Mouse buttons go through FeedKey under names such as "mouse 0", just like keyboard keys.
    input.FeedKey("mouse 0", true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetButtonDown("Fire1"));
}

// A misspelt name used every frame would otherwise flood the log. Feeding and reading share the
// one report: four uses of 'Jmup' give a single line, and so do the two of 'Vertical'.
TEST(Input, UnknownNameLogsOnceAndReadsIdle) {
    Input input = MakeInput();
    LogCapture log;
    input.FeedButton("Jmup", true);
    input.BeginFrame();
    EXPECT_FALSE(input.GetButton("Jmup"));
    EXPECT_FALSE(input.GetButtonDown("Jmup"));
    EXPECT_EQ(input.GetAxis("Jmup"), 0.0f);
    input.FeedAxis("Vertical", 1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(log.Count("'Jmup'"), 1u);
    EXPECT_EQ(log.Count("'Vertical'"), 1u);
}

}  // namespace
}  // namespace engine
