#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/Reflect.h"

namespace tessel {

// A project as the editor-side tooling lists it from the backend; the game creates none.
struct ProjectData {
    int32_t Id = 0;
    std::string Platform;
    std::string Name;
    std::string Brand;
    std::string Category;
    std::string BundleId;
    std::string AppleId;
    std::string Version;
    std::string AccountURL;

    static void Reflect(engine::TypeBuilder<ProjectData>& type);
};

}  // namespace tessel
