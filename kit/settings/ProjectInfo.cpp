/*
 * Registers the members of ProjectInfo, the per-platform block nested four times in TSLSettings,
 * with the engine's type builder, each under its own member name.
 */
#include "kit/settings/ProjectInfo.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

void ProjectInfo::Reflect(engine::TypeBuilder<ProjectInfo>& type) {
    type.Name("ProjectInfo")
        .Field("ProjectName", &ProjectInfo::ProjectName)
        .Field("Brand", &ProjectInfo::Brand)
        .Field("Category", &ProjectInfo::Category)
        .Field("BundleIdentifier", &ProjectInfo::BundleIdentifier)
        .Field("Version", &ProjectInfo::Version)
        .Field("BuildCode", &ProjectInfo::BuildCode);
}

}  // namespace tessel
