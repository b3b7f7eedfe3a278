/*
 * Runs SQL text against one SQLite file and returns the results as text. Run finds the prepared
 * statement for that text or prepares it, binds the parameters, copies the rows out while stepping
 * to the end, and resets the statement on every way out so the same text can run again. Errors are
 * thrown as StorageError with SQLite's message.
 */
#include "backend/storage/SqliteConnection.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <charconv>
#include <string_view>
#include <unordered_map>

namespace backend {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// The parameter's position in `params` from its name "$N"; -1 for any other form.
int ParameterIndex(const char* name) {
    // SQLite gives a null name for a plain "?". "$3" gives 2, "$3x" and "$" fail the parse check
    // below, and "$0" becomes -1 through the subtraction.
    if (!name || name[0] != '$') return -1;
    std::string_view digits(name + 1);
    int number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return -1;
    return number - 1;
}

}  // namespace

struct SqliteConnection::Impl {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;

    [[noreturn]] void Fail(std::string_view what) const {
        throw StorageError(fmt::format("SQLite: {}: {}", what, sqlite3_errmsg(db)));
    }

    sqlite3_stmt* Prepare(const std::string& sql) {
        auto found = statements.find(sql);
        if (found != statements.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db, sql.c_str(), int(sql.size()), SQLITE_PREPARE_PERSISTENT,
                               &statement, nullptr) != SQLITE_OK)
            Fail(sql);
        statements.emplace(sql, statement);
        return statement;
    }

    // SQLite numbers "$N" parameters by first appearance, not by their digits: in "b = $2 AND a =
    // $1" its parameter 1 is named $2 and must get params[1].
    void Bind(sqlite3_stmt* statement, const std::string& sql,
              const std::vector<std::string>& params) const {
        for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
            int index = ParameterIndex(sqlite3_bind_parameter_name(statement, i));
            if (index < 0 || index >= int(params.size()))
                throw StorageError(fmt::format("SQLite: {}: parameter {} has no value", sql, i));
            const std::string& value = params[size_t(index)];
            if (sqlite3_bind_text(statement, i, value.data(), int(value.size()),
                                  SQLITE_TRANSIENT) != SQLITE_OK)
                Fail(sql);
        }
    }

    static SqlRow ReadRow(sqlite3_stmt* statement) {
        SqlRow row;
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            // The text call comes first because it may convert the value, and sqlite3_column_bytes
            // then counts the converted form.
            const unsigned char* text = sqlite3_column_text(statement, column);
            if (text)
                row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                             size_t(sqlite3_column_bytes(statement, column))));
            else
                row.emplace_back(std::nullopt);
        }
        return row;
    }
};

SqliteConnection::SqliteConnection(const std::string& file) : m_impl(std::make_unique<Impl>()) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &m_impl->db, flags, nullptr) != SQLITE_OK) {
        std::string reason = m_impl->db ? sqlite3_errmsg(m_impl->db) : "out of memory";
        sqlite3_close(m_impl->db);
        throw StorageError(fmt::format("SQLite: cannot open {}: {}", file, reason));
    }
    sqlite3_busy_timeout(m_impl->db, kBusyTimeoutMs);
    Run("PRAGMA journal_mode = WAL", {});
    // In WAL mode this still never corrupts the file; a power cut may lose the last commits.
    Run("PRAGMA synchronous = NORMAL", {});
    Run("PRAGMA foreign_keys = ON", {});
}

SqliteConnection::~SqliteConnection() {
    // sqlite3_close refuses while prepared statements remain, so they are finalized first.
    for (auto& [sql, statement] : m_impl->statements) sqlite3_finalize(statement);
    sqlite3_close(m_impl->db);
}

SqlResult SqliteConnection::Run(const std::string& sql, const std::vector<std::string>& params) {
    sqlite3_stmt* statement = m_impl->Prepare(sql);
    // Set up before Bind so that a throw from there or from a failed step also resets the
    // statement; left mid-way, it would keep its read transaction open.
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset() {
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
        }
    } reset{statement};
    m_impl->Bind(statement, sql, params);
    SqlResult result;
    for (;;) {
        int step = sqlite3_step(statement);
        if (step == SQLITE_DONE) break;
        if (step != SQLITE_ROW) m_impl->Fail(sql);
        result.rows.push_back(Impl::ReadRow(statement));
    }
    // A SELECT leaves this count as the last write set it, so it has meaning only after an INSERT,
    // UPDATE or DELETE.
    result.changedRows = sqlite3_changes64(m_impl->db);
    return result;
}

void SqliteConnection::BeginExclusive() {
    // Takes the write lock now rather than at the first write; a second caller waits up to the
    // busy timeout, then fails.
    Run("BEGIN IMMEDIATE", {});
}

}  // namespace backend
