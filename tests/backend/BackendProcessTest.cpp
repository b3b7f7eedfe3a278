// The real executable, as `make run` starts it: seeding, serving, admin commands, SIGTERM.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "TestDatabases.h"

namespace backend::test {
namespace {

namespace fs = std::filesystem;

// The repository's own seed file, so these tests also check that the content shipped with the
// source can be loaded.
const std::string kSeed = std::string(QUILLON_SOURCE_DIR) + "/content/backend/seed.json";

// The executable sits next to the test binary (both in the build's bin/).
std::string Binary() {
    // /proc/self/exe is a link to the running test binary, so the path does not depend on the
    // folder the tests are started from.
    return (fs::read_symlink("/proc/self/exe").parent_path() / "backend").string();
}

// Runs the executable to its end; its standard output and error together.
std::string RunToEnd(const std::string& arguments, int& status) {
    std::string output;
    // popen hands the line to a shell, which splits `arguments` at spaces and applies the
    // redirection; a value containing a space needs quotes from the caller.
    FILE* pipe = popen((Binary() + " " + arguments + " 2>&1").c_str(), "r");
    // `c` is an int so that EOF stays distinct from the byte 255. Reading to the end before pclose
    // keeps the child from blocking on a full pipe.
    for (int c; (c = std::fgetc(pipe)) != EOF;) output.push_back(char(c));
    status = WEXITSTATUS(pclose(pipe));
    return output;
}

// Keeps the executable running as a child while a test talks to it. The constructor connects the
// child's standard error to a pipe, WaitFor reads that pipe, and Terminate asks for an orderly
// exit. The destructor kills a child that is still there, so a failed assertion leaves no process
// behind.
class Service {
public:
    explicit Service(const std::vector<std::string>& arguments) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        m_pid = fork();
        if (m_pid == 0) {
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            std::vector<std::string> all = {Binary()};
            all.insert(all.end(), arguments.begin(), arguments.end());
            std::vector<char*> argv;
            // The pointers lead into the strings of `all`, so `all` must not change after this
            // loop; execv needs the null pointer at the end.
            for (std::string& argument : all) argv.push_back(argument.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffers copied from
            // the test process.
            _exit(127);
        }
        // While the parent held the write end open, read could not report the end of the log after
        // the child exits.
        close(fds[1]);
        m_err = fds[0];
    }
    ~Service() {
        // After Terminate m_pid is -1, and kill(-1, ...) would signal every process this user may
        // signal.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_err);
    }
    // Reads the log until `pattern` matches (10 s at most); the first group, or "".
    std::string WaitFor(const std::regex& pattern) {
        std::smatch match;
        for (int polls = 0; polls < 100; ++polls) {
            // Searched before reading, because an earlier read may already have brought in the
            // line wanted now; m_log is never cleared.
            if (std::regex_search(m_log, match, pattern))
                return match.size() > 1 ? match[1].str() : std::string();
            pollfd fd{m_err, POLLIN, 0};
            // A silent round takes 100 ms, so 100 rounds give the 10 s limit.
            if (poll(&fd, 1, 100) > 0) {
                char buffer[4096];
                ssize_t read = ::read(m_err, buffer, sizeof buffer);
                if (read <= 0) break;
                m_log.append(buffer, size_t(read));
            }
        }
        ADD_FAILURE() << "no match in the log: " << m_log;
        return {};
    }
    int Terminate() {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        // The child has been waited for, so the destructor must not signal or wait for this id
        // again.
        m_pid = -1;
        // A child killed by the signal itself gives -1, so an unhandled SIGTERM cannot pass for
        // exit code 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_err = -1;
    std::string m_log;
};

TEST(BackendProcess, SeedsServesTheDemoProjectAndStopsOnSigterm) {
    ASSERT_TRUE(fs::exists(Binary())) << Binary() << " is not built";
    // Port 0 lets the system choose a free port; the test learns the number from the log.
    Service service({"--database", TestDatabases::NewSqliteFile(), "--seed", kSeed, "--port", "0",
                     "--threads", "2"});
    std::string port = service.WaitFor(std::regex("serving on http://127\\.0\\.0\\.1:(\\d+)"));
    ASSERT_FALSE(port.empty());

    // Asked as the game's settings ask.
    std::ifstream in(std::string(QUILLON_SOURCE_DIR) +
                     "/content/resources/QuillonGames/Tessel/TSLSettings.json");
    nlohmann::json settings = nlohmann::json::parse(in);
    httplib::Client client("127.0.0.1", std::stoi(port));
    httplib::Result result = client.Get(
        fmt::format("/tsl/project?pid={}&platform={}&version=1.0.0",
                    settings["ProjectID"].get<int>(), settings["Platform"].get<std::string>()),
        {{"signature", settings["UserSignature"].get<std::string>()}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    EXPECT_NE(result->body.find("\"IsShowAdsEnabled\":true"), std::string::npos);
    // Called for its check alone: WaitFor records a failure if the line does not appear.
    service.WaitFor(std::regex("GET /tsl/project 200 [0-9.]+ ms"));
    EXPECT_EQ(service.Terminate(), 0);
}

TEST(BackendProcess, AdminCommandsWorkOnTheSameDatabaseAndSeedingIsIdempotent) {
    ASSERT_TRUE(fs::exists(Binary())) << Binary() << " is not built";
    std::string database = TestDatabases::NewSqliteFile();
    int status = -1;
    RunToEnd("--database " + database + " --seed " + kSeed + " project list", status);
    ASSERT_EQ(status, 0);
    std::string once = RunToEnd("--database " + database + " project list", status);
    std::string output = RunToEnd(
        "--database " + database + " project set-config 1 --platform Google --ads off", status);
    EXPECT_EQ(status, 0) << output;
    std::string listed = RunToEnd("--database " + database + " project list", status);
    EXPECT_NE(listed.find("Google  ads off"), std::string::npos) << listed;
    // Seeding again must also undo the ads switched off above, since the list is compared with the
    // one taken after the first seeding.
    RunToEnd("--database " + database + " --seed " + kSeed + " project list", status);
    EXPECT_EQ(RunToEnd("--database " + database + " project list", status), once);
    EXPECT_NE(RunToEnd("--port nine", status).find("--port"), std::string::npos);
    EXPECT_EQ(status, 2);
}

}  // namespace
}  // namespace backend::test
