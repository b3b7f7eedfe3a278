#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Identifies one handler of a Signal for Remove().
struct Connection {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A class-level notification list. Raising works on a snapshot: handlers added while it is
// raised run from the next raise on, handlers removed while it is raised are not called any more.
// Raising an empty signal does nothing.
template <typename... Args>
class Signal {
public:
    using Handler = std::function<void(Args...)>;

    Connection Add(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++m_nextId, std::move(handler), true});
        m_entries.push_back(entry);
        return Connection{entry->id};
    }
    void Remove(Connection connection) {
        auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                  [&](const auto& entry) { return entry->id == connection.id; });
        if (found == m_entries.end()) return;
        (*found)->connected = false;
        m_entries.erase(found);
    }
    void Clear() {
        for (auto& entry : m_entries) entry->connected = false;
        m_entries.clear();
    }
    size_t Count() const { return m_entries.size(); }
    // Lives as long as the signal; lets a ScopedConnection outlive it safely.
    std::weak_ptr<void> lifetime() const { return m_lifetime; }
    bool Empty() const { return m_entries.empty(); }

    void Raise(Args... args) const {
        auto snapshot = m_entries;
        for (const auto& entry : snapshot) {
            if (entry->connected) entry->handler(args...);
        }
    }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool connected;
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    uint64_t m_nextId = 0;
    std::shared_ptr<void> m_lifetime = std::make_shared<int>(0);
};

// Disconnects on destruction; keep it as a member of whoever listens.
class ScopedConnection {
public:
    ScopedConnection() = default;
    template <typename... Args>
    ScopedConnection(Signal<Args...>& signal, Connection connection)
        : m_disconnect([&signal, connection, alive = signal.lifetime()] {
              if (!alive.expired()) signal.Remove(connection);
          }) {}
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_disconnect(std::move(other.m_disconnect)) {
        other.m_disconnect = nullptr;
    }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            m_disconnect = std::move(other.m_disconnect);
            other.m_disconnect = nullptr;
        }
        return *this;
    }
    ~ScopedConnection() { Disconnect(); }
    void Disconnect() {
        if (m_disconnect) std::exchange(m_disconnect, nullptr)();
    }

private:
    std::function<void()> m_disconnect;
};

// Connects `handler` to `signal` for the lifetime of the returned object.
template <typename... Args, typename Handler>
ScopedConnection Connect(Signal<Args...>& signal, Handler&& handler) {
    return ScopedConnection(signal, signal.Add(std::forward<Handler>(handler)));
}

}  // namespace engine
