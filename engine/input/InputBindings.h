#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// Reads the "input" section of the project file:
//   {"axes":    [{"name": "Horizontal", "positive": ["d", "right"], "negative": ["a", "left"]},
//                {"name": "Mouse X", "mouse": "x", "sensitivity": 0.1}],
//    "buttons": [{"name": "Jump", "keys": ["space"]}]}
// Every problem is logged as "FILE › input.axes[2].name: what was expected"; a bad entry is
// skipped and the rest are still returned. Returns false when anything was wrong.
bool ParseInputBindings(const nlohmann::json& inputSection, const std::string& file,
                        std::vector<InputBinding>& axes, std::vector<InputBinding>& buttons);

}  // namespace engine
