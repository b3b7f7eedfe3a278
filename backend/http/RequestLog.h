#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace backend {

// The backend's log: one line per request (method, path without its query, status, time) and
// a line per server-side fault. Headers, queries and bodies are never written, so neither the
// signature nor a player's id or text reaches the log. Thread-safe.
class RequestLog {
public:
    explicit RequestLog(std::FILE* out) : m_out(out) {}

    void Request(std::string_view method, std::string_view path, int status, double milliseconds);
    void Fault(std::string_view message);

private:
    void Write(const std::string& line);

    std::FILE* m_out;
    std::mutex m_mutex;
};

}  // namespace backend
