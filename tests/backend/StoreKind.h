#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDatabases.h"

namespace backend::test {

enum class StoreKind { SQLite, PostgreSQL };

inline std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::SQLite ? "SQLite" : "PostgreSQL";
}

// A new empty database of `kind`; skips or fails the current test when PostgreSQL is wanted
// but switched off or not running (use through ASSERT_NO_FATAL_FAILURE).
inline void NewDatabase(StoreKind kind, std::string& address) {
    if (kind == StoreKind::SQLite) {
        address = TestDatabases::NewSqliteFile();
        return;
    }
    if (TestDatabases::SkipPostgres()) GTEST_SKIP() << "QUILLON_SKIP_POSTGRES=1";
    std::string reason;
    address = TestDatabases::NewPostgresDatabase(reason);
    if (address.empty()) FAIL() << "PostgreSQL server did not start: " << reason;
}

}  // namespace backend::test
