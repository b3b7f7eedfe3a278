/*
 * Reads the seed file and refuses it at the first fault. Load parses the JSON, fills the records
 * through the type registry, then hands them to Check, which tests what the types alone cannot
 * express. The helpers return a fault as text, empty meaning none, and Check puts the file and
 * project in front, so an error reads like "seed.json › Projects[0].Signature: must not be empty".
 */
#include "backend/seed/Seed.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "backend/EnumNames.h"
#include "core/EnumTable.h"
#include "core/SharedEnums.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend {

namespace {

using quillon::shared::Platforms;

// The first fault of one project, as "field: what is wrong"; empty when there is none.
std::string CheckPlatforms(const SeedProject& project) {
    std::set<Platforms> seen;
    for (size_t i = 0; i < project.Platforms.size(); ++i) {
        const SeedPlatform& platform = project.Platforms[i];
        // `second` is false when the value was there already, so one call both tests and records
        // it.
        if (!seen.insert(platform.Platform).second)
            return fmt::format("Platforms[{}].Platform: {} is listed twice", i,
                               quillon::shared::NameOf(platform.Platform));
        // New for each platform entry: a placement may appear under both Google and Apple, but
        // only once in each.
        std::set<std::string> names;
        for (size_t j = 0; j < platform.AdPlacements.size(); ++j) {
            const std::string& name = platform.AdPlacements[j].PlacementName;
            std::string field = fmt::format("Platforms[{}].AdPlacements[{}].PlacementName", i, j);
            if (!IsEnumName<quillon::shared::PlacementNames>(name))
                return fmt::format("{}: '{}' is not a placement name", field, name);
            if (!names.insert(name).second)
                return fmt::format("{}: '{}' is listed twice", field, name);
        }
    }
    return {};
}

// A project without platforms, ad configs or campaigns passes, as their loops then have nothing to
// test.
std::string CheckProject(const SeedProject& project) {
    if (project.ProjectId < 0) return "ProjectId: must be 0 or more";
    if (project.Signature.empty()) return "Signature: must not be empty";
    if (std::string fault = CheckPlatforms(project); !fault.empty()) return fault;
    std::set<std::string> configs;
    for (size_t i = 0; i < project.AdConfigs.size(); ++i) {
        // Compared as exact text; unlike a placement name, it is not looked up in an enum here.
        if (!configs.insert(project.AdConfigs[i].Platform).second)
            return fmt::format("AdConfigs[{}].Platform: '{}' is listed twice", i,
                               project.AdConfigs[i].Platform);
    }
    for (size_t i = 0; i < project.Campaigns.size(); ++i) {
        if (project.Campaigns[i].Video.empty())
            return fmt::format("Campaigns[{}].Video: must not be empty", i);
    }
    return {};
}

std::optional<Seed> Check(Seed seed, const std::string& file, std::string& error) {
    std::set<int32_t> ids;
    for (size_t i = 0; i < seed.Projects.size(); ++i) {
        const SeedProject& project = seed.Projects[i];
        // The id goes into the set first, and a repeated one is reported without checking the rest
        // of its project.
        std::string fault = ids.insert(project.ProjectId).second
                                ? CheckProject(project)
                                : fmt::format("ProjectId: {} is listed twice", project.ProjectId);
        if (!fault.empty()) {
            error = fmt::format("{} › Projects[{}].{}", file, i, fault);
            return std::nullopt;
        }
    }
    return seed;
}

}  // namespace

void Seed::Reflect(engine::TypeBuilder<Seed>& type) {
    type.Name("Seed").Field("Projects", &Seed::Projects);
}

std::optional<Seed> Seed::Load(const std::filesystem::path& file, engine::TypeRegistry& types,
                               std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off, so malformed text comes back as a discarded value, which is
    // tested next.
    nlohmann::json value = nlohmann::json::parse(text.str(), nullptr, false);
    if (value.is_discarded()) {
        error = fmt::format("{}: malformed JSON", file.string());
        return std::nullopt;
    }
    Seed seed;
    engine::ReadContext context(types, nullptr, file.string());
    if (!types.ReadRecord(value, seed, context)) {
        error = context.error();
        return std::nullopt;
    }
    // Check takes the seed over and hands it back only when no project has a fault.
    return Check(std::move(seed), file.string(), error);
}

}  // namespace backend
