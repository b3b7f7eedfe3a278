#include <benchmark/benchmark.h>

#include "bench/ControllerArena.h"
#include "engine/log/Log.h"

namespace {

// One frame of N controllers each calling Move once, with the physics step of that frame.
void BM_CharacterControllers(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    engine::Runtime runtime;
    bench::BuildControllerArena(runtime);
    bench::AddWalkers(runtime, state.range(0));
    for (auto _ : state) runtime.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CharacterControllers)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(bench::kWalkerLapFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
