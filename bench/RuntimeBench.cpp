#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += float(engine::time().deltaTime()) * 90.0f; }
};

// Stands for the components that only hold data for other systems (texts, images, lights).
class Inert : public engine::Component {
public:
    float value = 0.0f;
};

// One frame over N objects with one updating component each: the cost of hook dispatch.
void BM_UpdateDispatch(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    for (int64_t i = 0; i < state.range(0); ++i)
        runtime.CreateObject("Spinner").AddComponent<Spinner>();
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame of a scene of N components where one in `range(1)` has an Update (0: none has):
// what the components without hooks cost. The difference to BM_UpdateDispatch at the same N is
// the cost of dispatching Update.
void BM_SparseUpdateFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    const int64_t every = state.range(1);
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine::Object& object = runtime.CreateObject("Thing");
        if (every > 0 && i % every == 0)
            object.AddComponent<Spinner>();
        else
            object.AddComponent<Inert>();
    }
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SparseUpdateFrame)->Args({10000, 10})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace
