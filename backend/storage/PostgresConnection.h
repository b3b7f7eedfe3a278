#pragma once

#include <memory>
#include <string>

#include "backend/storage/SqlConnection.h"

namespace backend {

// A connection to a PostgreSQL server through libpq, from a "postgresql://…" address.
// Statements are prepared on the server once per connection and run with text parameters.
class PostgresConnection : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url);
    ~PostgresConnection() override;
    SqlDialect dialect() const override { return SqlDialect::PostgreSQL; }
    SqlResult Run(const std::string& sql, const std::vector<std::string>& params) override;
    void BeginExclusive() override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace backend
