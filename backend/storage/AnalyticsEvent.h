#pragma once

#include <cstdint>
#include <string>

namespace backend {

// One event a game's analytics client sent to the collector: the fields the listing shows,
// and the whole event object as it arrived. id and receivedAt are set by the store.
struct AnalyticsEvent {
    int64_t id = 0;
    std::string gameKey;
    std::string category;
    std::string eventId;  // empty for categories without one (user, session_end)
    std::string userId;
    std::string sessionId;
    std::string json;
    std::string receivedAt;
};

}  // namespace backend
