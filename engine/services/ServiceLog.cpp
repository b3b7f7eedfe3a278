/*
 * Appends each service call to a list in memory and writes it to the log; Count and Last search
 * that list by exact service and call name.
 */
#include "engine/services/ServiceLog.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {

void ServiceLog::Record(std::string service, std::string call, std::string detail, int64_t frame) {
    // Logged first, because the next line moves the strings away.
    Log::Info("{}: {} {}", service, call, detail);
    m_calls.push_back({std::move(service), std::move(call), std::move(detail), frame});
}

size_t ServiceLog::Count(std::string_view service, std::string_view call) const {
    return std::count_if(m_calls.begin(), m_calls.end(), [&](const ServiceCall& entry) {
        return entry.service == service && entry.call == call;
    });
}

const ServiceCall* ServiceLog::Last(std::string_view service, std::string_view call) const {
    for (auto at = m_calls.rbegin(); at != m_calls.rend(); ++at) {
        // The pointer leads into m_calls, so a later Record may invalidate it.
        if (at->service == service && at->call == call) return &*at;
    }
    return nullptr;
}

}  // namespace engine
