/*
 * Passes a component's requests on to its object, its runtime and the runtime's scheduler.
 * Routines and timers are started with the component as their owner, which lets them be stopped or
 * queried together. Nearly everything goes through m_object, so the component must be attached to
 * an object first.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/routine/Scheduler.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_object->transform();
}
Runtime& Component::runtime() const {
    return m_object->runtime();
}
const std::string& Component::name() const {
    return m_object->name();
}
std::string Component::path() const {
    return m_object->path();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    // Stored before the runtime is called, so hooks that run from there see the new value.
    m_enabled = enabled;
    Runtime& owner = runtime();
    if (!enabled) {
        owner.Disable(*this);
    } else if (m_object->activeInHierarchy()) {
        // A component that has not been awake yet takes the Wake path instead of Enable. On an
        // inactive object only the flag changes.
        m_awake ? owner.Enable(*this) : owner.Wake(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return runtime().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
    runtime().scheduler().Stop(routine);
}
void Component::StopAllRoutines() {
    runtime().scheduler().StopAll(*this);
}

InvokeHandle Component::Invoke(std::function<void()> action, float delay) {
    return runtime().scheduler().Invoke(*this, std::move(action), delay, 0.0);
}

InvokeHandle Component::InvokeRepeating(std::function<void()> action, float delay, float rate) {
    // Invoke passes 0 as the interval for a single call, so a repeating timer cannot use it; the
    // refused call returns a handle that tests false.
    if (rate <= 0.0f) {
        Log::Error("InvokeRepeating on '{}': the rate must be above 0, got {}", path(), rate);
        return {};
    }
    return runtime().scheduler().Invoke(*this, std::move(action), delay, rate);
}

void Component::CancelInvoke(InvokeHandle invoke) {
    runtime().scheduler().CancelInvoke(invoke);
}
void Component::CancelInvoke() {
    runtime().scheduler().CancelInvokes(*this);
}
bool Component::IsInvoking() const {
    return m_object->runtime().scheduler().IsInvoking(*this);
}

}  // namespace engine
