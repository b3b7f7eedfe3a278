/*
 * Checks the log sink that writes to a file: it appends to an existing log and refuses to open
 * anything planted under the log's name that is not a regular file. A refused sink stays usable as
 * an object, gives a reason through error(), and drops what is written to it. Each test works in a
 * temporary folder of its own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../FileText.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;

class FileSinkTest : public ::testing::Test {
protected:
    FileSinkTest() : dir(fs::temp_directory_path() / ("filesink-" + std::to_string(getpid()))) {
        // Process ids are reused, so a folder left by an earlier crashed run may carry the same
        // name.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~FileSinkTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(FileSinkTest, AppendsStampedLinesToWhatEarlierRunsLeft) {
    fs::path file = dir / "Player.log";
    std::ofstream(file) << "earlier run\n";
    // The sink is opened anew for each line, so the second opening must keep the first line as
    // well as the older text.
    for (const char* line : {"first", "second"}) {
        FileSink sink(file.string());
        ASSERT_TRUE(sink.isOpen()) << sink.error();
        sink.Write(LogLevel::Warning, line);
    }
    std::string text = ReadAll(file);
    EXPECT_TRUE(text.starts_with("earlier run\n")) << text;
    EXPECT_NE(text.find("Z warning: first\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Z warning: second\n"), std::string::npos) << text;
}

// A link or a special file planted under the log's name is refused, and whatever it points at
// is neither written nor created.
TEST_F(FileSinkTest, RefusesLinksAndSpecialFilesAndLeavesTheirTargetsAlone) {
    fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_symlink(victim, dir / "to-file.log");
    // The target does not exist, so a plain open that creates files would follow the link and
    // create it.
    fs::create_symlink(dir / "not-yet.txt", dir / "dangling.log");
    ::mkfifo((dir / "fifo.log").c_str(), 0644);
    fs::create_directory(dir / "folder.log");
    struct Case {
        const char* name;
        const char* reason;
    };
    for (Case planted :
         {Case{"to-file.log", "symbolic link"}, Case{"dangling.log", "symbolic link"},
          Case{"fifo.log", ""}, Case{"folder.log", ""}}) {
        SCOPED_TRACE(planted.name);
        FileSink sink((dir / planted.name).string());
        EXPECT_FALSE(sink.isOpen());
        EXPECT_FALSE(sink.error().empty());
        // An empty reason is found in any string, so for the fifo and the folder only the check
        // for a non-empty error counts.
        EXPECT_NE(sink.error().find(planted.reason), std::string::npos) << sink.error();
        sink.Write(LogLevel::Error, "must go nowhere");
    }
    EXPECT_EQ(ReadAll(victim), "precious");
    EXPECT_FALSE(fs::exists(dir / "not-yet.txt"));
}

}  // namespace
}  // namespace engine
