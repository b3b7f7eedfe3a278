/*
 * Checks how the "input" section of a project file, given as parsed JSON, becomes lists of axis
 * and button bindings. A good section must fill both lists and log nothing. A bad one must make
 * the parser return false and log an error that gives the path to the offending field, while the
 * entries that did parse still reach the lists.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/InputBindings.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// A button's "keys" land in positiveKeys, the field an axis fills from "positive", so axes and
// buttons share one binding type.
TEST(InputBindings, ReadsAxesAndButtonsOfTheProjectFile) {
    json section = json::parse(R"({
        "axes": [{"name": "Horizontal", "positive": ["d", "right"], "negative": ["a", "left"]},
                 {"name": "Mouse X", "mouse": "x", "sensitivity": 0.1},
                 {"name": "Mouse ScrollWheel", "mouse": "wheel"}],
        "buttons": [{"name": "Jump", "keys": ["space"]},
                    {"name": "Fire1", "keys": ["mouse 0", "left ctrl"]}]})");
    std::vector<InputBinding> axes, buttons;
    LogCapture log;
    ASSERT_TRUE(ParseInputBindings(section, "project.json", axes, buttons));
    EXPECT_TRUE(log.Lines().empty());

    ASSERT_EQ(axes.size(), 3u);
    EXPECT_EQ(axes[0].name, "Horizontal");
    EXPECT_EQ(axes[0].positiveKeys, (std::vector<std::string>{"d", "right"}));
    EXPECT_EQ(axes[0].negativeKeys, (std::vector<std::string>{"a", "left"}));
    EXPECT_EQ(axes[1].mouseAxis, "x");
    EXPECT_FLOAT_EQ(axes[1].sensitivity, 0.1f);
    EXPECT_EQ(axes[2].mouseAxis, "wheel");
    // The wheel axis gives no sensitivity in the JSON, so it gets the default of 1.
    EXPECT_FLOAT_EQ(axes[2].sensitivity, 1.0f);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[1].name, "Fire1");
    EXPECT_EQ(buttons[1].positiveKeys, (std::vector<std::string>{"mouse 0", "left ctrl"}));
}

TEST(InputBindings, ErrorsNameTheFileAndTheFieldAndSkipOnlyTheBadEntry) {
    struct Case {
        const char* section;
        const char* error;
    };
    // Each section is valid JSON with the wrong shape, because json::parse would throw on a syntax
    // error before the code under test ran. Indices count from 0 and include the good entries, so
    // the third axis, the one without a name, is reported as axes[2].
    const Case cases[] = {
        {R"({"axes": [{"name": "A"}, {"name": "B"}, {"positive": ["x"]}]})",
         "project.json › input.axes[2].name: missing"},
        {R"({"axes": [{"name": 3}]})",
         "project.json › input.axes[0].name: expected a non-empty string"},
        {R"({"axes": [{"name": "A", "mouse": "z"}]})",
         "input.axes[0].mouse: expected \"x\", \"y\" or \"wheel\""},
        {R"({"axes": [{"name": "A", "sensitivity": "high"}]})",
         "input.axes[0].sensitivity: expected a number"},
        {R"({"axes": [{"name": "A", "positive": "d"}]})",
         "input.axes[0].positive: expected an array"},
        {R"({"buttons": [{"name": "J", "keys": ["space", 4]}]})",
         "input.buttons[0].keys[1]: expected a key name"},
        {R"({"buttons": [{"name": "J", "key": ["space"]}]})",
         "input.buttons[0].key: unknown field"},
        {R"({"axes": [{"name": "Jump"}], "buttons": [{"name": "Jump"}]})",
         "input.buttons[0].name: 'Jump' is already bound"},
        {R"({"axes": {"name": "A"}})", "project.json › input.axes: expected an array"},
        {R"({"buttons": ["Jump"]})", "input.buttons[0]: expected an object"},
        {R"([1, 2])", "project.json › input: expected an object"},
    };
    for (const Case& c : cases) {
        std::vector<InputBinding> axes, buttons;
        LogCapture log;
        EXPECT_FALSE(ParseInputBindings(json::parse(c.section), "project.json", axes, buttons))
            << c.section;
        EXPECT_TRUE(log.Contains(c.error))
            << c.section << "\n  wanted: " << c.error
            << "\n  got: " << (log.Lines().empty() ? "" : log.Lines()[0].message);
    }

    // The loop above covers the return value, so this part looks only at what is kept. B is
    // dropped for its mouse value "q", and C therefore moves up from index 2 to index 1.
    std::vector<InputBinding> axes, buttons;
    LogCapture log;
    ParseInputBindings(
        json::parse(R"({"axes": [{"name": "A"}, {"name": "B", "mouse": "q"}, {"name": "C"}]})"),
        "project.json", axes, buttons);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[1].name, "C");
}

}  // namespace
}  // namespace engine
