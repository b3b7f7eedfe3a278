#pragma once

#include <exception>
#include <string>

#include "engine/log/Log.h"

namespace engine {

// Runs game code, which must not throw. When it does, logs "<what> of '<path>' failed: <reason>"
// and returns, so the frame goes on; `path` (the owner's object path) is asked only then.
template <typename Path, typename Run>
void GuardedCall(const char* what, const Path& path, Run&& run) {
    try {
        run();
    } catch (const std::exception& error) {
        Log::Error("{} of '{}' failed: {}", what, std::string(path()), error.what());
    } catch (...) {
        Log::Error("{} of '{}' failed with an unknown exception", what, std::string(path()));
    }
}

}  // namespace engine
