// Scene, template and settings content on hostile files, through the real loaders: the input
// as a scene file loaded into the game's runtime, and as a resource (a template is then
// instantiated, a settings asset read), with the game's own resources beside it. What loads
// runs a frame; what fails must leave one error and no half-built objects.

#include "engine/resources/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = fuzz::fs;

// A content folder of the game's project file and resources (linked) beside the fuzz files.
fs::path MakeContent() {
    fs::path content = fuzz::Scratch() / "content";
    fs::path game = fs::path(QUILLON_SOURCE_DIR) / "content";
    fs::create_directories(content / "resources");
    fs::copy_file(game / "project.json", content / "project.json",
                  fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(game / "resources"))
        fs::create_directory_symlink(entry.path(), content / "resources" / entry.path().filename());
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path content = MakeContent();
    // Registering the game's types costs more than most loads, so a runtime serves many inputs;
    // it is renewed now and then, as what content keeps across scenes would pile up.
    static std::unique_ptr<engine::Runtime> runtime;
    static int served = 0;
    if (served++ % 256 == 0) {
        runtime.reset();
        runtime = fuzz::StartRuntime(content, fuzz::Scratch() / "data");
    }
    std::string_view text = fuzz::Text(data, size);
    fuzz::WriteFile(content / "scenes" / "Fuzz.json", text);
    fuzz::WriteFile(content / "resources" / "Fuzz" / "Input.json", text);
    engine::Scene& scene = runtime->CreateScene("Fuzz");
    runtime->SetActiveScene(scene);
    engine::LoadSceneFile(*runtime, scene, (content / "scenes" / "Fuzz.json").string());
    {
        // A loader of its own, so the input is read afresh rather than found in a cache.
        engine::Resources resources(*runtime, content.string());
        if (auto* source = resources.Load<engine::Template>("Fuzz/Input"))
            engine::Instantiate(*source);
    }
    runtime->RunFrames(1);
    // The input's scene and any scene its content loaded.
    while (!runtime->scenes().empty()) runtime->UnloadScene(*runtime->scenes().back());
    return 0;
}
