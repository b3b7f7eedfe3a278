#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {

class TypeRegistry;

// The JSON Schema (draft 2020-12) of every content file: scene files, template files, settings
// assets and the project file, built from the types registered in `registry` and its layer
// names. Written by `game --dump-schema`; keys the loaders reject are rejected here too.
nlohmann::json ContentSchema(const TypeRegistry& registry);

}  // namespace engine
