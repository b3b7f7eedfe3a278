// The project file on hostile input: a runtime started on a content folder whose project.json
// is the input reads it (identity, tags, layers, quality levels, screen, input bindings) and
// either runs on it or reports one error.

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::fs::path content = fuzz::Scratch() / "content";
    fuzz::WriteFile(content / "project.json", fuzz::Text(data, size));
    auto runtime = fuzz::StartRuntime(content, fuzz::Scratch() / "data");
    if (runtime->projectValid()) runtime->RunFrames(1);
    return 0;
}
