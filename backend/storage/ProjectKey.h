#pragma once

#include <cstdint>
#include <string>

namespace backend {

// What a request needs before it touches a project's data: the secret it must present, and the
// revision, which every change to the project's rows raises (so an answer made at one revision
// stays right until the revision moves, in this process or any other sharing the database).
struct ProjectKey {
    std::string signature;
    int64_t revision = 0;
};

}  // namespace backend
