#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace backend {

// The files the backend serves (campaign videos): names below one folder, never outside it.
class StaticFiles {
public:
    explicit StaticFiles(std::filesystem::path root);

    struct File {
        std::filesystem::path path;
        uint64_t size = 0;
        // Strong validator from size and modification time, quoted as the header carries it.
        std::string etag;
        std::string contentType;
    };
    enum class Outcome { Found, Refused, Missing };

    // The file that `encodedName` (the request path after the mount, still percent-encoded, so
    // that an encoded separator is seen) names. Refused: "..", ".", empty or absolute segments,
    // encoded or back slashes, NUL, or a link leading out of the folder.
    Outcome Resolve(std::string_view encodedName, File& file) const;

private:
    std::filesystem::path m_root;
};

}  // namespace backend
