#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/signal/Signal.h"

namespace engine {

class Runtime;
class Scene;

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress moves 0 → 0.9 while the file is read and checked, stays at
// 0.9 while allowSceneActivation is false, and becomes 1 with isDone() once the scene has
// replaced the old one (at the end of that frame). A load that fails is done with failed() set.
class AsyncOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return m_failed; }
    const std::string& sceneName() const { return m_sceneName; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    explicit AsyncOperation(std::string sceneName) : m_sceneName(std::move(sceneName)) {}

    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
    bool m_failed = false;
    int m_stage = 0;
};

// Loads the scenes of content/scenes/. A Single load replaces every object that is not in the
// persistent scene; it happens at the end of the frame, after the destroy sweep, so the frame
// that asked for it finishes in the old scene. The new scene's components wake during the load
// and start in the next frame.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime);
    ~SceneManager();

    // Queues a load for the end of this frame; a later request in the same frame wins. A scene
    // without a file logs an error and changes nothing.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once, outside the frame loop (start-up). False, with an error logged, when the
    // scene has no file or the file is malformed.
    bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    bool SceneExists(std::string_view name) const;
    std::string ScenePath(std::string_view name) const;
    Scene* GetActiveScene() const;
    // Empty before the first load.
    std::string activeSceneName() const;
    Scene* GetSceneByName(std::string_view name) const;

    // (scene, mode) after a scene has been built and its components have woken.
    Signal<Scene&, LoadSceneMode> sceneLoaded;
    // (name of the previous active scene, or empty; the new active scene).
    Signal<const std::string&, Scene&> activeSceneChanged;

    // The end-of-frame step of the frame loop: advances async loads and carries out a pending one.
    void EndOfFrame();

private:
    struct Pending;
    bool Validate(const std::string& name) const;
    bool Activate(const std::string& name, LoadSceneMode mode);
    void AdvanceAsync();

    Runtime& m_runtime;
    std::unique_ptr<Pending> m_pending;
    std::vector<std::pair<std::shared_ptr<AsyncOperation>, LoadSceneMode>> m_async;
};

}  // namespace engine
