#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace app {

// What the game was asked to do on its command line.
struct GameOptions {
    bool headless = false;
    bool help = false;
    std::string contentDir;
    std::string scene = "SplashScreen";
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string scriptPath;
    std::string dataDir;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

// Parses argv; on a bad option returns nullopt and sets `error` to one line naming it.
std::optional<GameOptions> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

extern const char* const kUsage;

}  // namespace app
