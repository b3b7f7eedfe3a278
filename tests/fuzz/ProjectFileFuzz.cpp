// The project file on hostile input: read as a runtime reads it at start (identity, tags,
// layers, quality levels, screen, input bindings); either it is taken or one error is logged.

#include "engine/project/ProjectSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path file = fuzz::Scratch() / "project.json";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    engine::ProjectSettings settings;
    settings.Load(file.string());
    return 0;
}
