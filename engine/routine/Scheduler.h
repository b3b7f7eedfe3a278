#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Instance.h"
#include "engine/routine/Routine.h"

namespace engine {

class Time;

// Runs the routines and invokes of every component, in the order they were started. Owned by the
// Runtime; components reach it through StartRoutine/Invoke. Nothing is freed while the lists are
// walked: stopped entries are marked and compacted after the pass, and a routine stopped while it
// runs is destroyed once it has suspended.
class Scheduler {
public:
    explicit Scheduler(const Time& time) : m_time(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    RoutineHandle Start(Component& owner, Routine routine);
    // Starts an already released frame (a child awaited by a parent routine); returns its id, or
    // 0 when it finished on its first run.
    uint64_t StartChild(Routine::Handle child, uint64_t parentId);
    void Stop(RoutineHandle routine);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle routine) const;
    // True for a routine stopped while it runs, until it has suspended and been destroyed.
    bool IsStopping(uint64_t id) const;
    size_t RoutineCount(const Component& owner) const;
    size_t RoutineCount() const;
    // The routine being resumed right now (0 outside a resume).
    uint64_t current() const { return m_current ? m_current->id : 0; }

    InvokeHandle Invoke(Component& owner, std::function<void()> action, double delay, double rate);
    void CancelInvoke(InvokeHandle invoke);
    void CancelInvokes(const Component& owner);
    bool IsInvoking(const Component& owner) const;

    // The routine and invoke phase of a frame.
    void ResumeRoutines();
    void RunInvokes();

private:
    struct Entry {
        uint64_t id;
        Handle owner;
        Routine::Handle frame;
        uint64_t parent = 0;
        bool running = false;
        bool stopped = false;
    };
    struct Timer {
        uint64_t id;
        Handle owner;
        std::function<void()> action;
        double due;
        double rate;  // <= 0: once
        int64_t frame;
        bool cancelled = false;
    };

    Entry* FindEntry(uint64_t id) const;
    bool IsReady(const Entry& entry) const;
    // Runs the entry until it suspends or ends; destroys it if it ended or was stopped meanwhile.
    void RunStep(Entry& entry);
    void Finish(Entry& entry);
    void Compact();

    const Time& m_time;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::vector<std::unique_ptr<Timer>> m_timers;
    Entry* m_current = nullptr;
    uint64_t m_nextId = 1;
    bool m_dirty = false;
};

}  // namespace engine
