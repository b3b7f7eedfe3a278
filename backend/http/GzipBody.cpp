/*
 * Unpacks a gzip body with zlib in 16 KiB pieces, checking the output limit after each piece. The
 * result is returned only when the stream ends exactly where the body does.
 */
#include "backend/http/GzipBody.h"

#include <zlib.h>

#include <array>

namespace backend {

std::optional<std::string> GunzipBody(std::string_view body, size_t maxBytes, std::string& error) {
    z_stream stream{};
    // 15 window bits + 16: a gzip stream only, not a bare zlib one.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) {
        error = "cannot decode";
        return std::nullopt;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    std::string out;
    std::array<char, 16 * 1024> chunk;
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk.data(), chunk.size() - stream.avail_out);
        // Tested inside the loop, so `out` never grows more than one chunk, 16384 bytes, beyond
        // the limit before the body is refused.
        if (out.size() > maxBytes) {
            inflateEnd(&stream);
            error = "decoded body exceeds " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        // No progress with input left means the stream is cut short.
        if (result == Z_BUF_ERROR || (result == Z_OK && stream.avail_in == 0 && stream.avail_out))
            break;
    }
    // Bytes after the stream's end, even a second gzip member, make the body count as incomplete.
    bool complete = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) {
        error = "the body is not a complete gzip stream";
        return std::nullopt;
    }
    return out;
}

}  // namespace backend
