#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace {

// Stands for a scene's data components: hooks run at teardown, nothing per frame.
class Prop : public engine::Component {
public:
    int hits = 0;

protected:
    void OnDestroy() override { ++hits; }
};

// A scene of `count` objects with a Prop each: all roots, or all children of one root.
engine::Scene& BuildScene(engine::Runtime& runtime, int64_t count, bool underOneParent) {
    engine::Scene& scene = runtime.CreateScene("Crowd");
    engine::Object& holder = runtime.CreateObject("Holder", &scene);
    for (int64_t i = 0; i < count; ++i) {
        engine::Object& object = runtime.CreateObject("Prop", &scene);
        object.AddComponent<Prop>();
        if (underOneParent) object.transform().SetParent(&holder.transform());
    }
    return scene;
}

// Unloading a scene (every scene change and the exit): the cost per object must not grow with
// the number of objects.
void UnloadScene(benchmark::State& state, bool underOneParent) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene& scene = BuildScene(runtime, state.range(0), underOneParent);
        state.ResumeTiming();
        runtime.UnloadScene(scene);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnloadSceneOfRoots(benchmark::State& state) {
    UnloadScene(state, false);
}
BENCHMARK(BM_UnloadSceneOfRoots)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_UnloadSceneOfChildren(benchmark::State& state) {
    UnloadScene(state, true);
}
BENCHMARK(BM_UnloadSceneOfChildren)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Destroying every root of a scene one by one in a frame, as a level clean-up does: the sweep
// takes them from the scene's list one at a time.
void BM_DestroyRootsOneByOne(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Scene& scene = BuildScene(runtime, state.range(0), false);
        std::vector<engine::Object*> roots = scene.GetRootObjects();
        for (engine::Object* root : roots) runtime.Destroy(*root);
        state.ResumeTiming();
        runtime.Step();
        state.PauseTiming();
        runtime.UnloadScene(scene);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DestroyRootsOneByOne)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
