/*
 * Compresses a JSON text and signs the result for upload. Make runs Gzip first and then
 * HmacAuthorization on its output, so the signature covers the exact bytes sent.
 */
#include "sdk/gameanalytics/SignedBatch.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <array>
#include <utility>

namespace sdk::gameanalytics {

std::optional<SignedBatch> SignedBatch::Make(std::string_view json, std::string_view secretKey) {
    std::optional<std::string> body = Gzip(json);
    if (!body) return std::nullopt;
    SignedBatch batch{std::move(*body), {}};
    // Taken from batch.body because `body` has been moved from.
    batch.authorization = HmacAuthorization(batch.body, secretKey);
    return batch;
}

std::optional<std::string> Gzip(std::string_view data) {
    z_stream stream{};
    // 15 window bits + 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    // deflateBound gives the worst-case size for these settings, so one deflate call with Z_FINISH
    // can write the whole stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    // zlib's input pointer is not const by default, but deflate does not write through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Z_STREAM_END alone means that the trailer was written and the stream is complete.
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

std::string HmacAuthorization(std::string_view data, std::string_view key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    // Base64 gives 4 characters per started group of 3 bytes: the 32-byte digest needs 4 * (34 /
    // 3) = 44. EVP_EncodeBlock also writes a terminating zero, which falls on the string's own
    // terminator.
    std::string encoded(4 * ((length + 2) / 3), '\0');
    int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest.data(),
                                  static_cast<int>(length));
    encoded.resize(static_cast<size_t>(written));
    return encoded;
}

}  // namespace sdk::gameanalytics
