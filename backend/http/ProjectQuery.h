#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace backend {

// The query keys both game requests carry: ?pid=42&platform=Amazon&version=1.0.3.
struct ProjectQuery {
    int32_t projectId = 0;
    std::string platform;
    std::string version;

    // Nullopt with `error` saying which key is missing, repeated or malformed. The platform is
    // a Platforms name; the version 1–32 characters of letters, digits and ".+-_".
    static std::optional<ProjectQuery> Parse(const std::multimap<std::string, std::string>& params,
                                             std::string& error);
};

}  // namespace backend
