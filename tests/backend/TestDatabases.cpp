/*
 * Hands each caller a database of its own. SQLite files are named from the process id and a
 * counter. PostgreSQL databases are created on one server per test process, which the first
 * request starts and the destructor of a static object stops. A failed start is remembered: `url`
 * stays empty, and later requests return the same reason without trying again.
 */
#include "TestDatabases.h"

#include <fmt/format.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backend/storage/PostgresConnection.h"

namespace backend::test {

namespace {

namespace fs = std::filesystem;

const fs::path kServerBin = "/usr/lib/postgresql/15/bin";

fs::path DataRoot() {
    const char* dir = std::getenv("QUILLON_DATA_DIR");
    fs::path root = dir ? fs::path(dir) : fs::temp_directory_path() / "backend-tests";
    fs::create_directories(root);
    return root;
}

// Binds a socket to port 0, which makes the system pick a free port, then reads the number back
// with getsockname and closes the socket.
int FreePort() {
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    close(sock);
    return ntohs(address.sin_port);
}

// A file that cannot be opened gives an empty string, so a log that was never written adds nothing
// to an error message.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The PostgreSQL server must not run as root; as root the tests hand it to the postgres user.
class PostgresServer {
public:
    // Each early return sets `reason` and leaves `url` empty, which is how NewPostgresDatabase
    // recognises a server that is not running.
    PostgresServer() {
        if (!fs::exists(kServerBin / "initdb")) {
            reason = fmt::format(
                "{} is missing: install Debian's postgresql package "
                "(scripts/bootstrap does)",
                (kServerBin / "initdb").string());
            return;
        }
        char pattern[] = "/tmp/backend-pg-XXXXXX";
        // mkdtemp writes the final name into `pattern`, which therefore has to be a writable
        // array. The folder is open to its creator alone, so as root it must be handed over below.
        if (!mkdtemp(pattern)) {
            reason = "cannot make a temporary folder";
            return;
        }
        m_folder = pattern;
        if (getuid() == 0) {
            passwd* user = getpwnam("postgres");
            if (!user) user = getpwnam("nobody");
            if (!user || chown(m_folder.c_str(), user->pw_uid, user->pw_gid) != 0) {
                reason =
                    "running as root, and neither postgres nor nobody can own " + m_folder.string();
                return;
            }
            m_runAs = fmt::format("runuser -u {} -- ", user->pw_name);
        }
        Start();
    }

    ~PostgresServer() {
        if (!m_folder.empty()) {
            // Only a started server has a `url`. An immediate stop skips the orderly shutdown
            // work, which is pointless for data deleted right after.
            if (!url.empty())
                Shell(fmt::format("{}/pg_ctl -D {}/data -m immediate stop", kServerBin.string(),
                                  m_folder.string()));
            std::error_code ignored;
            fs::remove_all(m_folder, ignored);
        }
    }

    std::string url;     // the server's postgres database
    std::string reason;  // why it is not running
    int port = 0;

private:
    int Shell(const std::string& command) const {
        // Without root m_runAs is empty and the command runs directly. The redirection belongs to
        // the outer shell, so the test's own user writes setup.log.
        return std::system(
            (m_runAs + command + " >> " + (m_folder / "setup.log").string() + " 2>&1").c_str());
    }

    void Start() {
        std::string folder = m_folder.string();
        // With "-A trust" the server asks for no password, which is why `url` carries none; its
        // user name must match the one given to -U.
        if (Shell(fmt::format("{}/initdb -D {}/data -A trust -U backend -E UTF8 --no-sync",
                              kServerBin.string(), folder)) != 0) {
            reason = "initdb failed: " + ReadFile(m_folder / "setup.log");
            return;
        }
        port = FreePort();
        // "-w -t 30" waits up to 30 s for the server to be ready. "-k" puts the Unix socket into
        // the temporary folder instead of a system folder the user may not be able to write to.
        if (Shell(fmt::format("{}/pg_ctl -D {}/data -l {}/server.log -w -t 30 -o \"-p {} -k {} "
                              "-c listen_addresses=127.0.0.1 -c fsync=off\" start",
                              kServerBin.string(), folder, folder, port, folder)) != 0) {
            reason = "pg_ctl start failed: " + ReadFile(m_folder / "setup.log") +
                     ReadFile(m_folder / "server.log");
            return;
        }
        url = fmt::format("postgresql://backend@127.0.0.1:{}/postgres", port);
    }

    fs::path m_folder;
    std::string m_runAs;
};

}  // namespace

std::string TestDatabases::NewSqliteFile() {
    static std::atomic<int> counter = 0;
    fs::path file = DataRoot() / fmt::format("storage-{}-{}.sqlite", getpid(), counter++);
    // Process ids are reused, so files of an earlier run may carry this name. SQLite's "-wal" and
    // "-shm" companions go too, or old log content could meet the new database. Removing a missing
    // file is no error.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
    return file.string();
}

bool TestDatabases::SkipPostgres() {
    const char* skip = std::getenv("QUILLON_SKIP_POSTGRES");
    return skip && std::string(skip) == "1";
}

std::string TestDatabases::NewPostgresDatabase(std::string& reason) {
    // A local static starts the server on the first call, so a run that needs only SQLite does not
    // pay for it.
    static PostgresServer server;
    static std::atomic<int> counter = 0;
    if (server.url.empty()) {
        reason = server.reason;
        return {};
    }
    std::string name = fmt::format("test_{}", counter++);
    // CREATE DATABASE takes no bound parameters, so the name is joined into the text; it consists
    // of a fixed prefix and a number.
    PostgresConnection(server.url).Run("CREATE DATABASE " + name, {});
    return fmt::format("postgresql://backend@127.0.0.1:{}/{}", server.port, name);
}

}  // namespace backend::test
