#pragma once

// Routines: C++20 coroutines owned by a component and resumed by the runtime between frames.
//
//   awaitable          clock            at time scale 0      paused app (headless or not)
//   Wait(s)            game time        stands still         stands still (scale 0)
//   WaitRealtime(s)    real time        runs                 runs
//   NextFrame()        frames           next frame           next frame
//   WaitUntil(p)       checked per frame  checked            checked
//   co_await op        op->isDone()     checked per frame    checked
//   co_await Child()   child's end      as the child waits   as the child waits
//
// Every wait counts from the awaitable's creation and is satisfied no earlier than the next
// frame, so a zero or negative wait means "next frame". Routines take parameters by value and
// are member functions, never capturing lambdas: the frame outlives the caller's stack. After
// each co_await re-find what you need through Refs.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

// What a suspended routine waits for; the scheduler tests it in the routine phase.
struct WaitCondition {
    enum class Kind { NextFrame, GameTime, RealTime, Until, Child };
    Kind kind = Kind::NextFrame;
    int64_t frame = 0;      // frame the wait was created in; never satisfied within it
    double deadline = 0.0;  // [seconds] on the wait's clock
    std::function<bool()> until;
    uint64_t child = 0;
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        uint64_t id = 0;  // set by the scheduler when started
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(other.m_handle) { other.m_handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    // Hands the coroutine frame over (to the scheduler); the Routine is empty afterwards.
    Handle Release() {
        Handle handle = m_handle;
        m_handle = {};
        return handle;
    }

    // Awaiting a routine from another runs it as a child owned by the same component: it starts
    // at once and the parent resumes after the child has finished (or been stopped).
    struct ChildAwaiter {
        Handle child;
        uint64_t childId = 0;
        bool await_ready();
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    explicit Routine(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

// Common shape of the simple awaitables: always suspend, then wait as `condition` says.
struct WaitAwaiter {
    WaitCondition condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle routine) { routine.promise().wait = std::move(condition); }
    void await_resume() const noexcept {}
};

// [seconds, game time] — stands still while the time scale is 0.
WaitAwaiter Wait(double seconds);
// [seconds, real time] — unaffected by the time scale.
WaitAwaiter WaitRealtime(double seconds);
WaitAwaiter NextFrame();
WaitAwaiter WaitUntilFunction(std::function<bool()> predicate);
// A predicate written in the co_await expression may capture only what is trivially destroyed
// (pointers, references, Refs, numbers): GCC 12 destroys the temporaries of a co_await expression
// a second time after the resume, so an owning capture would be released twice.
template <typename Predicate>
WaitAwaiter WaitUntil(Predicate&& predicate) {
    static_assert(std::is_lvalue_reference_v<Predicate> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                  "WaitUntil: capture pointers, references or Refs, not owning values");
    return WaitUntilFunction(std::function<bool()>(std::forward<Predicate>(predicate)));
}

// Awaits any shared asynchronous operation that reports `isDone()` (scene loads, web requests).
template <typename Operation>
requires requires(const Operation& op) {
    { op.isDone() } -> std::convertible_to<bool>;
}
WaitAwaiter operator co_await(std::shared_ptr<Operation> operation) {
    return WaitUntilFunction([operation = std::move(operation)] { return operation->isDone(); });
}

}  // namespace engine
