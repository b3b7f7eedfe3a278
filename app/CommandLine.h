#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Graphics.h"

namespace app {

// What the game was asked to do on its command line.
struct GameOptions {
    bool headless = false;
    bool help = false;
    std::string contentDir;
    std::string scene = "SplashScreen";
    std::optional<double> seconds;
    std::optional<long> frames;
    // In a window, the clock advances this much per frame instead of following real time.
    std::optional<double> frameTime;
    std::string scriptPath;
    // Write a recording of the run here (F9 in a window records into the data folder).
    std::string recordPath;
    // Play this recording back and compare the run with it.
    std::string replayPath;
    std::string dataDir;
    // A windowed run writes this PNG at `screenshotAt` seconds and quits.
    std::string screenshotPath;
    double screenshotAt = 1.0;
    // Collider outlines (the debug view) from the first frame.
    bool debugView = false;
    // Write the content files' JSON Schema to this file ("": standard output) and quit.
    std::optional<std::string> schemaPath;
    // Build this scene's navigation meshes, write their baked files and quit.
    std::string bakeNavMeshScene;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    // The window's size and mode; a headless run takes the size as its simulated screen.
    engine::WindowOptions window;
    // Simulated screen edges without UI controls (a phone's notch) [pixels].
    engine::ScreenInsets safeAreaInsets;
};

// Parses argv; on a bad option returns nullopt and sets `error` to one line naming it.
std::optional<GameOptions> ParseCommandLine(const std::vector<std::string>& arguments,
                                            std::string& error);

extern const char* const kUsage;

}  // namespace app
