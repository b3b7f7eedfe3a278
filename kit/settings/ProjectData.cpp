/*
 * Registers the members of ProjectData with the engine's type builder.
 */
#include "kit/settings/ProjectData.h"

#include "engine/reflect/TypeBuilder.h"

namespace tessel {

// Each registered string is spelled like the member it points to, so renaming a member means
// changing both halves of its entry.
void ProjectData::Reflect(engine::TypeBuilder<ProjectData>& type) {
    type.Name("ProjectData")
        .Field("Id", &ProjectData::Id)
        .Field("Platform", &ProjectData::Platform)
        .Field("Name", &ProjectData::Name)
        .Field("Brand", &ProjectData::Brand)
        .Field("Category", &ProjectData::Category)
        .Field("BundleId", &ProjectData::BundleId)
        .Field("AppleId", &ProjectData::AppleId)
        .Field("Version", &ProjectData::Version)
        .Field("AccountURL", &ProjectData::AccountURL);
}

}  // namespace tessel
