#pragma once

#include "backend/seed/SeedProject.h"

namespace engine {
class TypeRegistry;
}

namespace backend::test {

// Project `id` on Google (all switches on, three placements) and Amazon (ads off, one
// placement), with ad configs for both and two campaigns; signature "sig-<id>".
SeedProject SampleProject(int32_t id);

// A registry with the backend's types, shared by the tests of one process.
engine::TypeRegistry& Types();

}  // namespace backend::test
