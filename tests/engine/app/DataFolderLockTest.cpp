/*
 * Checks that a data folder has one lock holder at a time, inside one process and across
 * processes, and that failing to lock is told apart from finding the lock taken. Each test works
 * in a scratch folder named after the process id, and a forked child plays the other process,
 * passing its result back as an exit code.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/DataFolderLock.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class DataFolderLockTest : public ::testing::Test {
protected:
    DataFolderLockTest()
        : dir(fs::temp_directory_path() / ("folderlock-" + std::to_string(getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~DataFolderLockTest() override { fs::remove_all(dir); }

    // What a lock taken in another process finds: 0 held, 1 held elsewhere, 2 failed.
    int LockInAnotherProcess() const {
        // The child leaves through _exit, which skips destructors; a normal return would run the
        // fixture's cleanup and delete the folder the parent still uses.
        pid_t child = ::fork();
        if (child == 0) {
            DataFolderLock lock(dir.string());
            ::_exit(lock.held() ? 0 : lock.heldElsewhere() ? 1 : 2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child killed by a signal yields -1, which matches none of the three results.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
};

TEST_F(DataFolderLockTest, OneHolderAtATimeUntilItLetsGo) {
    {
        DataFolderLock first(dir.string());
        ASSERT_TRUE(first.held()) << first.error();
        EXPECT_TRUE(first.error().empty());
        // Refused even within the same process, which per-process fcntl record locks would not do.
        DataFolderLock second(dir.string());
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.heldElsewhere());
        EXPECT_EQ(second.error(), "another process holds " + (dir / "instance.lock").string());
        EXPECT_EQ(LockInAnotherProcess(), 1);
    }
    // The inner scope has ended and released the first lock, so the other process now succeeds.
    EXPECT_EQ(LockInAnotherProcess(), 0);
    DataFolderLock again(dir.string());
    EXPECT_TRUE(again.held());
}

TEST_F(DataFolderLockTest, APlantedLinkIsNotFollowedAndAMissingFolderFails) {
    fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    fs::create_directory(dir / "data");
    fs::create_symlink(victim, dir / "data" / "instance.lock");
    // A link in place of the lock file counts as a failure, not as another holder, and the text of
    // its target must survive unchanged.
    DataFolderLock linked((dir / "data").string());
    EXPECT_FALSE(linked.held());
    EXPECT_FALSE(linked.heldElsewhere());
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");

    DataFolderLock missing((dir / "nowhere").string());
    EXPECT_FALSE(missing.held());
    EXPECT_FALSE(missing.heldElsewhere());
    EXPECT_EQ(missing.error(), "No such file or directory");
}

}  // namespace
}  // namespace engine
