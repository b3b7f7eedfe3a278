/*
 * Checks how a JSON project file is read into ProjectSettings and how a wrong entry is reported.
 * Load writes a text to a temporary file, reads it back through the settings object while
 * capturing the log, and hands out both the result and the message. One test runs a table of
 * faulty documents against exact messages; the other checks the values and defaults taken from a
 * valid document.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/project/ProjectSettings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ProjectSettingsTest : public ::testing::Test {
protected:
    // Loads `text` as a project file; the error line it logged, or empty.
    ~ProjectSettingsTest() override { fs::remove(file); }
    // The stream lives in its own braces so that the text is flushed and the file closed before
    // the settings open it. The settings object belongs to the fixture, so repeated calls in one
    // test load into the same object.
    bool Load(const std::string& text, std::string& error) {
        { std::ofstream(file) << text; }
        LogCapture log;
        bool ok = settings.Load(file.string());
        std::vector<LogLine> lines = log.Lines();
        error = lines.empty() ? "" : lines.front().message;
        // One wrong entry must not set off a chain of further errors.
        EXPECT_LE(lines.size(), 1u) << "one error line";
        return ok;
    }

    // One file per test, as CTest runs them side by side.
    fs::path file = fs::path(::testing::TempDir()) /
                    (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                     "-" + std::to_string(::getpid()) + "-project.json");
    ProjectSettings settings;
};

TEST_F(ProjectSettingsTest, EntriesOfTheWrongKindAreOneErrorLineNamingTheField) {
    struct Case {
        const char* text;
        const char* field;
    };
    // Each document has one fault. Values are not converted, so "4" in quotes is no number; 1e300
    // is a number but gets the same message as a wrong type; and a level given as 7 has no fields
    // at all, so its name counts as missing.
    const Case cases[] = {
        {R"({"quality": 5})", "quality: expected an object, got number"},
        {R"({"quality": {"levels": [{"name": 5}]}})",
         "quality.levels[0].name: expected a string, got number"},
        {R"({"quality": {"levels": [{"name": "Low", "msaa": "4"}]}})",
         "quality.levels[0].msaa: expected a whole number, got string"},
        {R"({"quality": {"levels": [{"name": "Low", "msaa": 3}]}})",
         "quality.levels[0].msaa: expected 0, 2, 4 or 8"},
        {R"({"quality": {"levels": [{"name": "Low", "shadows": 1}]}})",
         "quality.levels[0].shadows: expected true or false, got number"},
        {R"({"quality": {"levels": [{"name": "Low"}], "default": "High"}})",
         "quality.default: expected a whole number, got string"},
        {R"({"quality": {"levels": [{"name": "Low"}], "default": 1e300}})",
         "quality.default: expected a whole number, got number"},
        {R"({"quality": {"levels": "Low"}})", "quality.levels: expected a non-empty list"},
        {R"({"quality": {"levels": [7]}})", "quality.levels[0].name: missing"},
        {R"({"productName": ["Game"]})", "productName: expected a string, got array"},
        {R"({"tags": ["Player", 3]})", "tags: expected a list of strings, got array"},
        {R"({"orientation": 1})", "orientation: expected a string, got number"},
        {R"({"referenceResolution": [1e300, 1080]})",
         "referenceResolution: expected [width, height], each above 0 and at most 100000"},
    };
    for (const Case& test : cases) {
        std::string error;
        EXPECT_FALSE(Load(test.text, error)) << test.text;
        // The whole line is compared: file path, separator, path of the field and reason.
        EXPECT_EQ(error, file.string() + " › " + test.field) << test.text;
    }
}

TEST_F(ProjectSettingsTest, AWellFormedQualityListIsRead) {
    std::string error;
    ASSERT_TRUE(Load(R"({"quality": {"levels": [{"name": "Low"},
                         {"name": "High", "msaa": 8, "shadows": true}], "default": 0}})",
                     error))
        << error;
    // Stops the test here if the size is wrong, since the lines below index both levels.
    ASSERT_EQ(settings.qualityLevels.size(), 2u);
    EXPECT_EQ(settings.qualityLevels[1].msaaSamples, 8);
    EXPECT_TRUE(settings.qualityLevels[1].shadows);
    // "Low" gives no msaa, so this is the default and not a value from the file.
    EXPECT_EQ(settings.qualityLevels[0].msaaSamples, 0);
    EXPECT_EQ(settings.defaultQualityLevel, 0);
}

}  // namespace
}  // namespace engine
