/*
 * Maps a requested name to a file below the root folder and works out which bytes a range asks
 * for. Resolve tests the name as text, before and after percent-decoding, and only then as a real
 * path with links followed, so refused text never reaches the disk. The File it fills counts only
 * when the outcome is Found.
 */
#include "backend/http/StaticFiles.h"

#include <fmt/format.h>
#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>
#include <utility>

namespace backend {

namespace {

// Lowercased first so that %2F and %2f are caught alike. This has to run before decoding, after
// which an encoded slash looks like a real one.
bool HasEncodedSeparator(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return lower.find("%2f") != std::string::npos || lower.find("%5c") != std::string::npos ||
           lower.find('\\') != std::string::npos;
}

// Every segment a plain name: no "", ".", ".." and no NUL.
bool IsPlainRelative(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // `<=` gives a trailing slash its empty last segment: for "a/" the second round starts at 2,
    // the size, and refuses the name.
    while (start <= name.size()) {
        size_t end = std::min(name.find('/', start), name.size());
        std::string_view segment(name.data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    // Compares path components, not characters, so /files-old does not count as inside /files.
    auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

std::string ContentType(const std::filesystem::path& path) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kTypes = {{
        {".mp4", "video/mp4"},
        {".webm", "video/webm"},
        {".mov", "video/quicktime"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".json", "application/json"},
        {".txt", "text/plain; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
    }};
    std::string extension = path.extension().string();
    for (const auto& [known, type] : kTypes) {
        if (extension == known) return std::string(type);
    }
    return "application/octet-stream";
}

}  // namespace

StaticFiles::StaticFiles(std::filesystem::path root) : m_root(std::move(root)) {}

StaticFiles::Outcome StaticFiles::Resolve(std::string_view encodedName, File& file) const {
    if (HasEncodedSeparator(encodedName)) return Outcome::Refused;
    std::string name = httplib::detail::decode_url(std::string(encodedName), false);
    if (!IsPlainRelative(name)) return Outcome::Refused;

    std::error_code error;
    std::filesystem::path root = std::filesystem::canonical(m_root, error);
    if (error) return Outcome::Missing;
    // weakly_canonical also accepts a path that does not exist, so an absent file gets as far as
    // the is_regular_file test and is reported Missing.
    std::filesystem::path path = std::filesystem::weakly_canonical(root / name, error);
    if (error) return Outcome::Missing;
    if (!IsInside(path, root)) return Outcome::Refused;
    if (!std::filesystem::is_regular_file(path, error)) return Outcome::Missing;

    file.path = path;
    file.size = std::filesystem::file_size(path, error);
    auto modified = std::filesystem::last_write_time(path, error);
    if (error) return Outcome::Missing;
    auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    file.etag = fmt::format("\"{:x}-{:x}\"", file.size, uint64_t(nanoseconds.count()));
    file.contentType = ContentType(path);
    return Outcome::Found;
}

std::optional<StaticFiles::Slice> StaticFiles::RangeSlice(int64_t first, int64_t last,
                                                          uint64_t size) {
    if (first < 0) {
        // Without a first byte, `last` is a count from the end: 500 of 10000 bytes gives offset
        // 9500 and length 500, and a count above the size gives the whole file.
        if (last <= 0 || size == 0) return std::nullopt;
        uint64_t length = std::min(uint64_t(last), size);
        return Slice{size - length, length};
    }
    // An empty file is turned away here, since `first` is at least 0, so size - 1 below cannot
    // wrap.
    if (uint64_t(first) >= size || (last >= 0 && last < first)) return std::nullopt;
    // Both ends are inclusive, hence the + 1: 0 to 499 is 500 bytes.
    uint64_t end = last < 0 ? size - 1 : std::min(uint64_t(last), size - 1);
    return Slice{uint64_t(first), end - uint64_t(first) + 1};
}

}  // namespace backend
