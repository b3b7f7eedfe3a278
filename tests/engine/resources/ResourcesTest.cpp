/*
 * Checks how Resources turns paths without an extension into assets, using a fixture content
 * folder. The path leads to a file, the file's extension picks the loader, and the finished asset
 * is cached, so later loads give the same pointer. A failed load returns null, and the log tells
 * the reasons apart: a warning for a wrong type, one line naming a broken file, nothing for a
 * missing one.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "tests/engine/reflect/ReflectTestTypes.h"

namespace engine::test {
namespace {

class ResourcesTest : public ::testing::Test {
protected:
    // The test types must be registered before a load, since a settings file is built into a
    // record of one of them.
    ResourcesTest() : runtime(RuntimeOptions{.headless = true, .contentDir = FixtureContent()}) {
        RegisterTestTypes(runtime.types());
    }
    Resources& resources() { return runtime.resources(); }
    // Declared before runtime, so it exists before the runtime is built and until after it is
    // gone.
    LogCapture log;
    Runtime runtime;
};

TEST_F(ResourcesTest, ASettingsAssetIsARecordBuiltFromItsFileAndCached) {
    ProbeSettings* settings = resources().Load<ProbeSettings>("Settings/Probe");
    ASSERT_NE(settings, nullptr);
    EXPECT_FLOAT_EQ(settings->fadeSpeed, 0.25f);
    EXPECT_EQ(settings->speed, Speed::Fast);
    ASSERT_EQ(settings->entries.size(), 2u);
    EXPECT_EQ(settings->entries[1].label, "two");
    EXPECT_EQ(settings->name(), "Probe");
    EXPECT_EQ(settings->path(), "Settings/Probe");

    EXPECT_EQ(resources().Load<ProbeSettings>("Settings/Probe"), settings);
    EXPECT_EQ(resources().LoadAsset("Settings/Probe"), settings);
}

TEST_F(ResourcesTest, AWrongTypeWarnsAndAMissingOneIsSilent) {
    EXPECT_EQ(resources().Load<Template>("Settings/Probe"), nullptr);
    EXPECT_TRUE(
        log.Contains("Resources: 'Settings/Probe' is a ProbeSettings, not the type asked for"));
    EXPECT_EQ(log.Lines().back().level, LogLevel::Warning);
    // The asset itself is still there for the right type.
    EXPECT_NE(resources().Load<ProbeSettings>("Settings/Probe"), nullptr);

    // Drops the warning from above, so an empty log below proves that a missing asset adds
    // nothing.
    log.Clear();
    EXPECT_EQ(resources().Load<ProbeSettings>("Settings/Nope"), nullptr);
    EXPECT_FALSE(resources().Exists("Settings/Nope"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ResourcesTest, ABrokenFileIsAnErrorNamingIt) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // 1e400 is past the largest double, about 1.8e308, so it fails in the parser; BadField parses
    // but names a field that the type lacks.
    const Case cases[] = {
        {"Broken", "resources/Broken.json: malformed JSON"},
        {"Overflow",
         "resources/Overflow.json: malformed JSON: [json.exception.out_of_range.406] "
         "number overflow parsing '1e400'"},
        {"Settings/BadField",
         "resources/Settings/BadField.json › ProbeSettings › fadeSped: unknown field"},
    };
    for (const Case& test : cases) {
        log.Clear();
        EXPECT_EQ(resources().LoadAsset(test.path), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u) << test.path;
        EXPECT_NE(log.Lines()[0].message.find(test.expected), std::string::npos)
            << log.Lines()[0].message;
        // Exists() still says yes after a failed load: it tells that a file is there, not that it
        // can be loaded.
        EXPECT_TRUE(resources().Exists(test.path));
    }
}

TEST_F(ResourcesTest, LoadersAreChosenByExtension) {
    TextAsset* note = resources().Load<TextAsset>("Notes/Hello");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "hello, designer\n");
    EXPECT_NE(resources().Load<Template>("Prefabs/Turret"), nullptr);

    // A later layer adds its own kind of file.
    struct Table : Asset {
        std::string source;
    };
    EXPECT_FALSE(resources().Exists("Notes/Table"));
    // The same path was unknown just before, so a new loader has to take effect even for paths
    // already asked for.
    resources().RegisterLoader(".csv", [](Runtime&, const ResourceFile& file) {
        auto asset = std::make_unique<Table>();
        asset->source = file.displayName;
        return std::unique_ptr<Asset>(std::move(asset));
    });
    Table* table = resources().Load<Table>("Notes/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->source, "resources/Notes/Table.csv");

    std::vector<Template*> prefabs = resources().LoadAll<Template>("Prefabs");
    EXPECT_EQ(prefabs.size(), 2u);
}

}  // namespace
}  // namespace engine::test
