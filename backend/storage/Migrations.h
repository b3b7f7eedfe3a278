#pragma once

#include "backend/storage/SqlConnection.h"

namespace backend {

// The schema as numbered steps. Each applied step is a row of schema_migrations, so a database
// at any earlier version (or empty) is brought up to date and a current one is left alone.
class Migrations {
public:
    // Applies the missing steps, each in its own transaction; returns the version reached.
    static int Apply(SqlConnection& connection);
    // 0 for a database without the migrations table.
    static int CurrentVersion(SqlConnection& connection);
    static int LatestVersion();
};

}  // namespace backend
