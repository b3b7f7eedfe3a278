#include "engine/app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

DataFolderLock::DataFolderLock(const std::string& folder)
    : m_path((std::filesystem::path(folder) / kFileName).string()) {
    // No symlink is followed: a planted link must not make us create or lock another file.
    int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = std::strerror(errno);
        return;
    }
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        m_heldElsewhere = errno == EWOULDBLOCK;
        m_error = m_heldElsewhere ? "another process holds " + m_path : std::strerror(errno);
        ::close(fd);
        return;
    }
    m_fd = fd;
}

DataFolderLock::~DataFolderLock() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace engine
