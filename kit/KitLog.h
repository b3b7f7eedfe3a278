#pragma once

#include <string_view>

namespace tessel {

// The kit's own log lines, tagged with the kit as their source; information lines are written
// only while logging is on.
void LogInfo(std::string_view message);
void LogError(std::string_view message);
void LogWarning(std::string_view message);

}  // namespace tessel
