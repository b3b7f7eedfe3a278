#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/seed/SeedProject.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class TypeRegistry;
}

namespace backend {

// The seed file (content/backend/seed.json): the projects a fresh backend serves. Read strictly,
// like authored content; docs/backend.md shows the format.
struct Seed {
    std::vector<SeedProject> Projects;

    static void Reflect(engine::TypeBuilder<Seed>& type);

    // The seed in `file`, checked beyond its types (unique ids and platforms, known placement
    // names, a signature per project); nullopt with `error` as "file › field: what is wrong".
    static std::optional<Seed> Load(const std::filesystem::path& file, engine::TypeRegistry& types,
                                    std::string& error);
};

}  // namespace backend
