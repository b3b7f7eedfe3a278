/*
 * Runs SQL on one PostgreSQL connection through libpq. Run prepares a statement the first time it
 * sees its text, executes it with text parameters and copies the rows out, so they outlive the
 * libpq result. A failed connect, prepare or execute throws StorageError. Calls share the
 * connection and the map of statement names without a lock, so callers must not run two at once.
 */
#include "backend/storage/PostgresConnection.h"

#include <fmt/format.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <string_view>
#include <unordered_map>

namespace backend {

namespace {

// Any fixed number: the lock only has to be the same in every backend process.
constexpr std::string_view kMigrationLock = "SELECT pg_advisory_xact_lock(15150)";

struct ResultDeleter {
    void operator()(PGresult* result) const { PQclear(result); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// libpq ends its messages with a newline, which is trimmed so the text fits into a longer message.
std::string ErrorText(const PGconn* connection) {
    std::string text = PQerrorMessage(connection);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

struct PostgresConnection::Impl {
    PGconn* connection = nullptr;
    std::unordered_map<std::string, std::string> statementNames;

    // Call it before any other libpq call on the connection, as the message is that of the latest
    // operation.
    [[noreturn]] void Fail(std::string_view what) const {
        throw StorageError(fmt::format("PostgreSQL: {}: {}", what, ErrorText(connection)));
    }

    const std::string& Prepare(const std::string& sql) {
        auto found = statementNames.find(sql);
        if (found != statementNames.end()) return found->second;
        // The map's size numbers the names: s0, s1, s2. Nothing is removed, and a name is stored
        // only after a successful prepare, so no two statements share one.
        std::string name = fmt::format("s{}", statementNames.size());
        Result prepared(PQprepare(connection, name.c_str(), sql.c_str(), 0, nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) Fail(sql);
        return statementNames.emplace(sql, std::move(name)).first->second;
    }
};

PostgresConnection::PostgresConnection(const std::string& url) : m_impl(std::make_unique<Impl>()) {
    m_impl->connection = PQconnectdb(url.c_str());
    if (PQstatus(m_impl->connection) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the message along with the connection.
        std::string reason = ErrorText(m_impl->connection);
        PQfinish(m_impl->connection);
        // The address may hold a password: only the driver's reason is reported.
        throw StorageError("PostgreSQL: cannot connect: " + reason);
    }
    Run("SET client_min_messages = warning", {});
}

PostgresConnection::~PostgresConnection() {
    PQfinish(m_impl->connection);
}

SqlResult PostgresConnection::Run(const std::string& sql, const std::vector<std::string>& params) {
    const std::string& name = m_impl->Prepare(sql);
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& param : params) values.push_back(param.c_str());
    Result result(PQexecPrepared(m_impl->connection, name.c_str(), int(values.size()),
                                 values.data(), nullptr, nullptr, 0));
    ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) m_impl->Fail(sql);
    SqlResult rows;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        SqlRow& out = rows.rows.emplace_back();
        for (int column = 0; column < PQnfields(result.get()); ++column) {
            // PQgetvalue gives an empty string for NULL, so only this test keeps the two apart.
            if (PQgetisnull(result.get(), row, column))
                out.emplace_back(std::nullopt);
            else
                out.emplace_back(std::string(PQgetvalue(result.get(), row, column),
                                             size_t(PQgetlength(result.get(), row, column))));
        }
    }
    // The count arrives as text, empty for commands without one, such as BEGIN, which strtoll
    // reads as 0.
    rows.changedRows = std::strtoll(PQcmdTuples(result.get()), nullptr, 10);
    return rows;
}

// The lock belongs to the transaction, so BEGIN has to come first. It is held until the caller
// commits or rolls back, and another process calling this waits here meanwhile.
void PostgresConnection::BeginExclusive() {
    Run("BEGIN", {});
    Run(std::string(kMigrationLock), {});
}

}  // namespace backend
