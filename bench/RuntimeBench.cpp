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

}  // namespace
