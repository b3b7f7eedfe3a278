#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/Value.h"

namespace engine {

class Object;
class ReadContext;
class TypeRegistry;
struct MethodInfo;
struct TypeInfo;

// A call authored in a content file: a method of a component (or of the object itself) on a
// target object, with a fixed argument or, in an EventList1, the invoked value. Checked when the
// file loads; holds a Ref, so a destroyed target is skipped.
struct PersistentCall {
    Ref<Object> target;
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    // Set when the content gave one; otherwise the method gets the invoked value, or nothing.
    std::optional<Value> argument;
};

// Runs one call or listener; an exception is logged as "<what> failed: …" and goes no further.
void RunEventListener(const std::function<void()>& run, std::string_view what);

// The part shared by EventList and EventList1: persistent calls, loading and invocation.
class EventListBase {
public:
    const std::vector<PersistentCall>& persistentCalls() const { return m_calls; }
    size_t persistentCallCount() const { return m_calls.size(); }
    void AddPersistentCall(PersistentCall call) { m_calls.push_back(std::move(call)); }

    // Content support: reads `[{"target": path, "component": type, "method": name,
    // "argument": value}, ...]`. A call that does not check out is logged and skipped; a list
    // that is not a list of such objects fails the read. `invoked` is what Invoke passes on.
    bool ReadCalls(const nlohmann::json& value, ReadContext& context, ValueKind invoked);
    nlohmann::json WriteCalls() const;

protected:
    // Runs the persistent calls in order on a snapshot; `invoked` feeds calls without argument.
    void InvokeCalls(const Value* invoked) const;

private:
    std::vector<PersistentCall> m_calls;
    // Bumped by each read, so calls still resolving from an overridden read are dropped.
    uint64_t m_readGeneration = 0;
};

// The designer-bound list of a component field: persistent calls, then run-time listeners.
// Invoke works on a snapshot; a listener removed while it runs is not called any more, one added
// runs from the next Invoke on. A call or listener that throws is logged; the rest still run.
template <typename... Args>
class BasicEventList : public EventListBase {
public:
    using Listener = std::function<void(Args...)>;

    uint64_t AddListener(Listener listener) {
        m_listeners.push_back(
            std::make_shared<Entry>(Entry{++m_nextId, std::move(listener), true}));
        return m_nextId;
    }
    bool RemoveListener(uint64_t id) {
        for (auto at = m_listeners.begin(); at != m_listeners.end(); ++at) {
            if ((*at)->id != id) continue;
            (*at)->connected = false;
            m_listeners.erase(at);
            return true;
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& entry : m_listeners) entry->connected = false;
        m_listeners.clear();
    }
    size_t listenerCount() const { return m_listeners.size(); }

    void Invoke(Args... args) const {
        auto listeners = m_listeners;
        if constexpr (sizeof...(Args) == 0) {
            InvokeCalls(nullptr);
        } else {
            Value invoked(args...);
            InvokeCalls(&invoked);
        }
        for (const auto& entry : listeners) {
            if (entry->connected)
                RunEventListener([&] { entry->listener(args...); }, "Event listener");
        }
    }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
        bool connected;
    };
    std::vector<std::shared_ptr<Entry>> m_listeners;
    uint64_t m_nextId = 0;
};

// No value: buttons, triggers, interactables.
using EventList = BasicEventList<>;
// Passes a value: sliders (float), dropdowns (int), input fields (string), toggles (bool).
template <typename T>
requires std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
    std::is_same_v<T, std::string>
using EventList1 = BasicEventList<T>;

}  // namespace engine
