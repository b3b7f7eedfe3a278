#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/InstanceTable.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/project/ProjectSettings.h"
#include "engine/runtime/ComponentList.h"
#include "engine/signal/Signal.h"
#include "engine/time/Time.h"

namespace engine {

class AnimationSystem;
class Application;
class AudioSystem;
class Clock;
class Component;
class Graphics;
class Input;
class PhysicsWorld;
class NavigationSystem;
class PlayerPrefs;
class Resources;
class SceneManager;
class Scheduler;
class Services;
class TweenSystem;
class TypeRegistry;
class UISystem;
class WebRequests;

struct RuntimeOptions {
    bool headless = true;
    // [seconds] simulated frame time of a headless run.
    double frameSeconds = 1.0 / 60.0;
    // Folder holding project.json, scenes/ and resources/; empty: no content.
    std::string contentDir;
    // Persistent data folder; empty: the default (environment, then the XDG data folder).
    std::string dataDir;
};

// The one runtime context: owns time, the objects and scenes, the scheduler, the type registry,
// resources, input, prefs and the frame loop. `app/` creates one; each test creates its own, so
// a fresh runtime is a clean slate. At most one exists at a time; Current() returns it.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    // Asserts that a runtime exists.
    static Runtime& Get();

    const RuntimeOptions& options() const { return m_options; }
    bool headless() const { return m_options.headless; }
    Time& time() { return m_time; }
    // Every random choice of the game draws from this one generator (see Random).
    Random& random() { return m_random; }
    InstanceTable& instances() { return m_instances; }
    Scheduler& scheduler() { return *m_scheduler; }
    TypeRegistry& types() { return *m_types; }
    Application& application() { return *m_application; }
    // Opened on first use, in the data folder the project file names.
    PlayerPrefs& prefs();
    Input& input() { return *m_input; }
    // The content's project file; projectValid() is false when it exists but could not be read.
    const ProjectSettings& project() const { return m_project; }
    bool projectValid() const { return m_projectValid; }
    Resources& resources() { return *m_resources; }
    SceneManager& sceneManager() { return *m_sceneManager; }
    TweenSystem& tweens() { return *m_tweens; }
    // Alerts, share sheet, store review and local notifications (desktop or headless).
    Services& services() { return *m_services; }
    AudioSystem& audio() { return *m_audio; }
    AnimationSystem& animation() { return *m_animation; }
    // Quality level, screen size, UI overlay; the window in a windowed run.
    Graphics& graphics() { return *m_graphics; }
    // Canvas layout, pointer events and the UI's part of the 2D overlay.
    UISystem& ui() { return *m_ui; }
    // Colliders, bodies and queries of every scene; stepped in the fixed steps.
    PhysicsWorld& physics() { return *m_physics; }
    // Navigation meshes, crowds and agents.
    NavigationSystem& navigation() { return *m_navigation; }
    // HTTP transfers, advanced once a frame.
    WebRequests& web() { return *m_web; }

    // --- objects and scenes -------------------------------------------------------------------
    // A new active root object in `scene` (default: the active scene).
    Object& CreateObject(std::string name, Scene* scene = nullptr);
    // Marks the object (or component) for destruction at the end of this frame, or after
    // `delay` seconds of game time. Destroying an object takes its whole subtree.
    void Destroy(Object& object, double delay = 0.0);
    void Destroy(Component& component, double delay = 0.0);
    // Moves a root object (and its subtree) to the persistent scene; a child is refused with a
    // warning, as only roots can outlive a scene.
    void DontDestroyOnLoad(Object& object);

    Scene& persistentScene() { return *m_persistentScene; }
    Scene* activeScene() { return m_activeScene; }
    // Scenes made by loads or in code, in load order; the persistent scene is not among them.
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return m_scenes; }
    Scene& CreateScene(std::string name);
    // Destroys every object of `scene` now (hooks run children first) and forgets the scene.
    // Only the scene manager calls this, at the end of a frame.
    void UnloadScene(Scene& scene);
    void SetActiveScene(Scene& scene) { m_activeScene = &scene; }
    Scene* FindScene(std::string_view name) const;

    // Creating content: components added while a batch is open wake (Awake, OnEnable) only when
    // the outermost batch closes, after their fields and references are set. Loaders use this so
    // every Awake of a scene runs before any Start and sees the whole scene.
    class AwakeBatch {
    public:
        explicit AwakeBatch(Runtime& runtime);
        ~AwakeBatch();
        AwakeBatch(const AwakeBatch&) = delete;
        AwakeBatch& operator=(const AwakeBatch&) = delete;

    private:
        Runtime& m_runtime;
    };

    // --- finders (loaded scenes and the persistent scene; valid within the call) --------------
    // By name, or by "Root/Child" path when `nameOrPath` holds a '/'. Active objects only.
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* component : m_components) {
            if (auto* match = dynamic_cast<T*>(component);
                match && IsFindable(*component, includeInactive))
                return match;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* component : m_components) {
            if (auto* match = dynamic_cast<T*>(component);
                match && IsFindable(*component, includeInactive))
                found.push_back(match);
        }
        return found;
    }

    // --- the frame loop -----------------------------------------------------------------------
    // One frame; the order is spelled out in Step itself. The systems the runtime owns are
    // called there by name; AddSystem is for code outside the runtime (the input script, tests).
    void Step();
    void RunFrames(int frames);
    // Steps until `seconds` of real (headless: simulated) time have passed, or a quit.
    void RunFor(double seconds);
    // Runs `system` at `phase` of every frame, after the systems added before it; returns an id
    // for RemoveSystem.
    int AddSystem(FramePhase phase, std::function<void()> system);
    void RemoveSystem(int id);

    // Application events, delivered to every live component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Raises OnApplicationQuit once and makes the loop stop after this frame.
    void Quit();
    bool quitRequested() const { return m_quitRequested; }
    Signal<> quitting;

    // Replaces the frame clock (the app uses a real clock in a windowed run) and returns the
    // old one, so a recorder can wrap it.
    std::unique_ptr<Clock> SetClock(std::unique_ptr<Clock> clock);

private:
    friend class Object;
    friend class Component;

    void ApplyProject();
    void Register(Component& component);
    void Wake(Component& component);
    void Enable(Component& component);
    void Disable(Component& component);
    void ActivateSubtree(Object& object);
    void DeactivateSubtree(Object& object);
    bool IsFindable(const Component& component, bool includeInactive) const;

    void RunStartPass();
    void RunFixedSteps();
    void RunUpdate();
    void RunLateUpdate();
    void RunSystems(FramePhase phase);
    void MarkDelayedDestroys();
    void Sweep();
    void DestroyNow(Object& object);
    void DestroyNow(Component& component);
    void Free(Object& object);
    void Unlist(Component& component);
    void CompactComponents();
    void Mark(Object& object);
    void Mark(Component& component);
    template <typename Hook>
    void ForEachLive(const ComponentList& list, Hook hook);

    RuntimeOptions m_options;
    Time m_time;
    Random m_random;
    std::unique_ptr<Clock> m_clock;
    InstanceTable m_instances;
    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<TypeRegistry> m_types;
    ProjectSettings m_project;
    bool m_projectValid = true;
    std::unique_ptr<Application> m_application;
    std::unique_ptr<PlayerPrefs> m_prefs;
    std::unique_ptr<Input> m_input;
    std::unique_ptr<Resources> m_resources;
    std::unique_ptr<SceneManager> m_sceneManager;
    std::unique_ptr<TweenSystem> m_tweens;
    std::unique_ptr<Services> m_services;
    std::unique_ptr<AudioSystem> m_audio;
    std::unique_ptr<AnimationSystem> m_animation;
    std::unique_ptr<Graphics> m_graphics;
    std::unique_ptr<UISystem> m_ui;
    std::unique_ptr<PhysicsWorld> m_physics;
    std::unique_ptr<NavigationSystem> m_navigation;
    std::unique_ptr<WebRequests> m_web;

    std::vector<std::unique_ptr<Object>> m_objects;  // owns every object; swap-removed
    // Every component, and those whose type defines each frame hook; creation order is the
    // order of every pass.
    ComponentList m_components{&Component::m_listSlot};
    ComponentList m_updates{&Component::m_updateSlot};
    ComponentList m_lateUpdates{&Component::m_lateUpdateSlot};
    ComponentList m_fixedUpdates{&Component::m_fixedUpdateSlot};
    bool m_startPending = false;  // a component was enabled that has not started
    std::vector<std::unique_ptr<Scene>> m_scenes;
    std::unique_ptr<Scene> m_persistentScene;
    Scene* m_activeScene = nullptr;
    int m_nextSceneHandle = 1;

    int m_batchDepth = 0;
    std::vector<Handle> m_batched;  // components created in the open batch

    struct DelayedDestroy {
        Handle target;
        double due;
    };
    std::vector<DelayedDestroy> m_delayedDestroys;
    std::vector<Handle> m_destroyQueue;  // marked this frame, swept at its end

    struct System {
        int id;
        FramePhase phase;
        std::function<void()> run;
        bool removed = false;
    };
    // A deque keeps the running system in place when a system adds another during its phase.
    std::deque<System> m_systems;
    int m_nextSystemId = 1;
    double m_fixedAccumulator = 0.0;
    bool m_quitRequested = false;
    bool m_quitSent = false;
};

// Shorthands for the current runtime, for component code.
inline Runtime& runtime() {
    return Runtime::Get();
}
inline Time& time() {
    return Runtime::Get().time();
}
inline void Destroy(Object& object, double delay = 0.0) {
    Runtime::Get().Destroy(object, delay);
}
inline void Destroy(Component& component, double delay = 0.0) {
    Runtime::Get().Destroy(component, delay);
}
inline void DontDestroyOnLoad(Object& object) {
    Runtime::Get().DontDestroyOnLoad(object);
}

}  // namespace engine
