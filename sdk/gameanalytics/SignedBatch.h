#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk::gameanalytics {

// A request body as the collector takes it: gzip-compressed, and signed with the game's secret
// key (the Authorization header is the base64 HMAC-SHA256 of the compressed bytes).
struct SignedBatch {
    std::string body;           // gzip stream
    std::string authorization;  // base64 text

    // Nullopt when zlib cannot compress (out of memory).
    static std::optional<SignedBatch> Make(std::string_view json, std::string_view secretKey);
};

// A gzip stream (RFC 1952) of `data`.
std::optional<std::string> Gzip(std::string_view data);
// The base64 HMAC-SHA256 of `data` with `key`.
std::string HmacAuthorization(std::string_view data, std::string_view key);

}  // namespace sdk::gameanalytics
