/*
 * Gives each kit test its own content and data folders on disk and starts runtimes on them. The
 * KitFolder must outlive any runtime it started, because its destructor deletes the whole tree.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/RegisterTypes.h"
#include "engine/runtime/Runtime.h"
#include "kit/RegisterTypes.h"

namespace tessel::test {

// A fresh folder holding content/ and data/ for one test, removed afterwards.
class KitFolder {
public:
    KitFolder() {
        static std::atomic<int> counter = 0;
        // The process id separates test processes running side by side, the counter separates
        // folders within one process. Clearing the path first drops what an earlier process with
        // the same id may have left.
        root = std::filesystem::temp_directory_path() /
               ("h3-kit-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "content/resources");
        std::filesystem::create_directories(root / "data");
    }
    ~KitFolder() { std::filesystem::remove_all(root); }

    std::filesystem::path content() const { return root / "content"; }
    std::filesystem::path data() const { return root / "data"; }
    void WriteResource(const std::string& path, const std::string& text) const {
        // The path is relative to content/resources, so "../scenes/A.json" lands in
        // content/scenes.
        std::filesystem::path file = content() / "resources" / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A runtime on this folder with the core's and the kit's types registered.
    std::unique_ptr<engine::Runtime> Start(std::string contentDir = {}) const {
        // Another content folder may be given, but data is still written to this one.
        auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
            .contentDir = contentDir.empty() ? content().string() : contentDir,
            .dataDir = data().string()});
        quillon::shared::RegisterTypes(runtime->types());
        RegisterTypes(runtime->types());
        return runtime;
    }

    std::filesystem::path root;
};

}  // namespace tessel::test
