/*
 * Formats log lines and writes them to one stream under a lock. Each line is built before the lock
 * is taken, so threads wait only for the output itself.
 */
#include "backend/http/RequestLog.h"

#include <fmt/format.h>

#include "backend/UtcTime.h"

namespace backend {

void RequestLog::Request(std::string_view method, std::string_view path, int status,
                         double milliseconds) {
    Write(
        fmt::format("{} {} {} {} {:.2f} ms\n", UtcTimestamp(), method, path, status, milliseconds));
}

void RequestLog::Fault(std::string_view message) {
    Write(fmt::format("{} error: {}\n", UtcTimestamp(), message));
}

void RequestLog::Write(const std::string& line) {
    std::lock_guard lock(m_mutex);
    std::fputs(line.c_str(), m_out);
    // Flushed per line, so a crash does not lose lines still in the buffer.
    std::fflush(m_out);
}

}  // namespace backend
