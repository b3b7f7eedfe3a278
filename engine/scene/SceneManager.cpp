/*
 * Loads scenes by name, either at once or queued for the end of the frame. LoadScene and
 * LoadSceneAsync check the name first; the queued request then sits in m_pending, a single slot
 * that EndOfFrame empties. Async loads wait in m_async and move into that slot once their stages
 * are through and activation is allowed. Both routes, and LoadSceneNow, end in Activate, which
 * parses the file, unloads the old scenes for a Single load, builds the new one and raises the
 * signals.
 */
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneFile.h"

namespace engine {

struct SceneManager::Pending {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;  // null for LoadScene
};

SceneManager::SceneManager(Runtime& runtime) : m_runtime(runtime) {}

SceneManager::~SceneManager() = default;

std::string SceneManager::ScenePath(std::string_view name) const {
    return (std::filesystem::path(m_runtime.resources().contentDir()) / "scenes" /
            (std::string(name) + ".json"))
        .string();
}

bool SceneManager::SceneExists(std::string_view name) const {
    // The overload taking an error code doesn't throw, so a path that can't be examined counts as
    // a missing scene.
    std::error_code error;
    return !name.empty() && name.find('/') == std::string_view::npos &&
           std::filesystem::is_regular_file(ScenePath(name), error);
}

// Names reach here from content and from the command line; a name is a file name, never a path.
bool SceneManager::Validate(const std::string& name) const {
    if (SceneExists(name)) return true;
    if (name.find('/') != std::string::npos)
        Log::Error(
            "Scene '{}' couldn't be loaded: a scene name may not hold '/'; give the name of "
            "a file in scenes/ without .json, like 'MainMenu'",
            name);
    else
        Log::Error("Scene '{}' couldn't be loaded: no scene file {}", name, ScenePath(name));
    return false;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!Validate(name)) return;
    m_pending = std::make_unique<Pending>(Pending{name, mode, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    // The constructor is private and SceneManager is a friend, so `new` works here where
    // std::make_shared could not reach it.
    auto operation = std::shared_ptr<AsyncOperation>(new AsyncOperation(name));
    if (!Validate(name)) {
        // A bad name still yields an operation, never null: it is done and failed from the start,
        // its progress stays at 0, and it never enters m_async.
        operation->m_failed = true;
        operation->m_done = true;
        return operation;
    }
    m_async.emplace_back(operation, mode);
    return operation;
}

bool SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return Validate(name) && Activate(name, mode);
}

Scene* SceneManager::GetActiveScene() const {
    return m_runtime.activeScene();
}

std::string SceneManager::activeSceneName() const {
    Scene* active = m_runtime.activeScene();
    return active ? active->name() : std::string();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    return m_runtime.FindScene(name);
}

// An async load reads and checks its file over two frames (0.45, then 0.9), waits at 0.9 for
// permission, and is then carried out like LoadScene at the end of a frame.
void SceneManager::AdvanceAsync() {
    // One stage per call: a load requested during frame 1 shows 0.45 after that frame and 0.9
    // after frame 2, and can activate at the end of frame 3. The stages only count; the file is
    // parsed in Activate.
    for (auto& [operation, mode] : m_async) {
        if (operation->m_stage == 0) {
            operation->m_stage = 1;
            operation->m_progress = 0.45f;
        } else if (operation->m_stage == 1) {
            operation->m_stage = 2;
            operation->m_progress = 0.9f;
        } else if (operation->m_stage == 2 && operation->allowSceneActivation && !m_pending) {
            operation->m_stage = 3;
            m_pending = std::make_unique<Pending>(Pending{operation->sceneName(), mode, operation});
        }
    }
    // Erased after the loop, as removing entries inside it would invalidate the iteration. The
    // pending request keeps its own pointer to the operation.
    std::erase_if(m_async, [](const auto& entry) { return entry.first->m_stage == 3; });
}

void SceneManager::EndOfFrame() {
    AdvanceAsync();
    if (!m_pending) return;
    // Taken out of the slot before activating, so a LoadScene called by a waking component or a
    // signal listener is queued for the next EndOfFrame instead of being lost.
    std::unique_ptr<Pending> pending = std::move(m_pending);
    bool loaded = Activate(pending->name, pending->mode);
    if (pending->operation) {
        pending->operation->m_failed = !loaded;
        pending->operation->m_progress = 1.0f;
        pending->operation->m_done = true;
    }
}

bool SceneManager::Activate(const std::string& name, LoadSceneMode mode) {
    std::string path = ScenePath(name);
    // A malformed file keeps the current scene: it is parsed before anything is unloaded.
    std::ifstream in(path);
    // Parses without exceptions: bad syntax gives a discarded value, which the next check turns
    // into a logged failure.
    nlohmann::json content = nlohmann::json::parse(in, nullptr, false);
    if (content.is_discarded()) {
        Log::Error("Scene '{}' couldn't be loaded: {} is not valid JSON", name, path);
        return false;
    }
    // Copied now because a Single load unloads the scene that owns the name before the signal
    // needs it.
    std::string previous = activeSceneName();
    if (mode == LoadSceneMode::Single) {
        // The pointers are copied first so that the loop doesn't walk the runtime's own list while
        // scenes are being unloaded from it.
        std::vector<Scene*> old;
        for (const auto& scene : m_runtime.scenes()) old.push_back(scene.get());
        for (Scene* scene : old) m_runtime.UnloadScene(*scene);
    }
    Scene& scene = m_runtime.CreateScene(name);
    scene.m_path = path;
    bool built = BuildSceneFile(m_runtime, scene, content, path);
    // An additive load also becomes active when there is no active scene. The components have
    // already woken inside BuildSceneFile, before this switch, and activeSceneChanged is raised
    // ahead of sceneLoaded.
    if (mode == LoadSceneMode::Single || !m_runtime.activeScene()) {
        m_runtime.SetActiveScene(scene);
        activeSceneChanged.Raise(previous, scene);
    }
    sceneLoaded.Raise(scene, mode);
    if (built) Log::Info("Scene '{}' loaded", name);
    return built;
}

}  // namespace engine
