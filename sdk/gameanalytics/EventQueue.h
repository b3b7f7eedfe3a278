#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::gameanalytics {

// The analytics events the collector has not yet accepted, oldest first, in an SQLite file of
// the data folder, so a run that ends offline sends them on a later run. Bounded: past its
// capacity the oldest events are dropped. Also keeps the installation's few counters (user id,
// session number). Owned by the analytics client; main thread only. Failures are logged and
// leave the queue empty rather than throwing.
class EventQueue {
public:
    struct Entry {
        int64_t id = 0;
        std::string json;  // one event object of the collector's batch
    };

    EventQueue();
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // False (and logged) when the file cannot be opened or made.
    bool Open(const std::string& path);
    bool isOpen() const;

    // Adds an event at the end; returns the number of oldest events dropped to keep at most
    // `capacity` [events, >= 1].
    int64_t Push(const std::string& json, int64_t capacity);
    std::vector<Entry> Oldest(size_t count);
    // Removes every entry up to and including id `through` (a batch the collector took).
    void RemoveThrough(int64_t through);
    int64_t Size();

    std::optional<std::string> Value(const std::string& key);
    void SetValue(const std::string& key, const std::string& value);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace sdk::gameanalytics
