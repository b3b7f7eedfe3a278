/*
 * Holds one store description, which TSLSettings keeps once per platform and hands out by copy.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/SharedEnums.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// How the game is described on one store.
struct ProjectInfo {
    std::string ProjectName;
    quillon::shared::Brands Brand = quillon::shared::Brands::Ardent;
    quillon::shared::ProjectCategory Category = quillon::shared::ProjectCategory::Action;
    std::string BundleIdentifier;
    std::string Version;
    // 0 counts as not entered: TSLSettings::BuildPrechecks refuses it.
    int32_t BuildCode = 0;

    ProjectInfo() = default;
    // Leaves Version empty and BuildCode at 0, so assigning an object built this way also clears
    // those two in the target.
    ProjectInfo(std::string projectName, quillon::shared::Brands brand,
                quillon::shared::ProjectCategory category, std::string bundleIdentifier)
        : ProjectName(std::move(projectName)),
          Brand(brand),
          Category(category),
          BundleIdentifier(std::move(bundleIdentifier)) {}

    static void Reflect(engine::TypeBuilder<ProjectInfo>& type);
};

}  // namespace tessel
