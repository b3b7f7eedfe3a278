#pragma once

#include <cstdint>
#include <string>

namespace backend {

// A stored rating with its optional written feedback; id and createdAt are set by the store.
struct Review {
    int64_t id = 0;
    int32_t projectId = 0;
    std::string platform;
    std::string version;
    std::string userId;
    int32_t rating = 0;
    std::string text;
    std::string createdAt;
};

}  // namespace backend
