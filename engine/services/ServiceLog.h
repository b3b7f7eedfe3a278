#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One call into a native service, as tests and the input script see it.
struct ServiceCall {
    std::string service;  // "Alert", "Share", "Review", "Notifications"
    std::string call;     // "Show", "Answer", "Share", "RequestPermission", …
    std::string detail;   // the call's arguments or outcome, readable
    int64_t frame = 0;
};

// Every call the game made into the native services, in order, with what came back. Each call
// is also logged at info level as "Service: CALL DETAIL", so an input script can expect it.
class ServiceLog {
public:
    void Record(std::string service, std::string call, std::string detail, int64_t frame);
    const std::vector<ServiceCall>& calls() const { return m_calls; }
    size_t Count(std::string_view service, std::string_view call) const;
    // The most recent call of that name, or null.
    const ServiceCall* Last(std::string_view service, std::string_view call) const;

private:
    std::vector<ServiceCall> m_calls;
};

}  // namespace engine
