/*
 * Checks where the application keeps its data, which addresses it agrees to open, and how it
 * quits. The fixture supplies a runtime and a scratch folder named after the process id, and paths
 * built with In lie inside that folder. Tests that depend on the environment set their variables
 * first and only then build their own Application; the others use the one belonging to the
 * runtime. The last test starts a real child process through a substitute xdg-open and looks in
 * /proc to see that it was reaped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "../ScopedEnv.h"
#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnv;

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest()
        : m_dir(fs::temp_directory_path() / ("app-" + std::to_string(getpid()))),
          runtime(RuntimeOptions{.dataDir = m_dir.string()}) {
        // Clears what an earlier run with the same process id may have left. The folder is not
        // created again here, so a test that writes into it must create it first.
        fs::remove_all(m_dir);
    }
    ~ApplicationTest() override { fs::remove_all(m_dir); }
    std::string In(const std::string& relative) const { return (m_dir / relative).string(); }

    // Must stay declared before runtime: members are initialised in declaration order, and the
    // runtime's options read this path.
    fs::path m_dir;
    Runtime runtime;
};

TEST_F(ApplicationTest, DataPathPrefersOptionThenVariableThenXdgThenHome) {
    using Env = std::optional<std::string>;
    // The optional keeps a variable that is absent (nullopt) apart from one that is present but
    // empty.
    struct Case {
        std::string option;
        Env quillon, xdg, home;
        std::string expected;
    };
    // Each row takes away or spoils the source that won before. An empty QUILLON_DATA_DIR counts
    // as unset, and a relative XDG_DATA_HOME is passed over in favour of HOME. The option and
    // QUILLON_DATA_DIR are used as given, while the XDG and home folders get "QuillonGames/Game"
    // appended.
    const Case cases[] = {
        {In("option"), In("env"), In("xdg"), In("home"), In("option")},
        {"", In("env"), In("xdg"), In("home"), In("env")},
        {"", "", In("xdg"), In("home"), In("xdg/QuillonGames/Game")},
        {"", std::nullopt, std::nullopt, In("home"), In("home/.local/share/QuillonGames/Game")},
        {"", std::nullopt, "relative/xdg", In("home"), In("home/.local/share/QuillonGames/Game")},
    };
    for (const Case& c : cases) {
        // The three guards live for one row and come before the Application, which therefore sees
        // that row's environment.
        ScopedEnv quillon("QUILLON_DATA_DIR", c.quillon);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        Application app(runtime, c.option, true);
        EXPECT_EQ(app.persistentDataPath(), c.expected);
        // Checked after persistentDataPath, since asking for the path is what creates the folder.
        EXPECT_TRUE(fs::is_directory(c.expected)) << "created on first use: " << c.expected;
    }
}

TEST_F(ApplicationTest, SetProductMovesTheDefaultFolder) {
    ScopedEnv quillon("QUILLON_DATA_DIR", std::nullopt);
    ScopedEnv xdg("XDG_DATA_HOME", In("xdg"));
    Application app(runtime, "", true);
    EXPECT_EQ(app.persistentDataPath(), In("xdg/QuillonGames/Game"));
    app.SetProduct("Acme", "Rocket", "2.1", "com.acme.rocket");
    // The path was already asked for once above, so an answer remembered from that call would fail
    // here.
    EXPECT_EQ(app.persistentDataPath(), In("xdg/Acme/Rocket"));
    EXPECT_EQ(app.version(), "2.1");
}

TEST_F(ApplicationTest, AFolderThatCannotBeCreatedIsLoggedAndStillReturned) {
    fs::create_directories(m_dir);
    // A regular file stands where a parent folder is needed. That stops even root from creating
    // the folder, which permission bits would not.
    std::ofstream(m_dir / "blocker") << "x";
    LogCapture log;
    Application app(runtime, In("blocker/data"), true);
    EXPECT_EQ(app.persistentDataPath(), In("blocker/data"));
    EXPECT_EQ(log.Count("cannot create the data folder '" + In("blocker/data") + "'"), 1u);
}

TEST_F(ApplicationTest, OpenUrlOpensOnlyWebMailAndStoreAddressesAndRecordsEveryCall) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Besides the schemes themselves, the rows cover an upper-case scheme, an address with no
    // scheme, an empty one, and a permitted scheme spoiled by a line break.
    const Case cases[] = {
        {"https://example.com/page?a=1", true},
        {"HTTP://example.com", true},
        {"mailto:support@example.com", true},
        {"market://details?id=com.quillon.game", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://x#Intent;end", false},
        {"example.com", false},
        {"", false},
        {"https://example.com/\nrm -rf", false},
    };
    Application& app = runtime.application();
    for (const Case& c : cases) {
        // A new capture for each row keeps a refusal from being counted against the next address.
        LogCapture log;
        app.OpenURL(c.url);
        EXPECT_EQ(log.Count("OpenURL: refused"), c.allowed ? 0u : 1u) << c.url;
    }
    // All ten calls are recorded, the six refused ones included. The size is asserted first
    // because the next line indexes into the list.
    ASSERT_EQ(app.openedUrls().size(), std::size(cases));
    EXPECT_EQ(app.openedUrls()[4], "file:///etc/passwd");
}

TEST_F(ApplicationTest, QuitAsksTheRuntimeToStop) {
    runtime.application().Quit();
    EXPECT_TRUE(runtime.quitRequested());
    // Quit came first, so none of the three requested frames may run and the frame count stays at
    // 0.
    runtime.RunFrames(3);
    EXPECT_EQ(runtime.time().frameCount(), 0);
}

// Counts exited children of this process that nobody has waited for, by reading the stat entry of
// everything under /proc.
int ZombieChildren() {
    int zombies = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, name, state;
        int parent = 0;
        // The name may hold spaces; it sits in parentheses before the state.
        std::string line;
        // Entries that are not processes have no readable stat line, and a process may vanish
        // during the scan; both are skipped.
        if (!std::getline(stat, line)) continue;
        // Searches from the end because the name itself may contain a parenthesis: in "42 (a) b) Z
        // 7" the last one closes the name, leaving state Z and parent 7.
        size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        rest >> state >> parent;
        if (parent == getpid() && state == "Z") ++zombies;
    }
    return zombies;
}

TEST_F(ApplicationTest, WindowedOpenUrlRunsXdgOpenWithoutAShellAndReapsIt) {
    // A stand-in xdg-open on PATH writes the argument it was given.
    fs::create_directories(m_dir / "bin");
    fs::path seen = m_dir / "seen.txt";
    fs::path tool = m_dir / "bin" / "xdg-open";
    // The script writes to a temporary name and then renames it, so seen.txt never appears half
    // written to the loop that waits for it.
    std::ofstream(tool) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << seen.string() << ".tmp'\nmv '"
                        << seen.string() << ".tmp' '" << seen.string() << "'\n";
    fs::permissions(tool, fs::perms::owner_all);
    // The scratch folder goes first to win over an installed xdg-open; the rest of PATH stays
    // because the script needs mv.
    ScopedEnv path("PATH", (m_dir / "bin").string() + ":" + std::getenv("PATH"));

    // Full of characters a shell would act on. If one ever interpreted the address, the touch
    // would create the file whose absence is checked below.
    const std::string url = "https://example.com/?q=$(touch " + In("pwned") + ");x=`id`&y='z'";
    Application app(runtime, In("data"), /*headless=*/false);
    app.OpenURL(url);

    // One deadline covers both waits, so together they take about ten seconds at most.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(seen) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(seen));
    std::ifstream in(seen);
    std::string argument((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(In("pwned")));

    // The script may still be finishing after its output appears, and an exited child stays a
    // zombie until its parent waits for it, so reaping is given time.
    while (ZombieChildren() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ZombieChildren(), 0);
}

}  // namespace
}  // namespace engine
