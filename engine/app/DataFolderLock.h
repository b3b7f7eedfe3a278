#pragma once

#include <string>

namespace engine {

// An advisory lock (flock) on a lock file in a data folder, held for the object's life and
// released by the system when the process dies, so a kill never leaves the folder locked.
// Whoever writes the folder's files takes one first: a second instance of the game on the same
// folder finds it held and stays away from them.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "instance.lock";

    // Tries once and never waits.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return m_fd >= 0; }
    // True when another process holds the lock (as opposed to a folder that cannot hold one).
    bool heldElsewhere() const { return m_heldElsewhere; }
    // Why the lock is not held; empty when it is.
    const std::string& error() const { return m_error; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    bool m_heldElsewhere = false;
    std::string m_error;
};

}  // namespace engine
