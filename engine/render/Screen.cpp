/*
 * Chooses the default window size, where an orientation other than Portrait counts as landscape,
 * and forwards the question of the current size to the runtime's Graphics.
 */
#include "engine/render/Screen.h"

#include "engine/project/ProjectSettings.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Runtime.h"

namespace engine {

glm::ivec2 DefaultWindowSize(const ProjectSettings& project) {
    return project.orientation == ScreenOrientation::Portrait ? glm::ivec2(720, 1280)
                                                              : glm::ivec2(1280, 720);
}

glm::ivec2 ScreenSize(Runtime& runtime) {
    return runtime.graphics().screenSize();
}

}  // namespace engine
