#pragma once

#include <memory>
#include <string>

namespace engine {

class FileSink;

// The game's log file, "Player.log", attached to the log for this object's life. It lives in
// the data folder; when the folder cannot hold it, it goes where a user can still find it: the
// cache folder ($XDG_CACHE_HOME, else ~/.cache, under company/product), else
// /tmp/<product>-<uid>, and its first line of the run says why. app/ creates one per run.
class PlayerLog {
public:
    static constexpr const char* kFileName = "Player.log";

    PlayerLog(const std::string& dataFolder, const std::string& companyName,
              const std::string& productName);
    ~PlayerLog();
    PlayerLog(const PlayerLog&) = delete;
    PlayerLog& operator=(const PlayerLog&) = delete;

    // The file the lines go to; empty when no place would take one.
    const std::string& path() const { return m_path; }

private:
    std::shared_ptr<FileSink> m_sink;
    std::string m_path;
};

}  // namespace engine
