/*
 * Builds the fixed project that tests save into a store, and the type registry they open the store
 * with. The id, name and signature follow from the argument, so a test can work out the expected
 * values. The rest covers both sides of several choices, such as a bare and a full video address
 * or an enabled and a disabled placement.
 */
#include "SampleProject.h"

#include <fmt/format.h>

#include "backend/RegisterTypes.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend::test {

using quillon::shared::AdConfig;
using quillon::shared::AdIds;
using quillon::shared::ConfigData;
using quillon::shared::Platforms;

SeedProject SampleProject(int32_t id) {
    SeedProject project;
    project.ProjectId = id;
    project.ProjectName = fmt::format("Project {}", id);
    project.Signature = fmt::format("sig-{}", id);
    SeedPlatform google;
    google.Platform = Platforms::Google;
    google.ProjectConfig = {true, true, true, true, false, 2};
    google.AdPlacements = {{true, "MainMenu"}, {true, "LevelFailed"}, {false, "Banner"}};
    SeedPlatform amazon;
    amazon.Platform = Platforms::Amazon;
    amazon.ProjectConfig = {false, false, true, false, true, 0};
    amazon.AdPlacements = {{true, "LevelComplete"}};
    project.Platforms = {google, amazon};
    AdIds ids;
    // Only the Google config gets these ids. The Amazon one holds nullopt, so a test must assign
    // an AdIds there before setting its fields.
    ids.ISKey = "is-key-google";
    ids.AdmobBannerId = "banner-google";
    project.AdConfigs = {AdConfig{"Google", ConfigData{5.5f, "[1, 0]", 4, 1, 5}, ids},
                         AdConfig{"Amazon", ConfigData{3, "[0]", 1, 0, 0}, std::nullopt}};
    project.Campaigns = {{7, "Racer", "https://store.example/racer", "racer.mp4"},
                         {8, "Golf", "https://store.example/golf", "https://cdn.example/g.mp4"}};
    return project;
}

engine::TypeRegistry& Types() {
    static engine::TypeRegistry types;
    // The comma expression makes registration part of a static initializer, so it runs once, after
    // `types` exists.
    static const bool registered = (RegisterTypes(types), true);
    (void)registered;
    return types;
}

}  // namespace backend::test
