/*
 * Times loading a scene of 2 000 objects from a JSON file, including components with reflected
 * fields and references between siblings. The scene is generated into a temporary content
 * directory before timing starts, and the runtime takes its content from there. The component type
 * is registered ahead of the first load because the file names it only by a string. The directory
 * is removed after the last iteration.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"

namespace {

class Crate : public engine::Component {
public:
    float mass = 1.0f;
    std::string label;
    engine::Ref<engine::Object> neighbour;
    static void Reflect(engine::TypeBuilder<Crate>& type) {
        // These strings are the keys WriteScene puts into the JSON, so a rename has to be made in
        // both places.
        type.Name("Crate")
            .Field("mass", &Crate::mass)
            .Field("label", &Crate::label)
            .Field("neighbour", &Crate::neighbour);
    }
};

// 2 000 objects: 200 roots with 9 children each, every child referring to its previous sibling.
std::filesystem::path WriteScene() {
    auto dir = std::filesystem::temp_directory_path() / "quillon-bench-content";
    std::filesystem::create_directories(dir / "scenes");
    nlohmann::json objects = nlohmann::json::array();
    for (int root = 0; root < 200; ++root) {
        std::string rootName = "Root" + std::to_string(root);
        nlohmann::json children = nlohmann::json::array();
        for (int child = 0; child < 9; ++child) {
            nlohmann::json crate = {{"type", "Crate"}, {"mass", child}, {"label", "crate"}};
            // Child 5 of Root3 refers to "Root3/C4"; child 0 has no earlier sibling and leaves the
            // key out, so 1 600 of the 1 800 crates carry a reference.
            if (child > 0)
                crate["neighbour"] = {{"ref", rootName + "/C" + std::to_string(child - 1)}};
            children.push_back({{"name", "C" + std::to_string(child)},
                                {"position", {child, 0, root}},
                                {"components", {crate}}});
        }
        objects.push_back({{"name", rootName}, {"children", children}});
    }
    // The temporary stream closes at the end of this statement, so the file is flushed before the
    // caller loads it.
    std::ofstream(dir / "scenes" / "Crates.json") << nlohmann::json{{"objects", objects}}.dump();
    return dir;
}

void BM_LoadScene2000Objects(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    std::filesystem::path dir = WriteScene();
    engine::Runtime runtime(engine::RuntimeOptions{.headless = true, .contentDir = dir.string()});
    runtime.types().Register<Crate>();
    for (auto _ : state) {
        if (!runtime.sceneManager().LoadSceneNow("Crates"))
            state.SkipWithError("scene did not load");
    }
    // 200 roots plus 200 × 9 children; it has to follow the counts in WriteScene, or the reported
    // rate is wrong.
    state.SetItemsProcessed(state.iterations() * 2000);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
