/*
 * Keeps typed preferences in an in-memory map and writes each change through to an SQLite table.
 * The constructor opens the database, prepares the write statements and loads the rows; from then
 * on reads look only at the map. A set or delete changes the map first and then runs a prepared
 * statement if the database is open. A failure while opening closes the database, and the null
 * handle it leaves turns later writes into memory-only ones. A later failed write is logged and
 * the database stays open.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <map>
#include <variant>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Stored in the `kind` column so a read can tell an int from a float or a string.
enum class StoredKind { Int = 0, Float = 1, String = 2 };

using StoredValue = std::variant<int, float, std::string>;

// Relies on StoredValue listing its alternatives in the order of StoredKind: a float has index 1,
// which is StoredKind::Float. The numbers are also in existing databases, so reordering either one
// would misread saved rows.
StoredKind KindOf(const StoredValue& value) {
    return static_cast<StoredKind>(value.index());
}

// The value column has no declared type, so SQLite keeps each value as it was bound. With the
// write-ahead log, synchronous=FULL syncs the log at each commit, which is what makes a finished
// set durable.
constexpr const char* kSchema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);";

// Owns one prepared statement; finalized with the store.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    // Can be called repeatedly: finalizing a null handle does nothing.
    void Reset() {
        sqlite3_finalize(handle);
        handle = nullptr;
    }
};

}  // namespace

// Values live in a map mirrored to the database, so reads cost no query and a store that failed
// to open still works for the session.
struct PlayerPrefs::Impl {
    std::string path;
    // Null while the store works from memory alone; the write paths check it before touching
    // SQLite.
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement removeAll;
    std::map<std::string, StoredValue> values;

    ~Impl() { Close(); }

    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones. Runs both on failure and on destruction, so everything is left null for a
    // second call.
    void Close() {
        upsert.Reset();
        remove.Reset();
        removeAll.Reset();
        sqlite3_close(db);
        db = nullptr;
    }

    void Open();
    void LoadAll();
    bool Prepare(Statement& statement, const char* sql);
    void Fail(const char* action);
    void Store(const std::string& key, const StoredValue& value);
    void Execute(Statement& statement, const std::string* key, const char* action);

    // Returns the fallback both for an unknown key and for a key holding another type; no
    // conversion is tried.
    template <typename T>
    T Get(const std::string& key, T fallback) const {
        auto found = values.find(key);
        if (found == values.end()) return fallback;
        const T* typed = std::get_if<T>(&found->second);
        return typed ? *typed : fallback;
    }
};

void PlayerPrefs::Impl::Open() {
    // A planted link must not make the store write the file it points at.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    // SQLite normally hands back a connection even when opening fails, so Fail can read its
    // message and must still close it.
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("open");
        return;
    }
    // Stops at the first statement that fails, so the error message Fail logs belongs to that one.
    bool prepared =
        Prepare(upsert, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)") &&
        Prepare(remove, "DELETE FROM prefs WHERE key = ?1") &&
        Prepare(removeAll, "DELETE FROM prefs");
    if (!prepared) {
        Fail("prepare");
        return;
    }
    LoadAll();
}

bool PlayerPrefs::Impl::Prepare(Statement& statement, const char* sql) {
    return sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr) == SQLITE_OK;
}

// Logs the one error of a store that cannot be used and falls back to memory.
void PlayerPrefs::Impl::Fail(const char* action) {
    Log::Error("PlayerPrefs: cannot {} '{}': {}; preferences are kept in memory this session",
               action, path, db ? sqlite3_errmsg(db) : "out of memory");
    Close();
}

void PlayerPrefs::Impl::LoadAll() {
    Statement select;
    if (!Prepare(select, "SELECT key, kind, value FROM prefs")) return Fail("read");
    while (sqlite3_step(select.handle) == SQLITE_ROW) {
        auto text = [&](int column) {
            const auto* bytes =
                static_cast<const char*>(sqlite3_column_blob(select.handle, column));
            // The length comes from SQLite, so text with embedded zero bytes survives. An empty
            // value may come back as a null pointer, which std::string must not be given.
            return std::string(bytes ? bytes : "", sqlite3_column_bytes(select.handle, column));
        };
        std::string key = text(0);
        switch (static_cast<StoredKind>(sqlite3_column_int(select.handle, 1))) {
            case StoredKind::Int:
                values[key] = sqlite3_column_int(select.handle, 2);
                break;
            case StoredKind::Float:
                // SQLite stores floating-point numbers as doubles; a finite float widened on save
                // narrows back to the same value.
                values[key] = static_cast<float>(sqlite3_column_double(select.handle, 2));
                break;
            case StoredKind::String:
                values[key] = text(2);
                break;
            default:
                Log::Warning("PlayerPrefs: '{}' has a value of unknown kind; ignored", key);
        }
    }
}

void PlayerPrefs::Impl::Store(const std::string& key, const StoredValue& value) {
    // The map is updated even without a database, so the new value can be read for the rest of the
    // session.
    values[key] = value;
    if (!db) return;
    sqlite3_stmt* statement = upsert.handle;
    // Parameters can only be bound while a statement is reset.
    sqlite3_reset(statement);
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the binding does not depend on the
    // caller's string staying alive.
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(statement, 2, static_cast<int>(KindOf(value)));
    std::visit(
        [&](const auto& typed) {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, int>) {
                sqlite3_bind_int(statement, 3, typed);
            } else if constexpr (std::is_same_v<T, float>) {
                sqlite3_bind_double(statement, 3, typed);
            } else {
                sqlite3_bind_text(statement, 3, typed.data(), static_cast<int>(typed.size()),
                                  SQLITE_TRANSIENT);
            }
        },
        value);
    Execute(upsert, &key, "save");
}

// Runs a bound statement in autocommit mode, so the change is on disk when this returns.
void PlayerPrefs::Impl::Execute(Statement& statement, const std::string* key, const char* action) {
    if (!db) return;
    int result = sqlite3_step(statement.handle);
    // None of the write statements return rows, so success is SQLITE_DONE at the first step.
    if (result != SQLITE_DONE) {
        Log::Error("PlayerPrefs: cannot {} '{}' in '{}': {}", action, key ? *key : "all keys", path,
                   sqlite3_errmsg(db));
    }
    // Leaves the statement ready for the next bind; DeleteKey counts on this, as it binds without
    // a reset of its own.
    sqlite3_reset(statement.handle);
    sqlite3_clear_bindings(statement.handle);
}

PlayerPrefs::PlayerPrefs(std::string databasePath) : m_impl(std::make_unique<Impl>()) {
    m_impl->path = std::move(databasePath);
    m_impl->Open();
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
PlayerPrefs::~PlayerPrefs() = default;

bool PlayerPrefs::HasKey(const std::string& key) const {
    return m_impl->values.count(key) > 0;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) const {
    return m_impl->Get<int>(key, defaultValue);
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) const {
    return m_impl->Get<float>(key, defaultValue);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) const {
    return m_impl->Get<std::string>(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    m_impl->Store(key, value);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    m_impl->Store(key, value);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    m_impl->Store(key, value);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    m_impl->values.erase(key);
    // Checked before binding, since without a database there is no prepared statement to bind to.
    if (!m_impl->db) return;
    sqlite3_bind_text(m_impl->remove.handle, 1, key.data(), static_cast<int>(key.size()),
                      SQLITE_TRANSIENT);
    m_impl->Execute(m_impl->remove, &key, "delete");
}

void PlayerPrefs::DeleteAll() {
    m_impl->values.clear();
    // A null key means all keys in the error text; Execute itself returns early when there is no
    // database.
    m_impl->Execute(m_impl->removeAll, nullptr, "delete");
}

// A passive checkpoint copies what it can without waiting for other connections.
void PlayerPrefs::Save() {
    // Sets are already durable; folding the write-ahead log into the file keeps it one file.
    if (m_impl->db)
        sqlite3_wal_checkpoint_v2(m_impl->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
