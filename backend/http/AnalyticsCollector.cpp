/*
 * Checks signed event batches from games and hands the valid ones to storage. Handle tests the
 * key's form, the signature and the encoding in that order, so nothing is unpacked or parsed
 * before the signature matches. The signature covers the body as received, so the caller must pass
 * it before any decompression. Events then reads the batch one by one through ReadEvent and stores
 * it in a single call after the last check, so one bad event leaves the whole batch unstored.
 */
#include "backend/http/AnalyticsCollector.h"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <set>

#include "backend/http/GzipBody.h"
#include "backend/http/SecretsMatch.h"
#include "backend/storage/Storage.h"

namespace backend {

namespace {

constexpr size_t kMaxGameKeyLength = 64;
constexpr size_t kMaxIdLength = 256;

const std::set<std::string> kCategories = {"user",        "session_end", "business", "resource",
                                           "progression", "design",      "error",    "ads"};

bool IsGameKey(const std::string& key) {
    // An empty key needs its own test, since all_of is true for an empty range. The character is
    // taken as unsigned because isalnum is undefined for the negative values a plain char can
    // hold.
    return !key.empty() && key.size() <= kMaxGameKeyLength &&
           std::all_of(key.begin(), key.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

std::string Base64Hmac(const std::string& data, const std::string& key) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    // SHA-256 gives 32 bytes, so the size is 4 * (34 / 3) = 44 characters by integer division.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator and is
    // not part of the returned length.
    std::string encoded(4 * ((length + 2) / 3), '\0');
    encoded.resize(
        static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                            digest.data(), static_cast<int>(length))));
    return encoded;
}

AnalyticsCollector::Answer Refuse(int status, std::string detail) {
    return {status, {}, std::move(detail)};
}

// A text field of an event, or nullopt when it is absent, not text or too long.
std::optional<std::string> TextField(const nlohmann::json& event, const char* name) {
    auto found = event.find(name);
    if (found == event.end() || !found->is_string()) return std::nullopt;
    std::string value = found->get<std::string>();
    // Counts bytes, not letters: 128 two-byte letters fill the 256 allowed.
    if (value.size() > kMaxIdLength) return std::nullopt;
    return value;
}

std::optional<AnalyticsEvent> ReadEvent(const nlohmann::json& event, const std::string& gameKey,
                                        std::string& fault) {
    if (!event.is_object()) {
        fault = "is not an object";
        return std::nullopt;
    }
    std::optional<std::string> category = TextField(event, "category");
    if (!category || !kCategories.contains(*category)) {
        fault = "category must be one of the service's categories";
        return std::nullopt;
    }
    std::optional<std::string> userId = TextField(event, "user_id");
    std::optional<std::string> sessionId = TextField(event, "session_id");
    if (!userId || userId->empty() || !sessionId || sessionId->empty()) {
        fault = "user_id and session_id must be non-empty text";
        return std::nullopt;
    }
    std::optional<std::string> eventId = TextField(event, "event_id");
    // TextField gives nullopt both for an absent field and for a bad one, so contains tells them
    // apart: a missing event_id is accepted and kept as empty text, while a number or a text of
    // 257 bytes is refused.
    if (event.contains("event_id") && !eventId) {
        fault = fmt::format("event_id must be text of at most {} bytes", kMaxIdLength);
        return std::nullopt;
    }
    // json holds the whole event written out again, so fields that are not checked here are kept
    // too.
    return AnalyticsEvent{.gameKey = gameKey,
                          .category = *category,
                          .eventId = eventId.value_or(""),
                          .userId = *userId,
                          .sessionId = *sessionId,
                          .json = event.dump()};
}

}  // namespace

// Any of the game key's secrets may sign: one game key may stand in several projects' configs.
bool AnalyticsCollector::Authorised(const Request& request) {
    if (request.authorization.size() != 1) return false;
    bool matched = false;
    // The match stands left of || so that it runs for each secret even after a hit; with the
    // operands swapped, later secrets would be skipped. A key without secrets leaves matched
    // false.
    for (const std::string& secret : m_storage.AnalyticsSecrets(request.gameKey))
        matched = SecretsMatch(request.authorization.front(), Base64Hmac(request.body, secret)) ||
                  matched;
    return matched;
}

AnalyticsCollector::Answer AnalyticsCollector::Handle(const Request& request) {
    if (!IsGameKey(request.gameKey))
        return Refuse(400, "the game key must be 1 to 64 letters, digits, - or _");
    if (!Authorised(request))
        return Refuse(401, "the Authorization header is not the body's signature");
    if (!request.encoding.empty() && request.encoding != "gzip")
        return Refuse(415, "the body is sent as gzip or plain");
    std::string json = request.body;
    if (request.encoding == "gzip") {
        std::string error;
        std::optional<std::string> decoded = GunzipBody(request.body, kMaxDecodedBytes, error);
        // The message picks the status: one that starts with "decoded" becomes 413, another 400,
        // so rewording it in GunzipBody changes the answer here.
        if (!decoded) return Refuse(error.starts_with("decoded") ? 413 : 400, error);
        json = std::move(*decoded);
    }
    if (request.endpoint == "events") return Events(request.gameKey, json);
    // With exceptions off, bad JSON yields a discarded value, which is_object rejects just like a
    // wrong type.
    nlohmann::json init = nlohmann::json::parse(json, nullptr, false);
    if (!init.is_object() || !init.contains("platform") || !init["platform"].is_string())
        return Refuse(400, "init takes a JSON object with the platform");
    auto now = std::chrono::system_clock::now().time_since_epoch();
    nlohmann::ordered_json answer = {
        {"enabled", true},
        {"server_ts", std::chrono::duration_cast<std::chrono::seconds>(now).count()},
        {"flags", nlohmann::json::array()}};
    return {200, answer.dump(), {}};
}

AnalyticsCollector::Answer AnalyticsCollector::Events(const std::string& gameKey,
                                                      const std::string& json) {
    nlohmann::json batch = nlohmann::json::parse(json, nullptr, false);
    if (!batch.is_array()) return Refuse(400, "events takes a JSON array of events");
    if (batch.size() > kMaxEventsPerBatch)
        return Refuse(413, fmt::format("at most {} events per batch", kMaxEventsPerBatch));
    std::vector<AnalyticsEvent> events;
    for (size_t i = 0; i < batch.size(); ++i) {
        std::string fault;
        std::optional<AnalyticsEvent> event = ReadEvent(batch[i], gameKey, fault);
        // The index counts from 0, so a fault in the second event reads "event 1: ...".
        if (!event) return Refuse(400, fmt::format("event {}: {}", i, fault));
        events.push_back(std::move(*event));
    }
    m_storage.AddAnalyticsEvents(events);
    return {200, "{}", {}};
}

}  // namespace backend
