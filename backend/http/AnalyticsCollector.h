#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/storage/AnalyticsEvent.h"

namespace backend {

class Storage;

// The analytics collector's two endpoints, in the REST shape the games' analytics clients
// speak: POST /v2/<game key>/init (a JSON object) and …/events (a JSON array of event objects),
// each body gzip-compressed (or plain) and signed: the Authorization header is the base64
// HMAC-SHA256 of the body as sent, with the secret key the game's ad config names for that
// game key. BackendServer routes to it from its worker threads; it keeps no state of its own.
class AnalyticsCollector {
public:
    struct Request {
        std::string gameKey;
        std::string endpoint;                    // "init" or "events"
        std::string body;                        // as received
        std::string encoding;                    // Content-Encoding: "gzip" or empty
        std::vector<std::string> authorization;  // every Authorization header given
    };
    struct Answer {
        int status = 200;
        std::string body;    // JSON
        std::string detail;  // for a refusal: what was wrong
    };

    static constexpr size_t kMaxDecodedBytes = 1024 * 1024;
    static constexpr size_t kMaxEventsPerBatch = 1000;

    explicit AnalyticsCollector(Storage& storage) : m_storage(storage) {}

    // 400 bad key or body, 401 a missing or wrong signature (or an unknown game key), 413 a
    // body that decodes past the cap, 415 an encoding other than gzip.
    Answer Handle(const Request& request);

private:
    bool Authorised(const Request& request);
    Answer Events(const std::string& gameKey, const std::string& json);

    Storage& m_storage;
};

}  // namespace backend
