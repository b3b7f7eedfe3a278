/*
 * Loads seed files through Seed::Load and checks both outcomes. The shipped seed must load and
 * agree with the client settings stored beside it under content, so editing one without the other
 * fails here. Broken seeds, written one at a time to a scratch file, must be refused with an error
 * that names the file and the offending field.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../SampleProject.h"
#include "../TestDatabases.h"
#include "backend/http/ServerOptions.h"
#include "backend/seed/Seed.h"
#include "core/EnumTable.h"

namespace backend::test {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(QUILLON_SOURCE_DIR) / "content";

// A missing or malformed file makes parse throw, which fails the test that called this.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The game's settings name the project, platform, signature and address it sends; the seed
// the backend starts with must answer exactly that request.
TEST(Seed, TheShippedSeedServesTheProjectTheGameAsksFor) {
    std::string error;
    std::optional<Seed> seed = Seed::Load(kContent / "backend" / "seed.json", Types(), error);
    ASSERT_TRUE(seed) << error;

    nlohmann::json settings = ReadJson(kContent / "resources/QuillonGames/Tessel/TSLSettings.json");
    auto project = std::find_if(seed->Projects.begin(), seed->Projects.end(), [&](auto& p) {
        return p.ProjectId == settings["ProjectID"].get<int>();
    });
    // Stops here when no project matches, because the lines below dereference the iterator.
    ASSERT_NE(project, seed->Projects.end());
    EXPECT_EQ(project->Signature, settings["UserSignature"].get<std::string>());
    EXPECT_TRUE(std::any_of(project->Platforms.begin(), project->Platforms.end(), [&](auto& p) {
        return quillon::shared::NameOf(p.Platform) == settings["Platform"].get<std::string>();
    }));

    nlohmann::json endpoints =
        ReadJson(kContent / "resources/QuillonGames/Shared/EndpointSettings.json");
    ServerOptions defaults;
    // Compared as a whole string, so a changed default host or port, or even a trailing slash in
    // CORE_URL, fails.
    EXPECT_EQ(endpoints["CORE_URL"].get<std::string>(),
              "http://" + defaults.host + ":" + std::to_string(defaults.port));
}

TEST(Seed, RefusesABadSeedNamingTheFileAndField) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Valid on its own, so listing it twice leaves the repeated id as the one mistake to report,
    // at index 1.
    const std::string project =
        R"({"ProjectId": 5, "Signature": "s", "Platforms": [{"Platform": "Google"}]})";
    const std::vector<Case> cases = {
        {R"({"Projects": [{"ProjectId": 5, "Signature": "s", "Colour": 1}]})", "Colour"},
        {R"({"Projects": [{"ProjectId": 5, "Signature": "s", "Platforms": [{"Platform": "Googel"}]}]})",
         "Platform"},
        {"{\"Projects\": [" + project + ", " + project + "]}",
         "Projects[1].ProjectId: 5 is listed twice"},
        {R"({"Projects": [{"ProjectId": 5, "Signature": ""}]})", "Projects[0].Signature"},
        {R"({"Projects": [{"ProjectId": 5, "Signature": "s", "Platforms": [{"Platform": "Google",
            "AdPlacements": [{"IsEnabled": true, "PlacementName": "Menu"}]}]}]})",
         "Projects[0].Platforms[0].AdPlacements[0].PlacementName: 'Menu' is not a placement"},
        {R"({"Projects": [{"ProjectId": 5, "Signature": "s", "Platforms": [{"Platform": "Google"},
            {"Platform": "Google"}]}]})",
         "Projects[0].Platforms[1].Platform: Google is listed twice"},
        {R"({"Projects": [{"ProjectId": 5, "Signature": "s", "Campaigns": [{"ProjectId": 2}]}]})",
         "Projects[0].Campaigns[0].Video"},
        {R"({"Projects": [)", "malformed JSON"},
    };
    fs::path file = fs::path(TestDatabases::NewSqliteFile()).replace_extension("json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The temporary stream closes at the end of this statement, so the text is written out
        // before Load reads it, and each case overwrites the last.
        std::ofstream(file) << c.text;
        std::string error;
        EXPECT_FALSE(Seed::Load(file, Types(), error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    // Nothing is written at this path, which separates an unreadable file from malformed JSON.
    EXPECT_FALSE(Seed::Load(file.string() + ".missing", Types(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace backend::test
