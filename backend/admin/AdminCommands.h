#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace backend {

class Storage;

// The admin command line: what a studio changes on a shipped game without writing SQL.
// `project list`, `project set-config ID …`, `project set-placement ID NAME on|off`,
// `reviews list [--project ID]`, `events list [--game KEY]` (CommandLine::Usage has the
// options).
class AdminCommands {
public:
    // Runs `words` on `storage`; the exit status: 0 done, 1 nothing matched, 2 bad usage.
    static int Run(const std::vector<std::string>& words, Storage& storage, std::ostream& out,
                   std::ostream& err);
};

}  // namespace backend
