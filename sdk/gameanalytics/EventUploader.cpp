/*
 * Uploads queued events from a tick that reschedules itself. Start opens the queue and the
 * session; Tick then polls the request in flight or, once m_nextSend is reached, sends the init
 * and after it the batches. Finish sorts each result into success, a smaller batch, a dropped
 * batch or a back-off, and these set m_nextSend. Apart from the capacity limit, events leave the
 * queue only when the collector has taken or refused them. One request runs at a time, so
 * m_endpoint, m_batchThrough and m_batchCount still describe it when it finishes.
 */
#include "sdk/gameanalytics/EventUploader.h"

#include <fmt/format.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "sdk/gameanalytics/SignedBatch.h"
#include "sdk/sandbox/Sandbox.h"

namespace sdk::gameanalytics {
namespace {

// The desktop build stands in for the Android one.
constexpr const char* kPlatform = "android";
constexpr const char* kOsVersion = "android 14";
constexpr const char* kSdkVersion = "rest api v2";

// A random version-4 UUID in its text form, from the secure generator.
std::string RandomUuid() {
    std::array<unsigned char, 16> bytes{};
    RAND_bytes(bytes.data(), static_cast<int>(bytes.size()));
    // The high bits carry the UUID's version and variant, the rest stays random: here 0xAB becomes
    // 0x4B, and in byte 8 0xFF becomes 0xBF.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Hyphens before these bytes give the 8-4-4-4-12 digit groups.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += fmt::format("{:02x}", bytes[i]);
    }
    return text;
}

// A batch the collector refuses as such is dropped: sending it again cannot succeed.
bool RefusesTheBody(long status) {
    // Other failures, such as 401 or 500, keep the batch queued for a retry.
    return status == 400 || status == 413;
}

}  // namespace

EventUploader::EventUploader(Sandbox& sandbox) : m_sandbox(sandbox) {}

// The sandbox outlives its runtime; a request in flight is left to the web service.
EventUploader::~EventUploader() = default;

void EventUploader::Start(Keys keys, CollectorSettings settings, const std::string& queuePath,
                          std::string build) {
    if (m_started) return;
    m_keys = std::move(keys);
    m_settings = std::move(settings);
    m_build = std::move(build);
    // On failure m_started stays false: Enqueue discards events, and a later Start may try again.
    if (!m_queue.Open(queuePath)) return;
    // Set before OpenSession, whose first event Enqueue would otherwise discard.
    m_started = true;
    // Counted before OpenSession adds its own event, so it covers earlier sessions only.
    int64_t waiting = m_queue.Size();
    OpenSession();
    // No tick is scheduled without an address, yet events are still stored and can go out in a
    // later run that has one.
    if (m_settings.url.empty()) {
        engine::Log::Warning("GameAnalytics: no collector address; events stay queued");
        return;
    }
    if (waiting > 0)
        engine::Log::Info("GameAnalytics: {} event(s) of earlier sessions wait to be sent",
                          waiting);
    m_nextSend = m_sandbox.now();
    ScheduleTick();
}

// The installation's user id and session count live beside the events.
void EventUploader::OpenSession() {
    std::string userId = m_queue.Value("user_id").value_or("");
    if (userId.empty()) {
        userId = RandomUuid();
        m_queue.SetValue("user_id", userId);
    }
    // A first run has no stored value and becomes session 1; a stored "41" gives 42.
    int sessionNumber = std::atoi(m_queue.Value("session_num").value_or("0").c_str()) + 1;
    m_queue.SetValue("session_num", std::to_string(sessionNumber));
    m_annotations = {{"v", 2},
                     {"user_id", userId},
                     {"session_id", RandomUuid()},
                     {"session_num", sessionNumber},
                     {"sdk_version", kSdkVersion},
                     {"os_version", kOsVersion},
                     {"manufacturer", "quillon"},
                     {"device", "desktop"},
                     {"platform", kPlatform},
                     {"build", m_build}};
    // Queued last, because Enqueue merges in the annotations filled above.
    Enqueue({{"category", "user"}});
}

void EventUploader::Enqueue(nlohmann::json event) {
    if (!m_started) return;
    // On a key both sides have, the annotation replaces the event's own value.
    event.update(m_annotations);
    event["client_ts"] = static_cast<int64_t>(std::time(nullptr));
    int64_t capacity = std::max(1, m_settings.capacity);
    if (int64_t dropped = m_queue.Push(event.dump(), capacity); dropped > 0)
        engine::Log::Warning("GameAnalytics: event queue full ({} events): dropped the {} oldest",
                             capacity, dropped);
}

// One tick is pending at a time: every frame while a request is in flight, otherwise at the
// next send.
void EventUploader::ScheduleTick() {
    // With m_nextSend at 12 and the clock at 10 the wait is 2 s; an overdue send gives 0 rather
    // than a negative delay.
    double wait = m_request ? 0.0 : std::max(0.0, m_nextSend - m_sandbox.now());
    m_sandbox.Post(wait, [this] { Tick(); });
}

void EventUploader::Tick() {
    if (m_disabled) return;
    if (m_request) {
        if (m_request->isDone()) Finish();
    } else if (m_sandbox.now() >= m_nextSend) {
        // Batches wait until the init was accepted. An empty queue is looked at again after
        // flushInterval, so a new event may wait that long.
        if (!m_initialised)
            SendInit();
        else if (m_queue.Size() > 0)
            SendBatch();
        else
            m_nextSend = m_sandbox.now() + m_settings.flushInterval;
    }
    // Finish may just have set m_disabled; not rescheduling ends the chain of ticks for good.
    if (!m_disabled) ScheduleTick();
}

void EventUploader::Send(const std::string& endpoint, const std::string& json) {
    std::optional<SignedBatch> batch = SignedBatch::Make(json, m_keys.secretKey);
    if (!batch) {
        Failed("the body cannot be compressed");
        return;
    }
    m_endpoint = endpoint;
    m_request = engine::WebRequest::Post(
        fmt::format("{}/v2/{}/{}", m_settings.url, engine::WebRequest::EscapeURL(m_keys.gameKey),
                    endpoint),
        std::move(batch->body), "application/json");
    m_request->SetRequestHeader("Content-Encoding", "gzip");
    m_request->SetRequestHeader("Authorization", std::move(batch->authorization), true);
    m_request->timeout = m_settings.timeout;
    // Connecting gets 5 s at most, or less when the whole request has less: a timeout of 3 gives
    // 3.
    m_request->connectTimeout = std::min(m_settings.timeout, 5.0f);
    m_request->maxBodyBytes = 64 * 1024;
    m_request->Send();
}

void EventUploader::SendInit() {
    nlohmann::json body = {
        {"platform", kPlatform}, {"os_version", kOsVersion}, {"sdk_version", kSdkVersion}};
    Send("init", body.dump());
}

void EventUploader::SendBatch() {
    std::vector<EventQueue::Entry> batch =
        m_queue.Oldest(m_batchLimit ? m_batchLimit : size_t(std::max(1, m_settings.batchSize)));
    std::string json = "[";
    for (const EventQueue::Entry& entry : batch) {
        // A size above 1 means an entry already follows the bracket, so commas fall between
        // entries only. The stored texts are JSON already and are joined unparsed.
        if (json.size() > 1) json += ',';
        json += entry.json;
    }
    json += ']';
    m_batchThrough = batch.back().id;
    m_batchCount = batch.size();
    Send("events", json);
}

void EventUploader::Finish() {
    // Moving the pointer out marks the uploader idle, so the next tick is timed by m_nextSend
    // instead of polling.
    std::shared_ptr<engine::WebRequest> request = std::move(m_request);
    if (request->result() == engine::WebResult::Success) return Succeeded(request->text());
    long status = request->responseCode();
    // Repeated refusals halve the batch, 100 to 50 to 25 and so on, and the limit stays for later
    // batches. A single event that is still too large falls through to the drop below.
    if (m_endpoint == "events" && status == 413 && m_batchCount > 1) {
        // Too large as a whole: the same events go again in smaller batches.
        m_batchLimit = m_batchCount / 2;
        m_nextSend = m_sandbox.now();
        return;
    }
    if (m_endpoint == "events" && RefusesTheBody(status)) {
        engine::Log::Error("GameAnalytics: the collector refused a batch ({}): {} event(s) dropped",
                           status, m_batchCount);
        // Dropping the refused events lets the newer ones behind them go out.
        m_queue.RemoveThrough(m_batchThrough);
        m_nextSend = m_sandbox.now();
        return;
    }
    Failed(status ? fmt::format("status {}", status) : request->error());
}

void EventUploader::Succeeded(const std::string& answer) {
    m_backoff = 0.0;
    if (m_endpoint == "init") {
        // Parsing without exceptions turns a malformed answer into a non-object, which counts as
        // enabled; only an explicit false switches sending off.
        nlohmann::json init = nlohmann::json::parse(answer, nullptr, false);
        if (init.is_object() && init.contains("enabled") && init["enabled"] == false) {
            engine::Log::Warning("GameAnalytics: the collector turned event submission off");
            m_disabled = true;
            return;
        }
        m_initialised = true;
        m_nextSend = m_sandbox.now();
        engine::Log::Info("GameAnalytics: collector session started");
        return;
    }
    m_queue.RemoveThrough(m_batchThrough);
    // A backlog goes out without pause: with 250 events and a batch size of 100, 150 remain after
    // the first batch and the next follows at once, then 50 remain and wait for flushInterval.
    bool full = m_queue.Size() >= m_settings.batchSize;
    m_nextSend = m_sandbox.now() + (full ? 0.0 : m_settings.flushInterval);
}

void EventUploader::Failed(const std::string& reason) {
    // The defaults give waits of 2, 4, 8 and so on up to 64 s, where it stays until a success
    // resets m_backoff to 0.
    m_backoff = m_backoff > 0.0 ? std::min<double>(m_backoff * 2.0, m_settings.maxRetryDelay)
                                : m_settings.retryDelay;
    m_nextSend = m_sandbox.now() + m_backoff;
    engine::Log::Warning("GameAnalytics: sending {} failed ({}); next try in {} s", m_endpoint,
                         reason, m_backoff);
}

}  // namespace sdk::gameanalytics
