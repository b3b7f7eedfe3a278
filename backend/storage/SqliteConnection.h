#pragma once

#include <memory>
#include <string>

#include "backend/storage/SqlConnection.h"

namespace backend {

// A connection to an SQLite file in WAL mode (readers never wait for the writer; commits are
// synced at checkpoints, not one by one), with foreign keys on and a busy timeout, so
// connections of one or several processes share the file.
class SqliteConnection : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& file);
    ~SqliteConnection() override;
    SqlDialect dialect() const override { return SqlDialect::SQLite; }
    SqlResult Run(const std::string& sql, const std::vector<std::string>& params) override;
    void BeginExclusive() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace backend
