#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "backend/http/ServerOptions.h"

namespace backend {

// backend [--host H] [--port N] [--database FILE|URL] [--seed FILE] [--files DIR]
//         [--threads N] [--public-url URL] [serve | ADMIN COMMAND …]
// The options above may stand anywhere; every other word belongs to the command.
struct CommandLine {
    ServerOptions server;
    std::string database = "backend.sqlite";
    std::optional<std::filesystem::path> seed;
    std::vector<std::string> command;
    bool help = false;

    static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                            std::string& error);
    static const char* Usage();
};

}  // namespace backend
