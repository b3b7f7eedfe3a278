#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace backend {

// A failed statement or an unreachable database; the message comes from the driver.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SqlDialect { SQLite, PostgreSQL };

// A result row as text, one entry per column; nullopt is SQL NULL.
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
    std::vector<SqlRow> rows;
    int64_t changedRows = 0;
};

// One connection to a database. Every statement is prepared once per connection and run with
// its parameters bound ($1, $2, … in the text), so input never becomes part of SQL text.
// Not thread-safe: Storage leases a connection to one thread at a time. Throws StorageError.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual SqlDialect dialect() const = 0;
    virtual SqlResult Run(const std::string& sql, const std::vector<std::string>& params = {}) = 0;
    // Opens a transaction that no other connection's BeginExclusive runs alongside (used by the
    // migrations, which several processes may start at once).
    virtual void BeginExclusive() = 0;
};

}  // namespace backend
