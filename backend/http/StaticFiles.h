#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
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

    struct Slice {
        uint64_t offset = 0;
        uint64_t length = 0;
    };
    // The bytes one range of "Range: bytes=first-last" asks of a file of `size` bytes, with -1
    // for a bound not given ("-500": the last 500, "9500-": from 9500 on) and `last` clamped to
    // the end; nullopt when no byte of the file is asked for.
    static std::optional<Slice> RangeSlice(int64_t first, int64_t last, uint64_t size);

private:
    std::filesystem::path m_root;
};

}  // namespace backend
