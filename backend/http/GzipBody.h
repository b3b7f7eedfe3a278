#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// Decodes a gzip request body, stopping at `maxBytes` of output so a small body cannot
// unpack into a large one. Nullopt with `error` saying why (not gzip, damaged, too large).
std::optional<std::string> GunzipBody(std::string_view body, size_t maxBytes, std::string& error);

}  // namespace backend
