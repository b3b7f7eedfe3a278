/*
 * Owns the navigation mesh of a scene and the crowd made from it, and chooses between a baked file
 * and a fresh build. Awake runs LoadOrBuild; whether loaded or built, a new mesh goes through
 * ReplaceMesh, the one place that sets m_mesh. Wherever a crowd is dropped or replaced, its agents
 * are first detached through the NavigationSystem, which lets them join again in a later step.
 */
#include "engine/nav/NavMeshSurface.h"

#include <filesystem>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshInput.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

// Agents a new crowd has room for; it doubles when more join.
constexpr int kInitialCrowdCapacity = 32;

}  // namespace

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& type) {
    type.Name("NavMeshSurface")
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("maxClimb", &NavMeshSurface::maxClimb)
        .Field("maxSlope", &NavMeshSurface::maxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("bakedFile", &NavMeshSurface::bakedFile);
}

NavMeshSurface::NavMeshSurface() = default;
// Defined here because destroying the unique_ptr members needs NavMesh and NavCrowd as complete
// types, and the header only forward-declares them.
NavMeshSurface::~NavMeshSurface() = default;

NavMeshBuildSettings NavMeshSurface::settings() const {
    return {.agentRadius = agentRadius,
            .agentHeight = agentHeight,
            .maxClimb = maxClimb,
            .maxSlope = maxSlope,
            .cellSize = cellSize};
}

std::string NavMeshSurface::bakedFilePath() const {
    if (bakedFile.empty()) return {};
    return (std::filesystem::path(runtime().resources().contentDir()) / bakedFile).string();
}

bool NavMeshSurface::Build(std::string& error) {
    NavMeshInput input = runtime().navigation().GatherGeometry(*object().scene());
    // Geometry sources deliver no settings, so they are filled in before the build reads them.
    input.settings = settings();
    std::unique_ptr<NavMesh> mesh = NavMesh::Build(input, error);
    // A failed build leaves the current mesh, crowd and baked flag untouched.
    if (!mesh) return false;
    m_loadedBaked = false;
    ReplaceMesh(std::move(mesh));
    return true;
}

bool NavMeshSurface::Bake(std::string& error) {
    if (bakedFile.empty()) {
        error = "no bakedFile to write to";
        return false;
    }
    // Build has already replaced the live mesh by the time it is saved, so a failed save still
    // leaves the new mesh in use.
    if (!Build(error)) return false;
    std::filesystem::path file = bakedFilePath();
    // The outcome of creating the folder is dropped; the caller gets the result of Save.
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    return m_mesh->Save(file.string(), error);
}

void NavMeshSurface::GrowCrowd() {
    // Capacities run 32, 64, 128 and so on as long as a crowd exists.
    int capacity = m_crowd ? m_crowd->capacity() * 2 : kInitialCrowdCapacity;
    // Has to precede CreateCrowd, whose assignment destroys the crowd the agents are still in.
    runtime().navigation().DetachAgents(*this);
    CreateCrowd(capacity);
}

void NavMeshSurface::Awake() {
    LoadOrBuild();
}

void NavMeshSurface::OnEnable() {
    if (m_mesh) CreateCrowd(kInitialCrowdCapacity);
    runtime().navigation().AddSurface(*this);
}

void NavMeshSurface::OnDisable() {
    // Detaches the agents, so it comes before the crowd they belong to is destroyed.
    runtime().navigation().RemoveSurface(*this);
    m_crowd.reset();
}

void NavMeshSurface::LoadOrBuild() {
    std::string file = bakedFilePath();
    std::error_code ignored;
    // The error_code overload does not throw; a failed check counts as a missing file.
    if (!file.empty() && !std::filesystem::exists(file, ignored)) {
        Log::Warning(
            "NavMeshSurface '{}': {} is not baked yet; building the navigation mesh "
            "(game --bake-navmesh {} writes it)",
            path(), file, object().scene()->name());
    } else if (!file.empty()) {
        // Geometry is gathered even when a file is to be loaded, because Load takes its checksum.
        // If Load returns null, control falls through to the build below.
        NavMeshInput input = runtime().navigation().GatherGeometry(*object().scene());
        input.settings = settings();
        std::string error;
        if (auto mesh = NavMesh::Load(file, input.settings, input.Checksum(), error)) {
            Log::Info("NavMeshSurface '{}': loaded {} ({} tiles, {} polygons)", path(), file,
                      mesh->tileCount(), mesh->polygonCount());
            m_loadedBaked = true;
            ReplaceMesh(std::move(mesh));
            return;
        }
        Log::Error("NavMeshSurface '{}': {}; building the navigation mesh instead", path(), error);
    }
    std::string error;
    if (!Build(error)) {
        Log::Error("NavMeshSurface '{}': no navigation mesh: {}", path(), error);
        return;
    }
    // No build time here: a replay compares the log, and a clock's reading never repeats.
    Log::Info("NavMeshSurface '{}': built the navigation mesh ({} tiles, {} polygons)", path(),
              m_mesh->tileCount(), m_mesh->polygonCount());
}

void NavMeshSurface::ReplaceMesh(std::unique_ptr<NavMesh> mesh) {
    // A disabled surface has no crowd, so its new mesh waits for OnEnable to make one.
    bool live = m_crowd != nullptr;
    if (live) runtime().navigation().DetachAgents(*this);
    // The crowd goes before the mesh it was made from is released by the next assignment.
    m_crowd.reset();
    m_mesh = std::move(mesh);
    // Starts again at the initial capacity even if the old crowd had grown; joining agents enlarge
    // it as needed.
    if (live) CreateCrowd(kInitialCrowdCapacity);
}

void NavMeshSurface::CreateCrowd(int capacity) {
    // Needs m_mesh to be set; the callers see to that.
    m_crowd = std::make_unique<NavCrowd>(*m_mesh, capacity);
}

}  // namespace engine
