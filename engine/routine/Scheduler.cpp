/*
 * Runs routines and timers for components, each kept as an entry with an id and its owner's
 * handle. Starting a routine runs it at once up to its first wait; ResumeRoutines later steps
 * those whose wait is over, and RunInvokes fires due timers. Ending a routine destroys its
 * coroutine frame but leaves the entry in the list with an empty frame, and cancelling a timer
 * only marks it. Compact removes both at the end of a pass, so callbacks can start and stop things
 * while the lists are being walked.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/GuardedCall.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// The cast holds because every owner handle stored here was taken from a Component. Handles are
// resolved at each use, as the owner may be destroyed between frames.
Component* ResolveOwner(Handle owner) {
    return static_cast<Component*>(ResolveInstance(owner));
}

std::string OwnerPath(Handle owner) {
    Component* component = ResolveOwner(owner);
    return component ? component->path() : std::string("<destroyed>");
}

// An exception_ptr can only be read by rethrowing it.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace

// Finished entries have an empty frame, so only routines still suspended are destroyed here.
Scheduler::~Scheduler() {
    for (auto& entry : m_entries) {
        if (entry->frame) entry->frame.destroy();
    }
}

RoutineHandle Scheduler::Start(Component& owner, Routine routine) {
    Routine::Handle frame = routine.Release();
    if (!frame) return {};
    if (!owner.object().activeInHierarchy()) {
        Log::Error("Routine: cannot start a routine on '{}': its object is inactive", owner.path());
        // Release gave up the Routine's ownership, so the frame must be destroyed by hand on this
        // path.
        frame.destroy();
        return {};
    }
    auto entry = std::make_unique<Entry>(Entry{m_nextId++, owner.handle(), frame});
    frame.promise().id = entry->id;
    Entry& started = *entry;
    // The entry is listed before its first step because the body may await a child at once, and
    // StartChild looks the parent up by id.
    m_entries.push_back(std::move(entry));
    RunStep(started);
    // The routine may already have ended in its first step; the handle is returned all the same,
    // and IsRunning then says false.
    return RoutineHandle{started.id};
}

// The child takes its parent's owner, so StopAll on that component reaches both. Returns 0 when
// there is nothing left to wait for.
uint64_t Scheduler::StartChild(Routine::Handle child, uint64_t parentId) {
    Entry* parent = FindEntry(parentId);
    if (!parent) {
        child.destroy();
        return 0;
    }
    auto entry = std::make_unique<Entry>(Entry{m_nextId++, parent->owner, child, parentId});
    child.promise().id = entry->id;
    Entry& started = *entry;
    m_entries.push_back(std::move(entry));
    RunStep(started);
    // Finish empties the frame, so an empty one here means the child ended within its first step.
    return started.frame ? started.id : 0;
}

void Scheduler::Stop(RoutineHandle routine) {
    Entry* entry = FindEntry(routine.id);
    if (!entry || entry->stopped) return;
    entry->stopped = true;
    m_dirty = true;
    // A running routine cannot have its frame destroyed from inside its own step. It is only
    // marked, and RunStep finishes it once it suspends.
    if (!entry->running) Finish(*entry);
}

void Scheduler::StopAll(const Component& owner) {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->owner == owner.handle()) Stop(RoutineHandle{m_entries[i]->id});
    }
}

bool Scheduler::IsRunning(RoutineHandle routine) const {
    const Entry* entry = FindEntry(routine.id);
    return entry && !entry->stopped;
}

bool Scheduler::IsStopping(uint64_t id) const {
    const Entry* entry = FindEntry(id);
    return entry && entry->stopped;
}

size_t Scheduler::RoutineCount(const Component& owner) const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return !entry->stopped && entry->owner == owner.handle();
    }));
}

size_t Scheduler::RoutineCount() const {
    return size_t(std::count_if(m_entries.begin(), m_entries.end(),
                                [](const auto& entry) { return !entry->stopped; }));
}

// Entries with an empty frame count as gone even before Compact removes them; a wait on a child
// ends by this rule.
Scheduler::Entry* Scheduler::FindEntry(uint64_t id) const {
    for (const auto& entry : m_entries) {
        if (entry->id == id && entry->frame) return entry.get();
    }
    return nullptr;
}

bool Scheduler::IsReady(const Entry& entry) const {
    const WaitCondition& wait = entry.frame.promise().wait;
    // A wait made in frame 10 is first tested in frame 11, so Wait(0) still skips to the next
    // frame.
    if (m_time.frameCount() <= wait.frame) return false;
    switch (wait.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        case WaitCondition::Kind::GameTime:
            return m_time.time() >= wait.deadline;
        case WaitCondition::Kind::RealTime:
            return m_time.realtimeSinceStartup() >= wait.deadline;
        case WaitCondition::Kind::Until:
            return !wait.until || wait.until();
        case WaitCondition::Kind::Child:
            // Covers a child that was stopped; one that ran to its end resumes its parent directly
            // from Finish.
            return FindEntry(wait.child) == nullptr;
    }
    return true;
}

void Scheduler::RunStep(Entry& entry) {
    // Steps nest when a routine starts another or a finished child resumes its parent, so the
    // outer one is restored afterwards. While m_current is set, Compact removes nothing and the
    // outer entries stay alive.
    Entry* previous = m_current;
    m_current = &entry;
    entry.running = true;
    entry.frame.resume();
    entry.running = false;
    m_current = previous;
    if (entry.frame.done() || entry.stopped) Finish(entry);
}

// Ends a routine in a fixed order: log its error, destroy its frame, stop its children, then
// resume the parent. An error counts as completion, so the parent goes on after the log line; a
// stopped routine leaves its parent to ResumeRoutines.
void Scheduler::Finish(Entry& entry) {
    // Must be read before the frame is emptied and `stopped` is set below.
    bool completed = entry.frame.done() && !entry.stopped;
    if (entry.frame.done() && entry.frame.promise().error) {
        Log::Error("Routine of '{}' ended with an error: {}", OwnerPath(entry.owner),
                   Describe(entry.frame.promise().error));
    }
    // The entry lets go of the frame before destroying it. A local's destructor that calls Stop
    // for this routine then finds no entry, and the frame is not destroyed twice.
    Routine::Handle frame = std::exchange(entry.frame, {});
    entry.stopped = true;
    m_dirty = true;
    frame.destroy();

    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i]->parent == entry.id && m_entries[i]->frame)
            Stop(RoutineHandle{m_entries[i]->id});
    }
    // A finished child hands control straight back to the parent that awaits it.
    if (Entry* parent = completed ? FindEntry(entry.parent) : nullptr;
        parent && !parent->running && !parent->stopped) {
        RunStep(*parent);
    }
}

void Scheduler::ResumeRoutines() {
    // Routines started during the pass have already taken their first step, so they wait for the
    // next pass.
    size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* entry = m_entries[i].get();
        if (!entry->frame || entry->stopped || entry->running) continue;
        Component* owner = ResolveOwner(entry->owner);
        // The body may use its owner, so it is not resumed once that is gone or being destroyed.
        if (!owner || owner->isDestroying()) continue;
        if (IsReady(*entry)) RunStep(*entry);
    }
    Compact();
}

void Scheduler::Compact() {
    if (!m_dirty || m_current) return;
    std::erase_if(m_entries, [](const auto& entry) { return !entry->frame; });
    std::erase_if(m_timers, [](const auto& timer) { return timer->cancelled; });
    m_dirty = false;
}

InvokeHandle Scheduler::Invoke(Component& owner, std::function<void()> action, double delay,
                               double rate) {
    if (!owner.object().activeInHierarchy()) {
        Log::Error("Invoke: cannot start a timer on '{}': its object is inactive", owner.path());
        return {};
    }
    // The first call is due after `delay`, but not in the current frame even when the delay is 0.
    // A rate of 0 or less makes a single call.
    auto timer = std::make_unique<Timer>(Timer{m_nextId++, owner.handle(), std::move(action),
                                               m_time.time() + delay, rate, m_time.frameCount()});
    InvokeHandle handle{timer->id};
    m_timers.push_back(std::move(timer));
    return handle;
}

// Only marks the timer, so an action may cancel its own timer while RunInvokes is still using it.
void Scheduler::CancelInvoke(InvokeHandle invoke) {
    for (auto& timer : m_timers) {
        if (timer->id == invoke.id) timer->cancelled = true;
    }
    m_dirty = true;
}

void Scheduler::CancelInvokes(const Component& owner) {
    for (auto& timer : m_timers) {
        if (timer->owner == owner.handle()) timer->cancelled = true;
    }
    m_dirty = true;
}

bool Scheduler::IsInvoking(const Component& owner) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const auto& timer) {
        return !timer->cancelled && timer->owner == owner.handle();
    });
}

void Scheduler::RunInvokes() {
    size_t count = m_timers.size();
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = m_timers[i].get();
        if (timer->cancelled || m_time.frameCount() <= timer->frame) continue;
        Component* owner = ResolveOwner(timer->owner);
        if (!owner || owner->isDestroying()) continue;
        // Every period that fell within this frame fires now, so a timer that fell behind in a
        // long frame has made as many calls as game time says (deltaTime is capped, so is the
        // burst).
        while (!timer->cancelled && m_time.time() >= timer->due) {
            // The timer is updated before its action runs, so the action sees a one-shot timer as
            // already over. With rate 0.5 and a call due at 11, a frame at 12.1 fires for 11, 11.5
            // and 12 and leaves 12.5 due.
            if (timer->rate > 0.0) {
                timer->due += timer->rate;
            } else {
                timer->cancelled = true;
                m_dirty = true;
            }
            GuardedCall(
                "Invoke", [&] { return OwnerPath(timer->owner); }, timer->action);
        }
    }
    Compact();
}

}  // namespace engine
