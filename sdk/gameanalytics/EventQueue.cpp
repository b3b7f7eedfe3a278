/*
 * Keeps the queue in two SQLite tables, one of events and one of key-value state. Each operation
 * prepares a statement, binds its parameters (numbered from 1) and steps it, while Impl owns the
 * connection and logs failures. Open has to succeed first: without a connection no statement is
 * prepared, so reads come back empty and writes are logged and lost. Ids ascend, which gives
 * Oldest its order and lets RemoveThrough delete a batch by its last id.
 */
#include "sdk/gameanalytics/EventQueue.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/log/Log.h"

namespace sdk::gameanalytics {
namespace {

// AUTOINCREMENT keeps SQLite from reusing an id even after the table was emptied, so an old
// `through` id cannot match a newer event.
constexpr const char* kQueueSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, json TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS state(key TEXT PRIMARY KEY, value TEXT NOT NULL);";

// One statement, finalised when it goes out of scope.
class QueueStatement {
public:
    QueueStatement(sqlite3* db, const char* sql) {
        // A null connection or a failed prepare leaves m_handle null, which ok() and Step()
        // report.
        if (db) sqlite3_prepare_v2(db, sql, -1, &m_handle, nullptr);
    }
    ~QueueStatement() { sqlite3_finalize(m_handle); }
    QueueStatement(const QueueStatement&) = delete;
    QueueStatement& operator=(const QueueStatement&) = delete;

    bool ok() const { return m_handle != nullptr; }
    void Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not live until Step.
        sqlite3_bind_text(m_handle, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void Bind(int index, int64_t number) { sqlite3_bind_int64(m_handle, index, number); }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_handle ? sqlite3_step(m_handle) : SQLITE_MISUSE; }
    int64_t Number(int column) { return sqlite3_column_int64(m_handle, column); }
    std::string Text(int column) {
        // The text is fetched before its byte count, since fetching may convert the value and
        // change the count. SQL NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_handle, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(m_handle, column)))
                    : std::string();
    }

private:
    sqlite3_stmt* m_handle = nullptr;
};

}  // namespace

struct EventQueue::Impl {
    sqlite3* db = nullptr;
    std::string path;

    // sqlite3_close refuses while statements are open; here each one is a local of a queue method
    // and is gone by then.
    ~Impl() { sqlite3_close(db); }

    void Fail(const char* action) {
        engine::Log::Error("GameAnalytics: event queue {}: cannot {}: {}", path, action,
                           db ? sqlite3_errmsg(db) : "not open");
    }
    bool Run(QueueStatement& statement, const char* action) {
        // For statements that return no rows: SQLITE_ROW would count as a failure.
        if (statement.ok() && statement.Step() == SQLITE_DONE) return true;
        Fail(action);
        return false;
    }
};

EventQueue::EventQueue() : m_impl(std::make_unique<Impl>()) {}
EventQueue::~EventQueue() = default;

bool EventQueue::Open(const std::string& path) {
    Impl& impl = *m_impl;
    impl.path = path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), &impl.db, flags, nullptr) != SQLITE_OK ||
        sqlite3_exec(impl.db, kQueueSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Logged before the close, because the message is read from the connection. SQLite can
        // hand out a handle even when opening fails, so it is closed here too.
        impl.Fail("open");
        sqlite3_close(impl.db);
        impl.db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(impl.db, 2000);
    return true;
}

bool EventQueue::isOpen() const {
    return m_impl->db != nullptr;
}

int64_t EventQueue::Push(const std::string& json, int64_t capacity) {
    QueueStatement insert(m_impl->db, "INSERT INTO events(json) VALUES (?1)");
    insert.Bind(1, json);
    if (!m_impl->Run(insert, "store an event")) return 0;
    // Counted after the insert: with capacity 100 and 101 rows the excess is 1, and the lowest id
    // goes. A capacity below 1 counts as 1, so the new event itself survives.
    int64_t excess = Size() - std::max<int64_t>(capacity, 1);
    if (excess <= 0) return 0;
    QueueStatement drop(m_impl->db,
                        "DELETE FROM events WHERE id IN (SELECT id FROM events ORDER BY id "
                        "LIMIT ?1)");
    drop.Bind(1, excess);
    return m_impl->Run(drop, "drop old events") ? excess : 0;
}

std::vector<EventQueue::Entry> EventQueue::Oldest(size_t count) {
    std::vector<Entry> entries;
    QueueStatement select(m_impl->db, "SELECT id, json FROM events ORDER BY id LIMIT ?1");
    select.Bind(1, static_cast<int64_t>(count));
    while (select.Step() == SQLITE_ROW) entries.push_back({select.Number(0), select.Text(1)});
    return entries;
}

void EventQueue::RemoveThrough(int64_t through) {
    // Events pushed while the batch was in flight have higher ids and stay.
    QueueStatement remove(m_impl->db, "DELETE FROM events WHERE id <= ?1");
    remove.Bind(1, through);
    m_impl->Run(remove, "remove sent events");
}

int64_t EventQueue::Size() {
    QueueStatement count(m_impl->db, "SELECT COUNT(*) FROM events");
    return count.Step() == SQLITE_ROW ? count.Number(0) : 0;
}

std::optional<std::string> EventQueue::Value(const std::string& key) {
    QueueStatement select(m_impl->db, "SELECT value FROM state WHERE key = ?1");
    select.Bind(1, key);
    // A missing key and a failed read look the same to the caller.
    if (select.Step() != SQLITE_ROW) return std::nullopt;
    return select.Text(0);
}

void EventQueue::SetValue(const std::string& key, const std::string& value) {
    QueueStatement upsert(m_impl->db,
                          "INSERT INTO state(key, value) VALUES (?1, ?2) "
                          "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    upsert.Bind(1, key);
    upsert.Bind(2, value);
    m_impl->Run(upsert, "store its state");
}

}  // namespace sdk::gameanalytics
