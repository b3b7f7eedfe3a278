#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The last segment of an absolute address's path ("scheme://host/a/b.mp4?q" → "b.mp4"), split
// before percent-escapes are decoded, so an escaped "%2F" stays inside the segment. Nothing when
// `address` is not an absolute address. Parsed by libcurl.
std::optional<std::string> AddressFileName(std::string_view address);

}  // namespace engine
