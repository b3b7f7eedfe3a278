#pragma once

#include <glm/vec2.hpp>

namespace engine {

class Runtime;
class ProjectSettings;

// The window size a run starts with: 1280 × 720, or 720 × 1280 for a portrait project.
glm::ivec2 DefaultWindowSize(const ProjectSettings& project);
// Size of the game view [pixels]: the window's drawable area in a windowed run, else the
// default window size, so layout and camera aspect agree between headless and windowed runs.
glm::ivec2 ScreenSize(Runtime& runtime);

}  // namespace engine
