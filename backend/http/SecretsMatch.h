#pragma once

#include <string>

namespace backend {

// Compares a secret a client sent with the stored one as SHA-256 digests in constant time, so
// neither the content nor the length of the stored secret leaks through the time an answer
// takes.
bool SecretsMatch(const std::string& given, const std::string& expected);

}  // namespace backend
