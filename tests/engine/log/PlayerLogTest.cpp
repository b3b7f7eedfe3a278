/*
 * Checks where the player log is kept and what it says when its first choice fails. PlayerLog
 * tries the data folder, then the cache folder, then a private folder in /tmp, and keeps no file
 * if none will do. It takes log lines only while the object exists, so the tests put it in an
 * inner block and read the file afterwards. The fixture points XDG_CACHE_HOME into its own folder,
 * away from the user's real cache.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../FileText.h"
#include "../ScopedEnv.h"
#include "engine/log/Log.h"
#include "engine/log/PlayerLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::ScopedEnv;

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

class PlayerLogTest : public ::testing::Test {
protected:
    PlayerLogTest()
        : root(fs::temp_directory_path() / ("playerlog-" + std::to_string(getpid()))),
          cache(root / "cache"),
          product("PlayerLogTest-" + std::to_string(getpid())),
          temporary(fs::path("/tmp") / (product + "-" + std::to_string(getuid()))) {
        fs::remove_all(root);
        fs::create_directories(root / "data");
        fs::remove_all(temporary);
        Log::SetConsoleEnabled(false);
    }
    ~PlayerLogTest() override {
        Log::SetConsoleEnabled(true);
        fs::remove_all(root);
        fs::remove_all(temporary);
    }
    fs::path CachedLog() const { return cache / "Company" / product / "Player.log"; }

    fs::path root;
    fs::path cache;
    std::string product;
    fs::path temporary;
    // Declared after cache, because its initialiser reads that member.
    ScopedEnv xdg{"XDG_CACHE_HOME", cache.string()};
};

TEST_F(PlayerLogTest, LivesInTheDataFolderAndTakesLinesWhileItExists) {
    {
        PlayerLog log((root / "data").string(), "Company", product);
        EXPECT_EQ(log.path(), (root / "data" / "Player.log").string());
        Log::Info("kept in the data folder");
    }
    Log::Info("after the run");
    std::string text = ReadAll(root / "data" / "Player.log");
    EXPECT_NE(text.find("kept in the data folder"), std::string::npos) << text;
    EXPECT_EQ(text.find("after the run"), std::string::npos) << text;
    // The cache folder must not even be created when the data folder works.
    EXPECT_FALSE(fs::exists(cache));
}

TEST_F(PlayerLogTest, GoesToTheCacheFolderWhenTheDataFolderCannotHoldItAndSaysWhyFirst) {
    std::ofstream(root / "blocker") << "a file where the data folder should be";
    fs::path victim = root / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, root / "data" / "Player.log");
    struct Case {
        fs::path dataFolder;
        const char* reason;
    };
    // The first case has a regular file where a parent folder should be; the second has a good
    // folder whose Player.log is a link.
    for (const Case& blocked : {Case{root / "blocker" / "data", "Not a directory"},
                                Case{root / "data", "symbolic link"}}) {
        SCOPED_TRACE(blocked.dataFolder.string());
        // Cleared for each case, since the log appends and the first line would otherwise still be
        // the previous case's explanation.
        fs::remove_all(cache);
        {
            PlayerLog log(blocked.dataFolder.string(), "Company", product);
            EXPECT_EQ(log.path(), CachedLog().string());
            Log::Error("a later line");
        }
        std::string first = FirstLine(CachedLog());
        EXPECT_NE(first.find((blocked.dataFolder / "Player.log").string() + " cannot be opened"),
                  std::string::npos)
            << first;
        EXPECT_NE(first.find(blocked.reason), std::string::npos) << first;
        EXPECT_NE(ReadAll(CachedLog()).find("a later line"), std::string::npos);
    }
    EXPECT_EQ(ReadAll(victim), "precious");
}

TEST_F(PlayerLogTest, WithoutACacheFolderOnlyAPrivateFolderInTmpIsUsed) {
    // With neither variable set there is no way to find a cache folder, which leaves only /tmp.
    ScopedEnv noXdg("XDG_CACHE_HOME", std::nullopt);
    ScopedEnv noHome("HOME", std::nullopt);
    // Two missing levels rule out the data folder.
    std::string blocked = (root / "data" / "missing" / "deeper").string();
    {
        PlayerLog log(blocked, "Company", product);
        EXPECT_EQ(log.path(), (temporary / "Player.log").string());
    }
    // The folder must be open to its owner alone, mode 0700, because other users can also reach
    // /tmp.
    EXPECT_EQ(fs::status(temporary).permissions() & fs::perms::all, fs::perms::owner_all);

    // A folder someone else set up there, here a link to theirs, is not written into.
    fs::remove_all(temporary);
    fs::create_directories(root / "theirs");
    // The link sits at exactly the path PlayerLog would choose and leads to a writable folder, so
    // it must be refused for being a link and not for lack of access.
    fs::create_directory_symlink(root / "theirs", temporary);
    LogCapture capture;
    {
        PlayerLog log(blocked, "Company", product);
        EXPECT_TRUE(log.path().empty());
    }
    EXPECT_TRUE(fs::is_empty(root / "theirs"));
    // With no file to write to, the reason goes to the ordinary log and names the path tried
    // first.
    EXPECT_TRUE(capture.Contains("No Player.log is kept in this run: " + blocked + "/Player.log"));
}

}  // namespace
}  // namespace engine
