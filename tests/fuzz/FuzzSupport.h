#pragma once

// Shared by the fuzz harnesses: one scratch folder per process, files written from fuzz input,
// and a runtime with every library's types registered in the order the game registers them.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "core/RegisterTypes.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "game/RegisterTypes.h"
#include "kit/RegisterTypes.h"
#include "mediation/RegisterTypes.h"

namespace fuzz {

namespace fs = std::filesystem;

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process under the temporary folder, made empty on first use and removed at
// exit. The console log is turned off with it: nearly every input is an error line.
inline const fs::path& Scratch() {
    static const fs::path folder = [] {
        fs::path path = fs::temp_directory_path() / ("quillon-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
        engine::Log::SetConsoleEnabled(false);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(
                fs::temp_directory_path() / ("quillon-fuzz-" + std::to_string(::getpid())),
                ignored);
        });
        return path;
    }();
    return folder;
}

inline void WriteFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Empties `folder`, creating it when needed.
inline void Clear(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

inline std::unique_ptr<engine::Runtime> StartRuntime(const fs::path& contentDir,
                                                     const fs::path& dataDir) {
    auto runtime = std::make_unique<engine::Runtime>(engine::RuntimeOptions{
        .headless = true, .contentDir = contentDir.string(), .dataDir = dataDir.string()});
    quillon::shared::RegisterTypes(runtime->types());
    tessel::RegisterTypes(runtime->types());
    switchyard::RegisterTypes(runtime->types());
    game::RegisterTypes(runtime->types());
    return runtime;
}

}  // namespace fuzz
