#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Instance.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class Collider;
class Object;
class PhysicsWorld;
class Runtime;
class Transform;

// Game-time timer started by Invoke or InvokeRepeating.
struct InvokeHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// The hooks the runtime calls every frame, as bits of a mask. A component is visited in a hook's
// pass only when its type overrides that hook.
enum FrameHook : uint8_t { kUpdateHook = 1, kLateUpdateHook = 2, kFixedUpdateHook = 4 };

// Behaviour attached to an Object. The runtime calls the hooks below in the order of the frame
// (Runtime::Step); a component never calls its own hooks. Components are created with
// Object::AddComponent or from content files, and destroyed with Runtime::Destroy.
class Component : public Instance {
public:
    ~Component() override;

    Object& object() const { return *m_object; }
    Transform& transform() const;
    Runtime& runtime() const;
    const std::string& name() const;
    // Scene path of the owning object, for log lines.
    std::string path() const;

    bool enabled() const { return m_enabled; }
    // Disabling calls OnDisable and stops Update; routines keep their place (as they would for
    // an object that stays active), only deactivation or destruction ends them.
    void SetEnabled(bool enabled);
    // Enabled, awake and on an object active in the hierarchy.
    bool isActiveAndEnabled() const { return m_live; }

    // Runs the routine to its first suspension now and resumes it in the routine phase of later
    // frames. Ends when the routine returns, is stopped, or this component is destroyed or its
    // object deactivated. Starting on an inactive object logs an error and returns an empty handle.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    // Calls `action` once after `delay` seconds of game time.
    InvokeHandle Invoke(std::function<void()> action, float delay);
    // Calls `action` after `delay`, then every `rate` seconds of game time [rate > 0].
    InvokeHandle InvokeRepeating(std::function<void()> action, float delay, float rate);
    void CancelInvoke(InvokeHandle invoke);
    void CancelInvoke();
    bool IsInvoking() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // `other` started or stopped overlapping a trigger on this object (or this object's collider
    // a trigger of `other`'s). Exit is also raised, once, when either collider is disabled, its
    // object deactivated or destroyed.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Object;
    friend class PhysicsWorld;  // raises the trigger hooks
    friend class Runtime;

    // The FrameHook bits of the hooks T overrides. Only a member of Component may name the
    // protected defaults; an override that is not public cannot be named here at all, which
    // also means that T defines it.
    template <typename T>
    static constexpr uint8_t FrameHooksOf() {
        using Default = void (Component::*)();
        constexpr bool inheritsUpdate = requires {
            { &T::Update } -> std::same_as<Default>;
        };
        constexpr bool inheritsLateUpdate = requires {
            { &T::LateUpdate } -> std::same_as<Default>;
        };
        constexpr bool inheritsFixedUpdate = requires {
            { &T::FixedUpdate } -> std::same_as<Default>;
        };
        return uint8_t((inheritsUpdate ? 0 : kUpdateHook) |
                       (inheritsLateUpdate ? 0 : kLateUpdateHook) |
                       (inheritsFixedUpdate ? 0 : kFixedUpdateHook));
    }

    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_live = false;  // OnEnable ran and OnDisable has not yet
    uint8_t m_frameHooks = 0;
    // Positions in the runtime's component lists, kept by those lists.
    uint32_t m_listSlot = 0;
    uint32_t m_updateSlot = 0;
    uint32_t m_lateUpdateSlot = 0;
    uint32_t m_fixedUpdateSlot = 0;
};

}  // namespace engine
