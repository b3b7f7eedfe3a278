/*
 * Holds the ownership rules of a coroutine frame and the awaitables that tell the scheduler when
 * to resume it. An awaitable is stamped with the current frame and, for timed waits, a deadline,
 * and suspending stores this in the routine's promise, where the scheduler reads it.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/Scheduler.h"
#include "engine/runtime/Runtime.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the frame it is meant to keep.
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = other.m_handle;
        other.m_handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

// An empty Routine has no frame to run, so the parent goes on without suspending.
bool Routine::ChildAwaiter::await_ready() {
    return !child;
}

// StartChild runs the child up to its first wait. Id 0 means the child has already ended, and
// returning false then resumes the parent at once.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    Scheduler& scheduler = Runtime::Get().scheduler();
    childId = scheduler.StartChild(child, parent.promise().id);
    // A parent stopped by its child must suspend so the scheduler can destroy it.
    if (childId == 0) return scheduler.IsStopping(parent.promise().id);
    WaitCondition& wait = parent.promise().wait;
    wait = WaitCondition{};
    wait.kind = WaitCondition::Kind::Child;
    wait.child = childId;
    wait.frame = Runtime::Get().time().frameCount();
    return true;
}

namespace {

WaitCondition Condition(WaitCondition::Kind kind, double deadline) {
    WaitCondition condition;
    condition.kind = kind;
    condition.deadline = deadline;
    condition.frame = Runtime::Get().time().frameCount();
    return condition;
}

}  // namespace

// Wait(2) made at game time 10 has the deadline 12.
WaitAwaiter Wait(double seconds) {
    return {Condition(WaitCondition::Kind::GameTime, Runtime::Get().time().time() + seconds)};
}

WaitAwaiter WaitRealtime(double seconds) {
    return {Condition(WaitCondition::Kind::RealTime,
                      Runtime::Get().time().realtimeSinceStartup() + seconds)};
}

WaitAwaiter NextFrame() {
    return {Condition(WaitCondition::Kind::NextFrame, 0.0)};
}

WaitAwaiter WaitUntilFunction(std::function<bool()> predicate) {
    WaitAwaiter awaiter{Condition(WaitCondition::Kind::Until, 0.0)};
    awaiter.condition.until = std::move(predicate);
    return awaiter;
}

}  // namespace engine
