// Navigation on a 100 × 100 m level with obstacles: the crowd's cost per frame against the number
// of agents, the cold build of the level's mesh and the load of its baked file; and a frame of
// 200 agents beside 200 character controllers.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "bench/ControllerArena.h"
#include "engine/log/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/StaticMeshGeometry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"

namespace {

using engine::Object;
using engine::Runtime;

void AddPiece(Runtime& runtime, engine::PrimitiveType shape, glm::vec3 center, glm::vec3 scale) {
    Object& piece = runtime.CreateObject("Level");
    piece.AddComponent<engine::MeshRenderer>().primitive = shape;
    piece.transform().SetPosition(center);
    piece.transform().SetLocalScale(scale);
}

// The floor, 60 crates of 2 × 2 m and eight 12 m walls, placed the same every run.
void BuildLevel(Runtime& runtime) {
    AddPiece(runtime, engine::PrimitiveType::Plane, {0, 0, 0}, {10, 1, 10});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-45.0f, 45.0f);
    for (int i = 0; i < 60; ++i)
        AddPiece(runtime, engine::PrimitiveType::Cube, {across(random), 1, across(random)},
                 {2, 2, 2});
    for (int i = 0; i < 8; ++i) {
        bool alongX = i % 2 == 0;
        glm::vec3 size = alongX ? glm::vec3(12, 3, 0.5f) : glm::vec3(0.5f, 3, 12);
        AddPiece(runtime, engine::PrimitiveType::Cube, {across(random), 1.5f, across(random)},
                 size);
    }
}

engine::NavMeshInput LevelInput(Runtime& runtime) {
    BuildLevel(runtime);
    return engine::GatherStaticMeshGeometry(*runtime.activeScene());
}

glm::vec3 RandomPointOnMesh(const engine::NavMesh& mesh, std::mt19937& random) {
    std::uniform_real_distribution<float> across(-48.0f, 48.0f);
    for (;;) {
        if (auto hit = mesh.SamplePosition({across(random), 0, across(random)}, 1.0f))
            return hit->position;
    }
}

// Agents on a surface's mesh, each walking to a random point and given a new one as it arrives,
// so every agent walks in every frame (the search for a new path is part of the frame).
class Wanderers {
public:
    Wanderers(Runtime& runtime, int64_t count)
        : m_surface(runtime.CreateObject("Navigation").AddComponent<engine::NavMeshSurface>()) {
        for (int64_t i = 0; i < count; ++i) {
            Object& body = runtime.CreateObject("Agent");
            body.transform().SetPosition(RandomPointOnMesh(*m_surface.navMesh(), m_random));
            m_agents.push_back(&body.AddComponent<engine::NavMeshAgent>());
        }
        runtime.Step();
        // Past the start, when every agent asks for its first path at once and Detour's path
        // queue, which searches a fixed amount a frame, takes longer to serve larger crowds.
        for (int frame = 0; frame < 600; ++frame) {
            GiveNewDestinations();
            runtime.Step();
        }
    }

    void GiveNewDestinations() {
        for (engine::NavMeshAgent* agent : m_agents) {
            if (!agent->hasDestination() || agent->remainingDistance() < 0.5f)
                agent->SetDestination(RandomPointOnMesh(*m_surface.navMesh(), m_random));
        }
    }

private:
    engine::NavMeshSurface& m_surface;
    std::mt19937 m_random{11};
    std::vector<engine::NavMeshAgent*> m_agents;
};

// Frames timed for every crowd size: the same ten seconds of walking.
constexpr int kCrowdFrames = 600;

void BM_NavigationAgentsFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Runtime runtime;
    BuildLevel(runtime);
    Wanderers wanderers(runtime, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        wanderers.GiveNewDestinations();
        state.ResumeTiming();
        runtime.Step();
    }
    state.counters["agents"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_NavigationAgentsFrame)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(kCrowdFrames)
    ->Unit(benchmark::kMillisecond);

void BM_NavMeshColdBuild(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Runtime runtime;
    engine::NavMeshInput input = LevelInput(runtime);
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(engine::NavMesh::Build(input, error));
    state.counters["polygons"] = engine::NavMesh::Build(input, error)->polygonCount();
}
BENCHMARK(BM_NavMeshColdBuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshBakedLoad(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Runtime runtime;
    engine::NavMeshInput input = LevelInput(runtime);
    std::string error;
    std::string file = (std::filesystem::temp_directory_path() / "bench-level.navmesh").string();
    engine::NavMesh::Build(input, error)->Save(file, error);
    // What a scene load pays: gathering the geometry to check the file against, and the load.
    for (auto _ : state) {
        engine::NavMeshInput current = engine::GatherStaticMeshGeometry(*runtime.activeScene());
        auto mesh = engine::NavMesh::Load(file, current.settings, current.Checksum(), error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_NavMeshBakedLoad)->Unit(benchmark::kMillisecond);

// A first-person level's load: 200 agents walking the controller arena's navigation mesh (built
// from its colliders) while 200 controllers circle in it, one frame each.
void BM_AgentsAndControllersFrame(benchmark::State& state) {
    engine::Log::SetConsoleEnabled(false);
    Runtime runtime;
    bench::BuildControllerArena(runtime);
    bench::AddWalkers(runtime, 200);
    Wanderers wanderers(runtime, 200);
    for (auto _ : state) {
        state.PauseTiming();
        wanderers.GiveNewDestinations();
        state.ResumeTiming();
        runtime.Step();
    }
}
BENCHMARK(BM_AgentsAndControllersFrame)
    ->Iterations(bench::kWalkerLapFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
