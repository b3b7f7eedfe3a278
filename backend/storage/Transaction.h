#pragma once

#include "backend/storage/SqlConnection.h"

namespace backend {

// A transaction on one connection that rolls back unless committed, so an exception part-way
// through leaves the database as it was.
class Transaction {
public:
    enum class Kind { Shared, Exclusive };

    explicit Transaction(SqlConnection& connection, Kind kind = Kind::Shared)
        : m_connection(connection) {
        if (kind == Kind::Exclusive)
            connection.BeginExclusive();
        else
            connection.Run("BEGIN");
    }
    ~Transaction() {
        if (m_open) RollBack();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        m_connection.Run("COMMIT");
        m_open = false;
    }

private:
    // The connection may be gone as well; the error that got us here is the one to report.
    void RollBack() noexcept {
        try {
            m_connection.Run("ROLLBACK");
        } catch (const StorageError&) {
        }
    }

    SqlConnection& m_connection;
    bool m_open = true;
};

}  // namespace backend
