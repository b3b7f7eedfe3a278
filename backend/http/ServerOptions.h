#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace backend {

struct ServerOptions {
    std::string host = "127.0.0.1";
    // 0 picks a free port (tests, the benchmark).
    int port = 8080;
    // Worker threads; each keep-alive connection holds one while it is open.
    int threads = 8;
    std::filesystem::path files = "content/backend/files";
    // Base of the campaign video addresses in answers; empty: http://host:port.
    std::string publicUrl;
    // [bytes] Larger request bodies get 413; all header lines together larger than
    // maxHeaderBytes (or more than maxHeaderCount of them) get 431.
    size_t maxBodyBytes = 16 * 1024;
    size_t maxHeaderBytes = 16 * 1024;
    size_t maxHeaderCount = 64;
    std::FILE* log = stderr;
};

}  // namespace backend
