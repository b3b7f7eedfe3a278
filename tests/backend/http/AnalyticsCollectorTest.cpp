/*
 * Posts analytics batches to a real server over HTTP, then checks the answers and what the store
 * kept. The helpers play the client: one packs the body with gzip, another signs the bytes exactly
 * as they will be sent. The first suite runs over both kinds of store and is mainly about
 * signatures. The second signs every body correctly, so that a refusal can only come from the
 * body, its encoding or its content.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "../SampleProject.h"
#include "../ServingBackend.h"
#include "../StoreKind.h"
#include "backend/storage/Storage.h"

namespace backend::test {
namespace {

const std::string kGameKey = "game-key-42";
const std::string kSecret = "secret-42";

// Packs everything in one deflate call. deflateBound gives the largest size the result can have,
// so Z_FINISH completes without a loop, and total_out then cuts the string to the real length.
std::string CollectorGzip(const std::string& data) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 asks zlib for a gzip header and trailer instead of
    // its own format.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    // zlib's input pointer is not const by default, though deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// HMAC-SHA256 of the body in Base64. The digest has 32 bytes, which become 4 * 11 = 44 characters;
// EVP_EncodeBlock adds a NUL, so the 64 bytes suffice, and its return value, 44, drops the rest.
std::string CollectorSignature(const std::string& body, const std::string& secret) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), int(secret.size()),
         reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest.data(), &length);
    std::string encoded(64, '\0');
    encoded.resize(size_t(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                          digest.data(), int(length))));
    return encoded;
}

// A complete, acceptable event; tests derive bad ones from it by erasing a field or passing an
// oversized name.
nlohmann::json DesignEvent(const std::string& name) {
    return {{"category", "design"}, {"event_id", name}, {"user_id", "u-1"},
            {"session_id", "s-1"},  {"v", 2},           {"platform", "android"}};
}

// A real server on a free loopback port over each store, with project 42 whose Google config
// carries the analytics keys (and whose Amazon config names the same game key with the same
// secret, as one game's two store builds may).
class AnalyticsCollectorTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        std::string address;
        ASSERT_NO_FATAL_FAILURE(NewDatabase(GetParam(), address));
        // ASSERT_NO_FATAL_FAILURE returns on a failure but not on a skip, so without this line a
        // skipped test would go on to open an empty address.
        if (IsSkipped()) return;
        storage = Storage::Open(address, Types());
        SeedProject project = SampleProject(42);
        // The spaces around the key check that the server still finds it by the plain key in the
        // request path.
        project.AdConfigs[0].AdIds->GAGameKey = " " + kGameKey + " ";
        project.AdConfigs[0].AdIds->GASecretKey = kSecret;
        // The sample leaves Amazon's ids empty, so they must be created before the keys can be
        // set.
        project.AdConfigs[1].AdIds = quillon::shared::AdIds{};
        project.AdConfigs[1].AdIds->GAGameKey = kGameKey;
        project.AdConfigs[1].AdIds->GASecretKey = kSecret;
        storage->SaveProject(project);
        ServerOptions options;
        options.threads = 2;
        options.log = log.get();
        server = std::make_unique<ServingBackend>(*storage, options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        port = server->port();
    }

    // Posts `body` as the client sends it: gzip, signed over the compressed bytes.
    httplib::Result Post(const std::string& path, const std::string& json,
                         const std::string& secret = kSecret) const {
        std::string body = CollectorGzip(json);
        httplib::Headers headers = {{"Content-Encoding", "gzip"},
                                    {"Authorization", CollectorSignature(body, secret)}};
        return httplib::Client("127.0.0.1", port).Post(path, headers, body, "application/json");
    }
    // Sends body and headers untouched, for requests whose headers are wrong in ways Post cannot
    // produce.
    httplib::Result PostRaw(const std::string& path, const std::string& body,
                            httplib::Headers headers) const {
        return httplib::Client("127.0.0.1", port).Post(path, headers, body, "application/json");
    }

    // Members are destroyed in reverse order, so the server stops before the log and the storage
    // it uses go away. Keep `server` below both.
    std::unique_ptr<Storage> storage;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> log{std::tmpfile(), &std::fclose};
    std::unique_ptr<ServingBackend> server;
    int port = 0;
};

TEST_P(AnalyticsCollectorTest, StoresASignedBatchAndRefusesAWrongSignature) {
    const std::string events = "/v2/" + kGameKey + "/events";
    httplib::Result init = Post("/v2/" + kGameKey + "/init", R"({"platform": "android"})");
    ASSERT_TRUE(init);
    ASSERT_EQ(init->status, 200) << init->body;
    EXPECT_EQ(nlohmann::json::parse(init->body).at("enabled"), true);

    // The elements are not all name and value pairs, so nlohmann::json builds an array here; the
    // inner braces of the third element make an object.
    nlohmann::json batch = {DesignEvent("app_start"),
                            DesignEvent("first_open"),
                            {{"category", "user"}, {"user_id", "u-1"}, {"session_id", "s-1"}}};
    httplib::Result stored = Post(events, batch.dump());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 200) << stored->body;

    struct Refused {
        const char* what;
        std::string path;
        std::string secret;
    };
    for (const Refused& refused :
         {Refused{"another secret", events, "secret-43"},
          Refused{"an unknown game key", "/v2/game-key-43/events", kSecret},
          Refused{"an empty secret", events, ""}}) {
        // This body is a bare object, which a correctly signed request would get refused with 400.
        // Expecting 401 shows that the signature is judged before the content.
        httplib::Result result = Post(refused.path, DesignEvent("forged").dump(), refused.secret);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401) << refused.what;
    }
    std::string body = CollectorGzip(nlohmann::json::array({DesignEvent("forged")}).dump());
    std::string good = CollectorSignature(body, kSecret);
    // No signature at all, a right one with an extra character, and the right one sent twice; a
    // repeated header is refused even though both copies match.
    for (const httplib::Headers& headers :
         {httplib::Headers{{"Content-Encoding", "gzip"}},
          httplib::Headers{{"Content-Encoding", "gzip"}, {"Authorization", good + "x"}},
          httplib::Headers{
              {"Content-Encoding", "gzip"}, {"Authorization", good}, {"Authorization", good}}}) {
        httplib::Result result = PostRaw(events, body, headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
    }

    std::vector<AnalyticsEvent> listed = storage->ListAnalyticsEvents(kGameKey);
    // Exactly the accepted batch, in the order it was sent; none of the forged events got in.
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].eventId, "app_start");
    EXPECT_EQ(listed[1].eventId, "first_open");
    EXPECT_EQ(listed[2].category, "user");
    // A "user" event carries no event id, which is stored as an empty string and not refused.
    EXPECT_EQ(listed[2].eventId, "");
    EXPECT_EQ(listed[0].userId, "u-1");
    // The whole event is kept as JSON, including fields such as "v" that have no member of their
    // own in AnalyticsEvent.
    EXPECT_EQ(nlohmann::json::parse(listed[0].json), batch[0]);
    EXPECT_TRUE(storage->ListAnalyticsEvents(std::string("game-key-43")).empty());
}

// Runs each TEST_P once per store; StoreName puts the store's name into the test name, which helps
// when filtering.
INSTANTIATE_TEST_SUITE_P(Stores, AnalyticsCollectorTest,
                         testing::Values(StoreKind::SQLite, StoreKind::PostgreSQL), StoreName);

// Bodies the collector cannot take, each refused with its status and nothing stored.
TEST(AnalyticsCollectorBodies, AreRefusedWithTheirStatus) {
    struct Case {
        const char* what;
        std::string endpoint;
        std::string body;  // sent as it is, signed
        std::string encoding;
        int status;
    };
    nlohmann::json noCategory = DesignEvent("x");
    noCategory.erase("category");
    nlohmann::json longId = DesignEvent(std::string(300, 'a'));
    // The cut stream keeps its 10-byte gzip header and ends inside the packed data, so it fails
    // while unpacking and not at the first look. The 2 MiB of spaces pack into a few kilobytes, so
    // the 413 must come from counting unpacked bytes, not received ones.
    const std::vector<Case> cases = {
        {"gzip that is not", "events", "plain text", "gzip", 400},
        {"a cut gzip stream", "events",
         CollectorGzip(nlohmann::json::array({DesignEvent("a")}).dump()).substr(0, 20), "gzip",
         400},
        {"a small body unpacking past the cap", "events",
         CollectorGzip(std::string(2 * 1024 * 1024, ' ')), "gzip", 413},
        {"another encoding", "events", "[]", "br", 415},
        {"events not in an array", "events", DesignEvent("a").dump(), "", 400},
        {"an event without a category", "events", nlohmann::json::array({noCategory}).dump(), "",
         400},
        {"an event id too long", "events", nlohmann::json::array({longId}).dump(), "", 400},
        {"init without a platform", "init", "{}", "", 400},
        {"init that is not JSON", "init", "{", "", 400},
    };
    auto storage = Storage::Open(TestDatabases::NewSqliteFile(), Types());
    SeedProject project = SampleProject(42);
    // Only the Google config is given keys here; the sample already has ids for it to hold them.
    project.AdConfigs[0].AdIds->GAGameKey = kGameKey;
    project.AdConfigs[0].AdIds->GASecretKey = kSecret;
    storage->SaveProject(project);
    std::unique_ptr<std::FILE, decltype(&std::fclose)> log{std::tmpfile(), &std::fclose};
    ServerOptions options;
    options.log = log.get();
    ServingBackend server(*storage, options);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    const int port = server.port();
    for (const Case& c : cases) {
        // Signed over the body as it travels, packed or not, which gets every row past the
        // signature check.
        httplib::Headers headers = {{"Authorization", CollectorSignature(c.body, kSecret)}};
        // An empty encoding means that the header is left out, not sent empty.
        if (!c.encoding.empty()) headers.emplace("Content-Encoding", c.encoding);
        httplib::Result result =
            httplib::Client("127.0.0.1", port)
                .Post("/v2/" + kGameKey + "/" + c.endpoint, headers, c.body, "application/json");
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(result->status, c.status) << c.what << ": " << result->body;
        EXPECT_FALSE(
            nlohmann::json::parse(result->body, nullptr, false).value("detail", "").empty())
            << c.what;
    }
    // Stopping joins the server thread, so no request is still being handled when the store is
    // read.
    server.Stop();
    // nullopt lists the events of all games, so an event filed under a wrong key would show too.
    EXPECT_TRUE(storage->ListAnalyticsEvents(std::nullopt).empty());
}

}  // namespace
}  // namespace backend::test
