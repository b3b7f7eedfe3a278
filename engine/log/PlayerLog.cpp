#include "engine/log/PlayerLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The user's own cache folder, created as needed; XDG asks that a relative path be ignored.
fs::path CacheFolder(const std::string& companyName, const std::string& productName) {
    if (std::string xdg = Environment("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/')
        return fs::path(xdg) / companyName / productName;
    if (std::string home = Environment("HOME"); !home.empty() && home.front() == '/')
        return fs::path(home) / ".cache" / companyName / productName;
    return {};
}

// /tmp is shared with every user: the folder is ours only when it is a real directory that we
// own and nobody else may write to.
bool IsPrivateFolder(const fs::path& folder) {
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::shared_ptr<FileSink> OpenIn(const fs::path& folder, std::string& path) {
    auto sink = std::make_shared<FileSink>((folder / PlayerLog::kFileName).string());
    if (!sink->isOpen()) return nullptr;
    path = (folder / PlayerLog::kFileName).string();
    return sink;
}

// The log where the data folder cannot hold it: the cache folder, else a private folder in
// /tmp; null when neither takes it.
std::shared_ptr<FileSink> OpenFallback(const std::string& companyName,
                                       const std::string& productName, std::string& path) {
    if (fs::path cache = CacheFolder(companyName, productName); !cache.empty()) {
        std::error_code ignored;
        fs::create_directories(cache, ignored);
        if (auto sink = OpenIn(cache, path)) return sink;
    }
    fs::path temporary = fs::path("/tmp") / (productName + "-" + std::to_string(::getuid()));
    ::mkdir(temporary.c_str(), 0700);
    return IsPrivateFolder(temporary) ? OpenIn(temporary, path) : nullptr;
}

}  // namespace

PlayerLog::PlayerLog(const std::string& dataFolder, const std::string& companyName,
                     const std::string& productName) {
    std::string wanted = (fs::path(dataFolder) / kFileName).string();
    auto sink = std::make_shared<FileSink>(wanted);
    std::string reason = sink->error();
    if (sink->isOpen())
        m_path = wanted;
    else
        sink = OpenFallback(companyName, productName, m_path);
    if (!sink) {
        Log::Error("No {} is kept in this run: {} cannot be opened: {}", kFileName, wanted, reason);
        return;
    }
    m_sink = std::move(sink);
    Log::AddSink(m_sink);
    // The first line there, so whoever finds the file learns why it is not in the data folder.
    if (m_path != wanted)
        Log::Warning("{} is written here because {} cannot be opened: {}", kFileName, wanted,
                     reason);
}

PlayerLog::~PlayerLog() {
    if (m_sink) Log::RemoveSink(m_sink);
}

}  // namespace engine
