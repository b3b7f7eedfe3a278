/*
 * Gives a test its own empty content and data directories under the system's temporary directory
 * and starts runtimes on them. The destructor deletes the whole tree, so the folder should outlive
 * the runtimes started from it; fixtures declare it before their runtime, as members are destroyed
 * in reverse order.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/RegisterTypes.h"
#include "engine/runtime/Runtime.h"
#include "game/RegisterTypes.h"
#include "kit/RegisterTypes.h"
#include "mediation/RegisterTypes.h"

namespace game::test {

// A fresh content and data folder for one test, and a runtime on it with every library's types.
class GameFolder {
public:
    GameFolder() {
        static std::atomic<int> counter = 0;
        // The process id keeps parallel test processes apart and the counter keeps folders within
        // one process apart, for example game-tests-4242-0 and game-tests-4242-1.
        root = std::filesystem::temp_directory_path() /
               ("game-tests-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content/resources");
        std::filesystem::create_directories(root / "data");
    }
    ~GameFolder() { std::filesystem::remove_all(root); }

    std::unique_ptr<engine::Runtime> Start() const {
        auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
            .contentDir = (root / "content").string(), .dataDir = (root / "data").string()});
        quillon::shared::RegisterTypes(runtime->types());
        tessel::RegisterTypes(runtime->types());
        switchyard::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        return runtime;
    }

    std::filesystem::path root;
};

}  // namespace game::test
