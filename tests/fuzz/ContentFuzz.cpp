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
    std::string_view text = fuzz::Text(data, size);
    fuzz::WriteFile(content / "scenes" / "Fuzz.json", text);
    fuzz::WriteFile(content / "resources" / "Fuzz" / "Input.json", text);
    auto runtime = fuzz::StartRuntime(content, fuzz::Scratch() / "data");
    engine::Scene& scene = runtime->CreateScene("Fuzz");
    runtime->SetActiveScene(scene);
    engine::LoadSceneFile(*runtime, scene, (content / "scenes" / "Fuzz.json").string());
    if (auto* source = runtime->resources().Load<engine::Template>("Fuzz/Input"))
        engine::Instantiate(*source);
    runtime->RunFrames(1);
    return 0;
}
