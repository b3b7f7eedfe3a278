/*
 * Resolves the game's data folder, opens addresses in the browser and passes on the wish to quit.
 * The folder path is worked out on first use and kept in m_dataPath, where an empty string means
 * not resolved yet; SetProduct empties it because the path may contain the company and product
 * names. The folder lock builds on that path, so asking for the lock also creates the folder.
 * OpenURL checks an address before it starts a child process for it.
 */
#include "engine/app/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include "engine/app/DataFolderLock.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

// POSIX leaves this declaration to the program; LaunchBrowser passes it on so the child gets our
// environment.
extern char** environ;

namespace engine {
namespace {

// An unset or empty variable counts as absent, as the XDG rules say.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The scheme before the first ':' in lower case; empty when the address has none.
std::string SchemeOf(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char& c : scheme) {
        auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(byte));
    }
    return scheme;
}

bool IsOpenableScheme(const std::string& scheme) {
    static constexpr const char* kAllowed[] = {"http", "https", "mailto", "market"};
    return std::any_of(std::begin(kAllowed), std::end(kAllowed),
                       [&](const char* allowed) { return scheme == allowed; });
}

// A zero byte counts as one too; in argv it would end the address early.
bool HasControlCharacter(const std::string& url) {
    return std::any_of(url.begin(), url.end(),
                       [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); });
}

// Starts `xdg-open url` without a shell. The child is reaped by a detached thread so no zombie
// outlives it and the frame never waits for the browser.
void LaunchBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is made from status and not
    // from errno.
    int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        Log::Error("OpenURL: cannot start xdg-open for '{}': {}", url, std::strerror(status));
        return;
    }
    // pid is captured by value, since this function may return while the thread still waits.
    std::thread([pid] {
        int ignored = 0;
        while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

Application::Application(Runtime& runtime, std::string dataDir, bool headless)
    : m_runtime(runtime), m_dataDirOption(std::move(dataDir)), m_headless(headless) {}

// The first two sources are used as they are; the others get company and product appended, so an
// XDG_DATA_HOME of /data leads to /data/company/product. Without HOME the path starts at the
// working directory.
std::string Application::ResolveDataPath() const {
    if (!m_dataDirOption.empty()) return m_dataDirOption;
    if (std::string dir = Environment("QUILLON_DATA_DIR"); !dir.empty()) return dir;
    std::filesystem::path product = std::filesystem::path(m_companyName) / m_productName;
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (std::string xdg = Environment("XDG_DATA_HOME"); !xdg.empty() && xdg.front() == '/')
        return (std::filesystem::path(xdg) / product).string();
    std::string home = Environment("HOME");
    std::filesystem::path base =
        home.empty() ? std::filesystem::path(".") : std::filesystem::path(home);
    return (base / ".local" / "share" / product).string();
}

const std::string& Application::persistentDataPath() {
    if (!m_dataPath.empty()) return m_dataPath;
    m_dataPath = ResolveDataPath();
    std::error_code error;
    // A folder that already exists is no error here. After a failure m_dataPath stays set, so
    // later calls return it without trying or logging again.
    std::filesystem::create_directories(m_dataPath, error);
    if (error || !std::filesystem::is_directory(m_dataPath)) {
        Log::Error("Application: cannot create the data folder '{}': {}", m_dataPath,
                   error ? error.message() : "a file of that name is in the way");
    }
    return m_dataPath;
}

void Application::SetProduct(std::string companyName, std::string productName, std::string version,
                             std::string identifier) {
    m_companyName = std::move(companyName);
    m_productName = std::move(productName);
    m_version = std::move(version);
    m_identifier = std::move(identifier);
    m_dataPath.clear();
}

void Application::OpenURL(const std::string& url) {
    m_openedUrls.push_back(url);
    std::string scheme = SchemeOf(url);
    if (!IsOpenableScheme(scheme) || HasControlCharacter(url)) {
        Log::Error("OpenURL: refused '{}': only http, https, mailto and market addresses open",
                   url);
        return;
    }
    // Tested after the refusal, so a headless run reports a bad address just as a desktop run
    // does.
    if (m_headless) {
        Log::Info("OpenURL: {} (headless: recorded, not opened)", url);
        return;
    }
    LaunchBrowser(url);
}

void Application::Quit() {
    m_runtime.Quit();
}

const DataFolderLock& Application::dataFolderLock() {
    // A lock that could not be taken is kept as well and not tried again. A shared_ptr can destroy
    // its object without the full type in view, so the header only forward-declares
    // DataFolderLock.
    if (!m_dataFolderLock)
        m_dataFolderLock = std::make_shared<DataFolderLock>(persistentDataPath());
    return *m_dataFolderLock;
}

}  // namespace engine
