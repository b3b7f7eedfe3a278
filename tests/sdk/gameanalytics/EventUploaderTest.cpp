/*
 * Tests the analytics upload from recorded event to HTTP request, against a collector on loopback
 * that keeps what it receives and answers with a status the test chooses. Events enter a queue in
 * the data folder; the uploader sends an init request, then batches of events, compressed and
 * signed with the secret key. The tests cover the normal path, a queue carried over a restart,
 * waiting while the collector is down, and batches that are too large or refused. Time is
 * simulated, so the code must run the runtime for some seconds before it looks at what arrived.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/log/Log.h"
#include "sdk/gameanalytics/GameAnalytics.h"
#include "sdk/gameanalytics/SandboxGameAnalytics.h"
#include "sdk/gameanalytics/SignedBatch.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/sdk/SandboxTestRuntime.h"

namespace sdk::gameanalytics {
namespace {

// The game key appears openly in the request path. The secret key is used only for signing, and a
// test below makes sure that it does not turn up in the log.
const std::string kGameKey = "game-key-7f3a";
const std::string kSecretKey = "secret-key-91bc";

// Unpacks a gzip body. Damaged, cut-off or empty input gives the text "not gzip", which is not
// valid JSON either, so it cannot pass for a batch.
std::string UploadGunzip(const std::string& data) {
    z_stream stream{};
    // 15 is the largest window size, and adding 16 makes zlib accept the gzip format only.
    inflateInit2(&stream, 15 + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[4096];
    int result = Z_OK;
    // Each round yields at most 4096 bytes: 10000 bytes of text come out as 4096, 4096 and 1808.
    // Input that ends too early stops the loop with an error code instead of Z_STREAM_END.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof(chunk);
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof(chunk) - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "not gzip";
}

// A collector on loopback that records what it is sent and answers `status` (503: down).
class CollectorStandIn {
public:
    struct Received {
        std::string path, encoding, authorization, body;  // body as sent (compressed)
        int answered = 0;                                 // the status it got
        nlohmann::json json;                              // the body decoded
    };

    CollectorStandIn() {
        // The library would unpack the body itself; the signature is over the packed bytes.
        m_server.http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
            // Moves the encoding header to another name before the body is read, so the library no
            // longer sees a compressed body while the test can still check what was sent. The
            // value has to be copied before the original is erased.
            auto& request = const_cast<httplib::Request&>(req);
            request.headers.emplace("X-Sent-Encoding", req.get_header_value("Content-Encoding"));
            request.headers.erase("Content-Encoding");
            // Lets the request go on to the POST handler below.
            return httplib::Server::HandlerResponse::Unhandled;
        });
        m_server.http.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_mutex);
            // Recorded whatever the answer will be, so refused requests count in received() as
            // well.
            Received& received = m_received.emplace_back();
            received.path = req.path;
            received.encoding = req.get_header_value("X-Sent-Encoding");
            received.authorization = req.get_header_value("Authorization");
            received.body = req.body;
            // Without exceptions, a body that cannot be parsed becomes a discarded value, which is
            // not an array and so is never judged too large.
            nlohmann::json batch = nlohmann::json::parse(UploadGunzip(req.body), nullptr, false);
            // With maxEvents at 2, a batch of 3 gets 413 and one of 2 gets the chosen status. The
            // size check comes first, so 413 wins over that status.
            bool tooLarge = batch.is_array() && batch.size() > size_t(maxEvents.load());
            received.answered = res.status = tooLarge ? 413 : status.load();
            res.set_content(res.status == 200 ? R"({"enabled": true})" : "{}", "application/json");
        });
        m_server.Start();
    }
    std::string url() const { return m_server.baseUrl(); }
    std::vector<Received> received() {
        std::lock_guard lock(m_mutex);
        // The JSON is decoded in the copy, so the stored requests keep the exact bytes that the
        // signature covers.
        std::vector<Received> copy = m_received;
        for (Received& r : copy)
            r.json = nlohmann::json::parse(UploadGunzip(r.body), nullptr, false);
        return copy;
    }
    // The design event ids the collector took, in order.
    std::vector<std::string> designIds() {
        std::vector<std::string> ids;
        for (const Received& r : received())
            if (r.path.ends_with("/events") && r.answered == 200 && r.json.is_array())
                for (const nlohmann::json& event : r.json)
                    if (event.at("category") == "design") ids.push_back(event.at("event_id"));
        return ids;
    }
    // Atomic because the test changes these while the server's threads read them.
    std::atomic<int> status = 200;
    std::atomic<int> maxEvents = 1000;  // [events] a larger batch is answered 413

private:
    engine::test::LoopbackServer m_server;
    std::mutex m_mutex;
    std::vector<Received> m_received;
};

// Gives the client the Android keys and the collector's address; short batching times.
void ConfigureUpload(test::SandboxRun& run, const std::string& url) {
    Settings& settings = GameAnalytics::SettingsGA();
    settings.AddPlatform(RuntimePlatform::Android);
    settings.UpdateGameKey(0, kGameKey);
    settings.UpdateSecretKey(0, kSecretKey);
    CollectorSettings& collector = run.sandbox().analytics().collector();
    collector.url = url;
    collector.flushInterval = 1.0f;
}

TEST(SignedBatch, SignsWithTheBase64HmacSha256OfTheCompressedBody) {
    // RFC 4231 test cases 1 and 2.
    EXPECT_EQ(HmacAuthorization("Hi There", std::string(20, '\x0b')),
              "sDRMYdjbOFNcqK/OrwvxK4gdwgDJgz2nJuk3bC4yz/c=");
    EXPECT_EQ(HmacAuthorization("what do ya want for nothing?", "Jefe"),
              "W9zBRr9gdU5qBCQmCJV1x1oAPwidJzmDnexYuWTsOEM=");
    std::optional<SignedBatch> batch = SignedBatch::Make(R"([{"category":"user"}])", "Jefe");
    ASSERT_TRUE(batch);
    // The two bytes that open every gzip stream.
    EXPECT_EQ(batch->body.substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(UploadGunzip(batch->body), R"([{"category":"user"}])");
    // The signature covers the compressed body, not the JSON text, so packing must come before
    // signing.
    EXPECT_EQ(batch->authorization, HmacAuthorization(batch->body, "Jefe"));
}

TEST(EventUploader, SendsInitThenTheEventsGzippedAndSigned) {
    CollectorStandIn collector;
    test::SandboxRun run;
    engine::LogCapture log;
    ConfigureUpload(run, collector.url());
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("app_start");
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "level", "3");
    GameAnalytics::NewResourceEvent(GAResourceFlowType::Sink, "coins", 12.5f, "weapon", "rifle");
    GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "QuillonAd", "x");
    run.Seconds(3.0);

    std::vector<CollectorStandIn::Received> received = collector.received();
    // One init request and one batch: the events recorded together also travel together.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].path, "/v2/" + kGameKey + "/init");
    EXPECT_EQ(received[0].json.at("platform"), "android");
    EXPECT_EQ(received[1].path, "/v2/" + kGameKey + "/events");
    for (const CollectorStandIn::Received& r : received) {
        EXPECT_EQ(r.encoding, "gzip");
        EXPECT_EQ(r.authorization, HmacAuthorization(r.body, kSecretKey)) << r.path;
    }
    const nlohmann::json& events = received[1].json;
    ASSERT_TRUE(events.is_array()) << received[1].body.size();
    // Four events were recorded by the test; the fifth, at the front, is the "user" event that
    // starting the client adds.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].at("category"), "user");
    EXPECT_EQ(events[1].at("event_id"), "app_start");
    EXPECT_EQ(events[2].at("event_id"), "Complete:level:3");
    EXPECT_EQ(events[3].at("event_id"), "Sink:coins:weapon:rifle");
    // A sink takes currency away, so the 12.5 passed in is sent as a negative amount.
    EXPECT_EQ(events[3].at("amount"), -12.5);
    EXPECT_EQ(events[4].at("ad_action"), "failed_show");
    EXPECT_EQ(events[4].at("ad_type"), "rewarded_video");
    for (const nlohmann::json& event : events) {
        EXPECT_EQ(event.at("v"), 2);
        EXPECT_EQ(event.at("user_id"), events[0].at("user_id"));
        // The data folder is new, so this is the first session.
        EXPECT_EQ(event.at("session_num"), 1);
    }
    // Events leave the queue once the collector has accepted them.
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 0);
    for (const engine::LogLine& line : log.Lines())
        EXPECT_EQ(line.message.find(kSecretKey), std::string::npos) << line.message;
}

// The queue outlives a run that could not send; the next run sends nothing until its client
// starts, then the earlier events first, under the same user id and the next session number.
TEST(EventUploader, KeepsTheQueueAcrossARestartAndSendsNothingBeforeInitialize) {
    CollectorStandIn collector;
    test::SandboxRun run;
    // Nothing listens at this address, so every attempt to send fails.
    ConfigureUpload(run, engine::test::ClosedPortUrl());
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("offline_one");
    GameAnalytics::NewDesignEvent("offline_two");
    run.Seconds(1.0);
    // The "user" event and the two design events: a failed attempt removes nothing.
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 3);

    run.Restart();
    // Points the new launch at the working collector before the client starts. The silence that
    // follows is then due to the missing Initialize, not to a bad address.
    run.sandbox().analytics().collector().url = collector.url();
    GameAnalytics::NewDesignEvent("before_start");
    run.Seconds(10.0);
    EXPECT_TRUE(collector.received().empty());

    ConfigureUpload(run, collector.url());
    GameAnalytics::Initialize();
    GameAnalytics::NewDesignEvent("online");
    run.Seconds(3.0);
    // The event recorded before the start is absent: it was not queued for later.
    EXPECT_EQ(collector.designIds(),
              (std::vector<std::string>{"offline_one", "offline_two", "online"}));
    std::vector<CollectorStandIn::Received> received = collector.received();
    ASSERT_EQ(received.size(), 2u);
    const nlohmann::json& events = received[1].json;
    EXPECT_EQ(events.front().at("user_id"), events.back().at("user_id"));
    // Events keep the session number they were recorded under, even when a later launch sends
    // them.
    EXPECT_EQ(events.front().at("session_num"), 1);
    EXPECT_EQ(events.back().at("session_num"), 2);
}

// Down, the collector is asked again after 2, 4, 8 … s, up to the limit; back up, the queued
// events arrive and the back-off is over. Past its capacity the queue drops its oldest events.
TEST(EventUploader, BacksOffWhileTheCollectorIsDownAndDropsTheOldestPastItsCapacity) {
    CollectorStandIn collector;
    collector.status = 503;
    test::SandboxRun run;
    engine::LogCapture log;
    ConfigureUpload(run, collector.url());
    // Leaves room for four events, while six are about to be recorded: the "user" event and e1 to
    // e5. The two oldest, "user" and e1, are dropped one at a time, which leaves e2 to e5.
    run.sandbox().analytics().collector().capacity = 4;
    run.sandbox().analytics().collector().maxRetryDelay = 16.0f;
    GameAnalytics::Initialize();
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"}) GameAnalytics::NewDesignEvent(name);
    // Checked before any time has passed, so the limit is applied as events are recorded and not
    // when they are sent.
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 4);
    EXPECT_TRUE(log.Contains("event queue full (4 events): dropped the 1 oldest"));

    run.Seconds(60.0);
    std::vector<std::string> delays;
    // The waiting times are read from the log, one line for each failed attempt.
    std::regex delay("next try in ([0-9.]+) s");
    for (const engine::LogLine& line : log.Lines())
        if (std::smatch match; std::regex_search(line.message, match, delay))
            delays.push_back(match[1]);
    // At 0, 2, 6, 14, 30 and 46 s; the one at 62 s is still to come.
    EXPECT_EQ(delays, (std::vector<std::string>{"2", "4", "8", "16", "16", "16"}));
    // One request per wait: nothing is sent in between, and an attempt is a single request.
    EXPECT_EQ(collector.received().size(), delays.size());

    collector.status = 200;
    // Runs from 60 s to 80 s, which takes in the attempt due at 62 s. Being back up does not
    // shorten the wait already begun.
    run.Seconds(20.0);
    EXPECT_EQ(collector.designIds(), (std::vector<std::string>{"e2", "e3", "e4", "e5"}));
    EXPECT_EQ(run.sandbox().analytics().uploader().retryDelay(), 0.0);
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 0);
}

// A batch too large as a whole goes again in halves; a batch refused as such is dropped, since
// sending it again cannot succeed, and the upload goes on.
TEST(EventUploader, SplitsABatchTooLargeAndDropsARefusedOne) {
    CollectorStandIn collector;
    collector.maxEvents = 2;
    test::SandboxRun run;
    engine::LogCapture log;
    ConfigureUpload(run, collector.url());
    // Six events are queued, the "user" event included, so a full batch holds four. The collector
    // takes two at most and answers 413; halves of two then pass.
    run.sandbox().analytics().collector().batchSize = 4;
    GameAnalytics::Initialize();
    for (const char* name : {"e1", "e2", "e3", "e4", "e5"}) GameAnalytics::NewDesignEvent(name);
    run.Seconds(3.0);
    // Splitting must keep the order and may neither lose an event nor deliver one twice.
    EXPECT_EQ(collector.designIds(), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 0);

    // Unlike 503, which keeps the events and waits, 400 judges the batch itself. The event is
    // dropped and no waiting time is set, so later events are not held up.
    collector.status = 400;
    GameAnalytics::NewDesignEvent("refused");
    run.Seconds(3.0);
    EXPECT_TRUE(log.Contains("the collector refused a batch (400): 1 event(s) dropped"));
    EXPECT_EQ(run.sandbox().analytics().uploader().queue().Size(), 0);
    EXPECT_EQ(run.sandbox().analytics().uploader().retryDelay(), 0.0);
}

}  // namespace
}  // namespace sdk::gameanalytics
