#pragma once

#include <filesystem>
#include <string>

namespace backend::test {

// Databases for the storage and server tests: a fresh SQLite file, or a fresh database on a
// private PostgreSQL server that the first call starts from Debian's postgresql package in a
// temporary folder (as the postgres user when the tests run as root) and that stops when the
// test process ends. Set QUILLON_SKIP_POSTGRES=1 to skip the PostgreSQL cases explicitly;
// otherwise a server that cannot start fails them with the reason.
class TestDatabases {
public:
    // A new, empty SQLite file path under the test's data folder.
    static std::string NewSqliteFile();
    static bool SkipPostgres();
    // The address of a new, empty database; empty with `reason` set when no server runs.
    static std::string NewPostgresDatabase(std::string& reason);
};

}  // namespace backend::test
