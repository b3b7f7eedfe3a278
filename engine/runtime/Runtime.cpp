/*
 * Runs the frame loop and the life of objects and components on top of the engine's subsystems. A
 * component enters through Register, which wakes it at once or leaves it to the open batch; Wake
 * leads to Enable, then the start pass and the ForEachLive passes pick it up. Destroying takes two
 * steps: Mark sets flags and queues a handle, and Sweep later runs the last hooks and frees the
 * memory, so pointers held by a running pass stay usable. The flags m_awake, m_live, m_started and
 * m_destroying decide which hooks a component still gets.
 */
#include "engine/runtime/Runtime.h"

#include <cassert>
#include <filesystem>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GuardedCall.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/net/WebRequests.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/RegisterTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Graphics.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Scheduler.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

Runtime* s_current = nullptr;

template <typename Hook>
void Call(Component& component, const char* name, Hook&& hook) {
    // The path is passed as a callable, so it is built only if GuardedCall asks for it.
    GuardedCall(
        name, [&] { return component.path(); }, hook);
}

// Walks `object` and the descendants for which `enter` holds, parents before children. The child
// list is copied first: hooks may re-parent or create objects (never free them: that waits for
// the sweep).
template <typename Enter, typename Visit>
void WalkSubtree(Object& object, const Enter& enter, const Visit& visit) {
    // A refused object cuts off its whole branch: a descendant that would pass the test is not
    // reached through a parent that fails it.
    if (!enter(object)) return;
    visit(object);
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) WalkSubtree(child->object(), enter, visit);
}

}  // namespace

Instance* ResolveInstance(Handle handle) {
    // The destructor clears s_current, so a handle kept past the runtime's end resolves to null.
    return s_current ? s_current->instances().Resolve(handle) : nullptr;
}

Runtime::Runtime(RuntimeOptions options)
    : m_options(std::move(options)),
      m_random(m_options.headless ? Random::kHeadlessSeed : Random::FreshSeed()),
      m_clock(MakeHeadlessClock(m_options.frameSeconds)) {
    assert(!s_current && "only one Runtime may exist at a time");
    // Set before the subsystems are built, so code run by their constructors can already use
    // Current. Members built further down are still null at that point.
    s_current = this;
    m_scheduler = std::make_unique<Scheduler>(m_time);
    m_types = std::make_unique<TypeRegistry>();
    RegisterTypes(*m_types);
    m_application = std::make_unique<Application>(*this, m_options.dataDir, m_options.headless);
    m_input = std::make_unique<Input>();
    // Needs the types, application and input made above, and must come before PhysicsWorld, which
    // takes its layer masks from m_project.
    if (!m_options.contentDir.empty()) ApplyProject();
    m_resources = std::make_unique<Resources>(*this, m_options.contentDir);
    m_sceneManager = std::make_unique<SceneManager>(*this);
    // Step calls these by name every frame.
    m_tweens = std::make_unique<TweenSystem>(*this);
    m_services = std::make_unique<Services>(*this);
    m_audio = std::make_unique<AudioSystem>(*this);
    m_animation = std::make_unique<AnimationSystem>(*this);
    m_graphics = std::make_unique<Graphics>(*this);
    m_ui = std::make_unique<UISystem>(*this);
    m_physics = std::make_unique<PhysicsWorld>(*this, m_project.layerCollisionMasks);
    m_graphics->debugDraw().drawing.Add(
        [this](DebugDraw& draw) { m_physics->DrawColliders(draw); });
    m_navigation = std::make_unique<NavigationSystem>(*this);
    m_web = std::make_unique<WebRequests>();
    // Handle 0 cannot clash with a created scene, as m_nextSceneHandle starts at 1.
    m_persistentScene = std::unique_ptr<Scene>(new Scene("DontDestroyOnLoad", 0));
}

Runtime::~Runtime() {
    // Objects go first, with their hooks, while every service they may call still exists.
    while (!m_scenes.empty()) UnloadScene(*m_scenes.back());
    std::vector<Object*> persistent = std::exchange(m_persistentScene->m_roots, {});
    // All roots are marked before the first is destroyed, so its OnDestroy hooks already see the
    // others as being destroyed.
    for (Object* root : persistent) Mark(*root);
    for (Object* root : persistent) DestroyNow(*root);
    // Reset by hand while Current still returns this runtime; the remaining members are destroyed
    // after the body, when s_current is null.
    m_sceneManager.reset();
    m_resources.reset();
    m_scheduler.reset();
    s_current = nullptr;
}

Runtime* Runtime::Current() {
    return s_current;
}

void Runtime::ApplyProject() {
    // A failed load does not stop here: the subsystems below receive whatever m_project holds, and
    // projectValid reports the failure.
    m_projectValid =
        m_project.Load((std::filesystem::path(m_options.contentDir) / "project.json").string());
    m_application->SetProduct(m_project.companyName, m_project.productName, m_project.version,
                              m_project.identifier);
    m_input->Configure(m_project.axes, m_project.buttons);
    m_types->SetLayerNames({m_project.layers.begin(), m_project.layers.end()});
}

Runtime& Runtime::Get() {
    assert(s_current && "no Runtime exists");
    return *s_current;
}

PlayerPrefs& Runtime::prefs() {
    // The path is read on the first call alone, so a later change of the data path does not move a
    // store that is already open.
    if (!m_prefs)
        m_prefs = std::make_unique<PlayerPrefs>(m_application->persistentDataPath() + "/prefs.db");
    return *m_prefs;
}

std::unique_ptr<Clock> Runtime::SetClock(std::unique_ptr<Clock> clock) {
    // After the swap the parameter holds the old clock, and returning it hands its ownership to
    // the caller.
    std::swap(m_clock, clock);
    return clock;
}

// --- objects and scenes ---------------------------------------------------------------------

Object& Runtime::CreateObject(std::string name, Scene* scene) {
    if (!scene) {
        // Without an active scene, for example after UnloadScene removed it, the first object
        // created makes a new one, which later objects then share.
        if (!m_activeScene) m_activeScene = &CreateScene("Untitled");
        scene = m_activeScene;
    }
    auto object = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& created = *object;
    m_instances.Add(created);
    // The size before the push_back below is the index the object gets. Free relies on it to
    // remove the object without a search.
    created.m_storeIndex = m_objects.size();
    created.m_scene = scene;
    scene->m_roots.push_back(&created);
    m_objects.push_back(std::move(object));
    return created;
}

Scene& Runtime::CreateScene(std::string name) {
    // Growing the vector moves the owning pointers, not the scenes, so the returned reference
    // holds until UnloadScene.
    m_scenes.push_back(std::unique_ptr<Scene>(new Scene(std::move(name), m_nextSceneHandle++)));
    return *m_scenes.back();
}

// When several scenes share a name, the one created first is returned.
Scene* Runtime::FindScene(std::string_view name) const {
    for (const auto& scene : m_scenes) {
        if (scene->name() == name) return scene.get();
    }
    return nullptr;
}

void Runtime::UnloadScene(Scene& scene) {
    // Taken whole, so no root searches the scene's list to leave it.
    std::vector<Object*> roots = std::exchange(scene.m_roots, {});
    for (Object* root : roots) Mark(*root);
    for (Object* root : roots) DestroyNow(*root);
    CompactComponents();
    if (m_activeScene == &scene) m_activeScene = nullptr;
    // Frees the scene itself, so `scene` must not be touched after this line.
    std::erase_if(m_scenes, [&](const auto& owned) { return owned.get() == &scene; });
}

void Runtime::DontDestroyOnLoad(Object& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent",
                     object.path());
        return;
    }
    // Leaves a root that is already persistent at its place in the root list.
    if (object.scene() == m_persistentScene.get()) return;
    object.transform().DetachFromParent();
    object.MoveToScene(m_persistentScene.get());
    m_persistentScene->m_roots.push_back(&object);
}

Runtime::AwakeBatch::AwakeBatch(Runtime& runtime) : m_runtime(runtime) {
    ++m_runtime.m_batchDepth;
}

Runtime::AwakeBatch::~AwakeBatch() {
    if (--m_runtime.m_batchDepth > 0) return;
    // The list is taken before the loop, as an Awake may open and close a batch of its own, which
    // fills and empties m_batched again.
    std::vector<Handle> batched = std::move(m_runtime.m_batched);
    m_runtime.m_batched.clear();
    for (Handle handle : batched) {
        // Register queues nothing but component handles, so the static_cast holds. A component in
        // an inactive object is passed over here and stays asleep until ActivateSubtree reaches
        // it.
        auto* component = static_cast<Component*>(m_runtime.m_instances.Resolve(handle));
        if (component && component->object().activeInHierarchy()) m_runtime.Wake(*component);
    }
}

// --- lifecycle ------------------------------------------------------------------------------

void Runtime::Register(Component& component) {
    m_instances.Add(component);
    // Inactive components are listed too; the passes filter by flags, so enabling or disabling
    // never touches the lists and creation order is kept.
    m_components.Add(component);
    if (component.m_frameHooks & kUpdateHook) m_updates.Add(component);
    if (component.m_frameHooks & kLateUpdateHook) m_lateUpdates.Add(component);
    if (component.m_frameHooks & kFixedUpdateHook) m_fixedUpdates.Add(component);
    // A component added to an object already marked inherits the mark: Enable then refuses it and
    // the passes skip it.
    if (component.object().isDestroying()) component.m_destroying = true;
    if (m_batchDepth > 0) {
        m_batched.push_back(component.handle());
    } else if (component.object().activeInHierarchy()) {
        Wake(component);
    }
}

void Runtime::Wake(Component& component) {
    if (component.m_awake) return;
    // Set before the hook, so an Awake that switches its own object off and on again does not run
    // a second time.
    component.m_awake = true;
    Call(component, "Awake", [&] { component.Awake(); });
    // Tested after Awake, which may have disabled the component or deactivated its object. If
    // Awake already led to Enable, the m_live check there stops a second OnEnable.
    if (component.m_enabled && component.object().activeInHierarchy()) Enable(component);
}

void Runtime::Enable(Component& component) {
    if (component.m_live || component.isDestroying()) return;
    // m_live changes before the hook and is checked by both Enable and Disable, so OnEnable and
    // OnDisable alternate even when one hook triggers the other.
    component.m_live = true;
    if (!component.m_started) m_startPending = true;
    Call(component, "OnEnable", [&] { component.OnEnable(); });
}

void Runtime::Disable(Component& component) {
    if (!component.m_live) return;
    component.m_live = false;
    Call(component, "OnDisable", [&] { component.OnDisable(); });
}

void Runtime::ActivateSubtree(Object& object) {
    WalkSubtree(
        object, [](Object& at) { return at.activeSelf(); },
        [&](Object& at) {
            // Indexed with the size read on each turn, because a hook may add components to this
            // object and make the vector reallocate.
            for (size_t i = 0; i < at.m_components.size(); ++i) {
                Component& component = *at.m_components[i];
                if (!component.m_awake) {
                    // While a batch is open nothing wakes here; the components it queued wake when
                    // it closes.
                    if (m_batchDepth == 0) Wake(component);
                } else if (component.m_enabled) {
                    Enable(component);
                }
            }
        });
}

void Runtime::DeactivateSubtree(Object& object) {
    // The starting object is let in even if its own flag is already off. Below it, branches that
    // were switched off themselves are skipped.
    WalkSubtree(
        object, [&](Object& at) { return &at == &object || at.activeSelf(); },
        [&](Object& at) {
            for (size_t i = 0; i < at.m_components.size(); ++i) {
                Component& component = *at.m_components[i];
                Disable(component);
                // Disable by itself leaves routines and invokes alone, so disabling a component
                // keeps them, while deactivating its object ends them.
                m_scheduler->StopAll(component);
                m_scheduler->CancelInvokes(component);
            }
        });
}

// --- destruction ----------------------------------------------------------------------------

void Runtime::Destroy(Object& object, double delay) {
    if (delay > 0.0) {
        // Stored as a handle, since the target may be destroyed earlier by another route. At game
        // time 10.0 a delay of 2.5 gives a due time of 12.5.
        m_delayedDestroys.push_back({object.handle(), m_time.time() + delay});
    } else {
        Mark(object);
    }
}

void Runtime::Destroy(Component& component, double delay) {
    if (delay > 0.0) {
        m_delayedDestroys.push_back({component.handle(), m_time.time() + delay});
    } else {
        Mark(component);
    }
}

void Runtime::Mark(Object& object) {
    if (object.m_destroying) return;
    // Just the top of the subtree is queued, as DestroyNow recurses into the children. A child
    // marked earlier has its own entry ahead of this one.
    m_destroyQueue.push_back(object.handle());
    WalkSubtree(
        object, [](Object&) { return true; },
        [](Object& at) {
            at.m_destroying = true;
            for (auto& component : at.m_components) component->m_destroying = true;
        });
}

void Runtime::Mark(Component& component) {
    if (component.m_destroying) return;
    component.m_destroying = true;
    m_destroyQueue.push_back(component.handle());
}

void Runtime::MarkDelayedDestroys() {
    std::vector<DelayedDestroy> due;
    std::erase_if(m_delayedDestroys, [&](const DelayedDestroy& entry) {
        // Reaching the due time exactly counts: an entry due at 12.5 stays at 12.49 and goes at
        // 12.5.
        if (m_time.time() < entry.due) return false;
        due.push_back(entry);
        return true;
    });
    for (const DelayedDestroy& entry : due) {
        Instance* target = m_instances.Resolve(entry.target);
        // A handle may name an object or a component. If the target is null both casts give null
        // and the entry is dropped.
        if (auto* object = dynamic_cast<Object*>(target)) Mark(*object);
        if (auto* component = dynamic_cast<Component*>(target)) Mark(*component);
    }
}

void Runtime::Sweep() {
    // OnDestroy may destroy more; a bound keeps a runaway chain from hanging the frame.
    for (int round = 0; !m_destroyQueue.empty(); ++round) {
        // Rounds 0 to 99 do work; whatever the last one queued stays in m_destroyQueue for the
        // next Sweep.
        if (round == 100) {
            Log::Error("Destroy: OnDestroy hooks kept destroying objects; {} left for next frame",
                       m_destroyQueue.size());
            break;
        }
        // Taken out first, because OnDestroy hooks append to m_destroyQueue while this round is
        // being walked.
        std::vector<Handle> queue = std::move(m_destroyQueue);
        m_destroyQueue.clear();
        for (Handle handle : queue) {
            Instance* target = m_instances.Resolve(handle);
            // `else`: DestroyNow frees the object, so `target` must not be looked at again.
            if (auto* object = dynamic_cast<Object*>(target))
                DestroyNow(*object);
            else if (auto* component = dynamic_cast<Component*>(target))
                DestroyNow(*component);
        }
    }
    CompactComponents();
}

void Runtime::DestroyNow(Object& object) {
    std::vector<Transform*> children = object.transform().ReleaseChildren();
    // Children are destroyed and freed first, so when a parent's OnDestroy runs, its child objects
    // are already gone.
    for (Transform* child : children) DestroyNow(child->object());
    // All components of the object get their last hooks before Free releases any of them, so an
    // OnDestroy can still use its siblings.
    for (size_t i = 0; i < object.m_components.size(); ++i) {
        Component& component = *object.m_components[i];
        Disable(component);
        // A component that never woke gets no OnDestroy, which keeps the hook paired with Awake.
        if (component.m_awake) Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    Free(object);
}

void Runtime::DestroyNow(Component& component) {
    Disable(component);
    if (component.m_awake) Call(component, "OnDestroy", [&] { component.OnDestroy(); });
    // Comes after the hooks, so routines and invokes started by OnDisable or OnDestroy are stopped
    // as well.
    m_scheduler->StopAll(component);
    m_scheduler->CancelInvokes(component);
    m_instances.Remove(component);
    Unlist(component);
    auto& owned = component.object().m_components;
    // Frees the component, so this stays last: Unlist above still reads its slots and hook flags.
    std::erase_if(owned, [&](const auto& candidate) { return candidate.get() == &component; });
}

void Runtime::Free(Object& object) {
    for (auto& component : object.m_components) {
        m_scheduler->StopAll(*component);
        m_scheduler->CancelInvokes(*component);
        m_instances.Remove(*component);
        Unlist(*component);
    }
    object.transform().DetachFromParent();
    m_instances.Remove(object);
    size_t index = object.m_storeIndex;
    // Fills the gap with the last object. With five objects and index 1, the object at 4 moves to
    // 1 and its m_storeIndex becomes 1; the order of m_objects therefore means nothing.
    if (index != m_objects.size() - 1) {
        std::swap(m_objects[index], m_objects.back());
        m_objects[index]->m_storeIndex = index;
    }
    // Deletes the object, so neither it nor its components may be used from here on.
    m_objects.pop_back();
}

void Runtime::Unlist(Component& component) {
    m_components.Remove(component);
    // Tests the same bits as Register, so m_frameHooks must not change in between, or Remove would
    // look in a list that does not hold the component.
    if (component.m_frameHooks & kUpdateHook) m_updates.Remove(component);
    if (component.m_frameHooks & kLateUpdateHook) m_lateUpdates.Remove(component);
    if (component.m_frameHooks & kFixedUpdateHook) m_fixedUpdates.Remove(component);
}

// Must not run inside a pass. If entry 0 is dropped while index 2 is running, the component at 3
// moves to 2 and the pass, going on to 3, misses it.
void Runtime::CompactComponents() {
    m_components.Compact();
    m_updates.Compact();
    m_lateUpdates.Compact();
    m_fixedUpdates.Compact();
}

// --- finders --------------------------------------------------------------------------------

namespace {

Object* FindInSubtree(Object& object, std::string_view name) {
    // An inactive object hides its whole subtree from the search. The order is depth first, with a
    // parent ahead of its children.
    if (!object.activeSelf()) return nullptr;
    if (object.name() == name) return &object;
    // No hook runs during this search, so the child list is walked directly, without the copy
    // WalkSubtree makes.
    for (Transform* child : object.transform().children()) {
        if (Object* found = FindInSubtree(child->object(), name)) return found;
    }
    return nullptr;
}

template <typename Visit>
void ForEachActive(const Scene& scene, const Visit& visit) {
    for (Object* root : scene.GetRootObjects()) {
        WalkSubtree(
            *root, [](Object& at) { return at.activeSelf(); }, visit);
    }
}

}  // namespace

Object* Runtime::Find(std::string_view nameOrPath) const {
    std::vector<const Scene*> scenes;
    for (const auto& scene : m_scenes) scenes.push_back(scene.get());
    // The persistent scene is searched last, so on equal names an object in a loaded scene wins.
    scenes.push_back(m_persistentScene.get());

    size_t slash = nameOrPath.find('/');
    for (const Scene* scene : scenes) {
        for (Object* root : scene->GetRootObjects()) {
            if (slash == std::string_view::npos) {
                if (Object* found = FindInSubtree(*root, nameOrPath)) return found;
                continue;
            }
            // "A/B/C" needs an active root named "A", and "B/C" is then looked up below it. If
            // that fails, the search goes on, so a second root named "A" gets its turn.
            if (!root->activeSelf() || root->name() != nameOrPath.substr(0, slash)) continue;
            Transform* found = root->transform().Find(nameOrPath.substr(slash + 1));
            if (found && found->object().activeInHierarchy()) return &found->object();
        }
    }
    return nullptr;
}

Object* Runtime::FindWithTag(std::string_view tag) const {
    std::vector<Object*> tagged = FindObjectsWithTag(tag);
    return tagged.empty() ? nullptr : tagged.front();
}

std::vector<Object*> Runtime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> found;
    auto collect = [&](Object& object) {
        // Objects marked in this frame still exist until Sweep, so they are filtered out by flag.
        if (object.CompareTag(tag) && !object.isDestroying()) found.push_back(&object);
    };
    for (const auto& scene : m_scenes) ForEachActive(*scene, collect);
    ForEachActive(*m_persistentScene, collect);
    return found;
}

bool Runtime::IsFindable(const Component& component, bool includeInactive) const {
    if (component.isDestroying()) return false;
    return includeInactive || component.object().activeInHierarchy();
}

// --- the frame loop -------------------------------------------------------------------------

template <typename Hook>
void Runtime::ForEachLive(const ComponentList& list, Hook hook) {
    // Components created during the pass join from the next frame on.
    size_t count = list.size();
    // Goes by index, as a hook may create components and make the list reallocate. The list cannot
    // shrink meanwhile, since removal just nulls the entry.
    for (size_t i = 0; i < count; ++i) {
        Component* component = list[i];
        // The flags are read when the component's turn comes, so one disabled or destroyed by an
        // earlier hook is skipped in this same pass.
        if (component && component->m_live && component->m_started && !component->m_destroying)
            hook(*component);
    }
}

void Runtime::RunStartPass() {
    // Skipped in the frames that enabled no component that has yet to start. Unlike the update
    // passes this one also reaches components created by a Start.
    if (!std::exchange(m_startPending, false)) return;
    // The pending flag is already cleared here, so a component enabled during the walk sets it
    // again. One that sits before the current index is thus started in the next frame.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* component = m_components[i];
        if (!component || !component->m_live || component->m_started || component->m_destroying)
            continue;
        // Set before the call, so Start is not repeated if the hook leads back here or fails.
        component->m_started = true;
        Call(*component, "Start", [&] { component->Start(); });
    }
}

void Runtime::RunFixedSteps() {
    constexpr int kMaxStepsPerFrame = 8;
    m_fixedAccumulator += m_time.deltaTime();
    int steps = 0;
    // With 0.05 s accumulated and a fixed step of 0.02 s, two steps run and 0.01 s stays for the
    // next frame; Interpolate then gets 0.5.
    while (m_fixedAccumulator >= m_time.fixedDeltaTime() && steps < kMaxStepsPerFrame) {
        m_fixedAccumulator -= m_time.fixedDeltaTime();
        ++steps;
        // The hooks run ahead of the physics step, so what they change on bodies counts in that
        // same step.
        ForEachLive(m_fixedUpdates,
                    [](Component& c) { Call(c, "FixedUpdate", [&] { c.FixedUpdate(); }); });
        m_physics->Step(m_time.fixedDeltaTime());
        RunSystems(FramePhase::FixedStep);
    }
    // Drops the backlog after a long frame. A 1 s frame with 0.02 s steps owes 50, runs 8 and
    // discards the other 0.84 s; otherwise each slow frame would burden the next.
    if (steps == kMaxStepsPerFrame) m_fixedAccumulator = 0.0;
    m_physics->Interpolate(float(m_fixedAccumulator / m_time.fixedDeltaTime()));
}

void Runtime::RunSystems(FramePhase phase) {
    // The size is read on every turn, so a system added during its own phase still runs in this
    // frame.
    for (size_t i = 0; i < m_systems.size(); ++i) {
        if (m_systems[i].phase == phase && !m_systems[i].removed) m_systems[i].run();
    }
}

int Runtime::AddSystem(FramePhase phase, std::function<void()> system) {
    m_systems.push_back({m_nextSystemId, phase, std::move(system), false});
    return m_nextSystemId++;
}

void Runtime::RemoveSystem(int id) {
    // Marked only: the system may be the one running; the end of the frame drops it.
    for (System& system : m_systems) {
        if (system.id == id) system.removed = true;
    }
}

void Runtime::Step() {
    double frame = m_clock->BeginFrame();
    m_time.BeginFrame(frame);
    m_time.SetRealtime(m_clock->Now());

    // Input: answers the services posted in earlier frames, window events (windowed), then the
    // outside input systems (the input script); BeginFrame fixes this frame's edges.
    m_services->DeliverPosted();
    m_web->Poll(headless() ? frame : 0.0);
    m_graphics->BeginFrame();
    RunSystems(FramePhase::Input);
    m_input->BeginFrame();

    // Start comes ahead of the fixed and normal updates, because ForEachLive skips components that
    // have not started.
    RunStartPass();
    RunFixedSteps();
    ForEachLive(m_updates, [](Component& c) { Call(c, "Update", [&] { c.Update(); }); });
    // Targets that fall due still had their Update in this frame, but the mark keeps them out of
    // LateUpdate and Sweep frees them below.
    MarkDelayedDestroys();
    m_scheduler->ResumeRoutines();
    m_scheduler->RunInvokes();
    m_tweens->Update();
    // After Update, the routines and the tweens, so layout and pointer events see where this
    // frame left things.
    m_ui->Update();
    ForEachLive(m_lateUpdates,
                [](Component& c) { Call(c, "LateUpdate", [&] { c.LateUpdate(); }); });
    // Animation, then navigation, before the outside LateSystems.
    m_animation->Step();
    m_navigation->Step();
    RunSystems(FramePhase::LateSystems);
    m_audio->Advance();
    m_graphics->Render();

    // Comes after the component passes and rendering, as it frees objects and renumbers the lists.
    // EndOfFrame systems therefore run with the destroyed objects already gone.
    Sweep();
    m_sceneManager->EndOfFrame();
    RunSystems(FramePhase::EndOfFrame);
    std::erase_if(m_systems, [](const System& system) { return system.removed; });
    m_input->recorder().FrameEnded();
    m_clock->EndFrame(m_time.targetFrameRate());
}

void Runtime::RunFrames(int frames) {
    // The quit flag is read between frames, so a frame in which Quit is called still runs to its
    // end.
    for (int i = 0; i < frames && !m_quitRequested; ++i) Step();
}

void Runtime::RunFor(double seconds) {
    // The small tolerance absorbs rounding: sixty frames of 1/60 s may add up to just under 1.0,
    // which would otherwise cost a 61st frame.
    double end = m_clock->Now() + seconds - 1e-9;
    while (m_clock->Now() < end && !m_quitRequested) Step();
}

// --- application events ---------------------------------------------------------------------

void Runtime::SendApplicationPause(bool paused) {
    m_input->recorder().Record(paused ? "pause" : "resume");
    // Walks the full component list, but ForEachLive still leaves out components that are disabled
    // or have not started.
    ForEachLive(m_components, [&](Component& c) {
        Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    });
}

void Runtime::SendApplicationFocus(bool focused) {
    m_input->recorder().Record(focused ? "focus" : "unfocus");
    ForEachLive(m_components, [&](Component& c) {
        Call(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); });
    });
}

void Runtime::Quit() {
    m_quitRequested = true;
    if (m_quitSent) return;
    // Set before the hooks, so an OnApplicationQuit that calls Quit again returns early instead of
    // sending the event twice.
    m_quitSent = true;
    m_input->recorder().Record("quit");
    ForEachLive(m_components,
                [](Component& c) { Call(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    // Raised after the component hooks, so listeners see the state those hooks left.
    quitting.Raise();
}

}  // namespace engine
