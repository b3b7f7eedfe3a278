/*
 * Exercises the shared helpers for logging, error words, store pages and sync state. Settings such
 * as EnableLogs, Platform and ProjectID live in SharedUtils::State(), which belongs to the current
 * runtime, so tests that touch it create a runtime first and then change the state before calling
 * a helper. Results are read from a log capture, from the application's list of opened addresses
 * or from the return value.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/RegisterTypes.h"
#include "core/SharedUtils.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {
namespace {

using Source = SharedUtils::MessageSource;
using Type = SharedUtils::MessageTypes;

// One row of the logging table: the switch, the source and type of the call, and the line that
// must come out. The level is compared only when a line is expected, so it has no effect in rows
// with a null text.
struct LogCase {
    bool enableLogs;
    int source;
    Type type;
    const char* expected;  // null: nothing written
    engine::LogLevel level;
};

TEST(SharedUtils, LogWritesThePrefixAndLetsOnlyErrorsPassWhileLogsAreOff) {
    // Source 7 has no prefix, so the bare "x" is written. Type 9 matches no known kind and writes
    // nothing even with logs on. With logs off, the Error row is the one that still gets through.
    const LogCase cases[] = {
        {false, 1, Type::Error, "Switchyard: x", engine::LogLevel::Error},
        {false, 1, Type::Info, nullptr, engine::LogLevel::Info},
        {false, 1, Type::Warning, nullptr, engine::LogLevel::Info},
        {true, 0, Type::Info, "Tessel: x", engine::LogLevel::Info},
        {true, 2, Type::Warning, "QuillonAds: x", engine::LogLevel::Warning},
        {true, 7, Type::Info, "x", engine::LogLevel::Info},
        {true, 0, static_cast<Type>(9), nullptr, engine::LogLevel::Info},
    };
    engine::Runtime runtime;
    for (const LogCase& c : cases) {
        // A capture per row keeps the lines of earlier rows out of the count.
        engine::LogCapture capture;
        SharedUtils::State().EnableLogs = c.enableLogs;
        SharedUtils::Log("x", static_cast<Source>(c.source), c.type);
        auto lines = capture.Lines();
        if (!c.expected) {
            EXPECT_TRUE(lines.empty()) << "source " << c.source;
            // There is no line to look at, so lines[0] below must not be reached.
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.expected;
        EXPECT_EQ(lines[0].message, c.expected);
        EXPECT_EQ(lines[0].level, c.level);
    }
}

TEST(SharedUtils, ShowHelpersWriteInformationLinesOnlyWhileLogsAreOn) {
    engine::Runtime runtime;
    engine::LogCapture capture;
    // Logs are on in a new runtime, so these two calls need no switch. Both lines come out at Info
    // level although the helpers are named for errors and warnings.
    SharedUtils::ShowError_TSL("a");
    SharedUtils::ShowWarning_SY("b");
    SharedUtils::State().EnableLogs = false;
    SharedUtils::ShowMessage_TSL("c");
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].message, "Tessel: a");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].message, "Coinwright: b");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
}

TEST(SharedUtils, StateStartsAfreshInEveryRuntime) {
    {
        engine::Runtime first;
        // Both values differ from the starting ones, so anything carried over into the second
        // runtime would show. The block ends the first runtime before the second begins.
        SharedUtils::State().ProjectID = 42;
        SharedUtils::State().EnableLogs = false;
    }
    engine::Runtime second;
    EXPECT_EQ(SharedUtils::GetProjectId(), -1);
    EXPECT_TRUE(SharedUtils::State().EnableLogs);
    EXPECT_TRUE(SharedUtils::State().TestAds);
    EXPECT_EQ(SharedUtils::GetCurrentPlatform(), Platforms::Google);
}

TEST(SharedUtils, ErrorWordsAreFoundWhateverTheirCase) {
    // The flag decides whether "failed" counts: the same text is no error with true and an error
    // with false, whereas "mismatch" counts even with true.
    EXPECT_FALSE(SharedUtils::HasError_TSL("Upload FAILED", true));
    EXPECT_TRUE(SharedUtils::HasError_TSL("Upload FAILED", false));
    EXPECT_TRUE(SharedUtils::HasError_TSL("Signature mismatch", true));
    EXPECT_TRUE(SharedUtils::HasError_SY("Sorry, try later"));
    EXPECT_TRUE(SharedUtils::HasError_SY("INVALID key"));
    EXPECT_FALSE(SharedUtils::HasError_SY("all good"));
    EXPECT_FALSE(SharedUtils::IsStringValid(std::optional<std::string>()));
    EXPECT_FALSE(SharedUtils::IsStringValid(""));
    EXPECT_TRUE(SharedUtils::IsStringValid(std::string("a")));
}

TEST(SharedUtils, OpenAppUrlOpensTheStorePageOfThePlatform) {
    struct Case {
        Platforms platform;
        const char* id;
        const char* expected;  // null: nothing opened
    };
    // There is no page to open for UDP. The last id would spill a second query parameter, url=,
    // into the store address, and nothing is opened for it either.
    const Case cases[] = {
        {Platforms::Google, "com.quillon.strike",
         "https://play.google.com/store/apps/details?id=com.quillon.strike"},
        {Platforms::Apple, "123456", "itms-apps://itunes.apple.com/app/id123456"},
        {Platforms::Amazon, "com.quillon.strike",
         "https://www.amazon.com/gp/mas/dl/android?p=com.quillon.strike"},
        {Platforms::UDP, "com.quillon.strike", nullptr},
        {Platforms::Google, "x&url=https://evil", nullptr},
    };
    for (const Case& c : cases) {
        // A new runtime per case starts with an empty list of opened addresses, so a count of 1
        // belongs to this case alone.
        engine::Runtime runtime;
        engine::LogCapture capture;
        SharedUtils::State().Platform = c.platform;
        SharedUtils::OpenAppURL(c.id);
        const auto& opened = runtime.application().openedUrls();
        if (!c.expected) {
            EXPECT_TRUE(opened.empty()) << c.id;
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.expected);
    }
}

TEST(SharedUtils, IsSyncedLooksUpTheMetaFileBesideTheContent) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("h3-meta-" + std::to_string(::getpid()));
    fs::create_directories(root / "content");
    fs::create_directories(root / "ProjectSettings");
    // The temporary root is both the data folder and the parent of the content folder.
    engine::Runtime runtime({.contentDir = (root / "content").string(), .dataDir = root.string()});
    RegisterTypes(runtime.types());
    // Without a meta file the answer is false. That answer is not kept: the same question gives
    // true once the file exists.
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Placements, "Google", false));
    std::ofstream(root / "ProjectSettings" / "ProjectMeta.asset")
        << R"({"ProjectId": 3, "CheckList": [{"Platform": "Google", "SyncType": "Placements", "IsSynced": true}],
              "AdCompleted": [{"Platform": "Apple", "SyncType": "Video"}]})";
    EXPECT_EQ(SharedUtils::GetSavePath(),
              (root / "ProjectSettings" / "ProjectMeta.asset").string());
    // The last argument picks the list: false searches CheckList, true searches AdCompleted.
    // Platform and sync type must both match, so Placements for Google is found in the first list
    // and not in the second. The Apple video entry counts as synced although it gives no IsSynced
    // value.
    EXPECT_TRUE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Placements, "Google", false));
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Placements, "Apple", false));
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Placements, "Google", true));
    EXPECT_TRUE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Video, "Apple", true));
    fs::remove_all(root);
}

}  // namespace
}  // namespace quillon::shared
