/*
 * Compares two secrets by hashing both with SHA-256; the digests are 32 bytes whatever the inputs'
 * lengths, which gives CRYPTO_memcmp two buffers of equal size.
 */
#include "backend/http/SecretsMatch.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>

namespace backend {

bool SecretsMatch(const std::string& given, const std::string& expected) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> a{}, b{};
    unsigned int length = 0;
    EVP_Digest(given.data(), given.size(), a.data(), &length, EVP_sha256(), nullptr);
    EVP_Digest(expected.data(), expected.size(), b.data(), &length, EVP_sha256(), nullptr);
    return CRYPTO_memcmp(a.data(), b.data(), length) == 0;
}

}  // namespace backend
