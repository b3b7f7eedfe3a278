/*
 * Sends real HTTP requests to a running server and checks status, headers and body, and where it
 * matters the store and the log. The fixture sets up a store with project 42 and a folder of
 * files, starts the server on both, and tears them down in the opposite order. The tests cover the
 * project record, reviews, file serving, health, header limits and logging. Most refusals are
 * tables in which a row breaks one thing, and each must answer with its status and a JSON error.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../SampleProject.h"
#include "../ServingBackend.h"
#include "../TestDatabases.h"
#include "backend/storage/Storage.h"
#include "core/Project.h"
#include "engine/reflect/TypeRegistry.h"

namespace backend::test {
namespace {

namespace fs = std::filesystem;

// These paths are sent as written, without further encoding, so whatever a test needs escaped has
// to be escaped in the string.
const std::string kProjectPath = "/tsl/project?pid=42&platform=Google&version=1.0.3";
const std::string kReviewPath = "/review/add?pid=42&platform=Google&version=1.0.3";
const std::string kForm = "application/x-www-form-urlencoded";

// A real server on a free loopback port over a fresh SQLite file with project 42, serving
// files from a folder with "clip.mp4" (bytes 0…255) and "sub/nested.txt"; its log is kept.
class BackendServerTest : public testing::Test {
protected:
    void SetUp() override {
        database = TestDatabases::NewSqliteFile();
        storage = Storage::Open(database, Types());
        storage->SaveProject(SampleProject(42));
        // Only the unique name is wanted here: the extension is replaced and the path becomes a
        // folder.
        root = fs::path(TestDatabases::NewSqliteFile()).replace_extension("files");
        fs::create_directories(root / "served" / "sub");
        // Lies beside the served folder, not in it. The word it contains lets a test recognise the
        // file's content in an answer.
        std::ofstream(root / "secret.txt") << "outside";
        std::ofstream clip(root / "served" / "clip.mp4", std::ios::binary);
        for (int i = 0; i < 256; ++i) clip.put(char(i));
        // Closing writes the buffered bytes out before the server can read the file; the other
        // streams are temporaries that close at the end of their statement.
        clip.close();
        std::ofstream(root / "served" / "sub" / "nested.txt") << "nested";
        // A link whose own name is inside the served folder but whose target is not.
        fs::create_symlink(root / "secret.txt", root / "served" / "link.txt");

        ServerOptions options;
        options.threads = 4;
        options.files = root / "served";
        // Small enough for a test to exceed, yet above the longest review text the table below
        // tries, so that the two limits can be told apart.
        options.maxBodyBytes = 4096;
        options.log = log.get();
        server = std::make_unique<ServingBackend>(*storage, options);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        port = server->port();
    }
    // The server must stop before its folder is deleted, or it could still be reading from it.
    void TearDown() override {
        StopServer();
        fs::remove_all(root);
    }
    // `server` is null if SetUp failed early. A test may call this itself, and TearDown then
    // repeats it without effect.
    void StopServer() {
        if (server) server->Stop();
    }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port);
        // Keeps the client from escaping the path again; otherwise "%2e%2e" or "%00" would not
        // reach the server as the tests wrote them.
        client.set_url_encode(false);
        return client;
    }
    // An empty signature sends no header at all, which is a different case from sending a wrong
    // one.
    httplib::Result GetProject(const std::string& path, const std::string& signature) const {
        httplib::Headers headers;
        if (!signature.empty()) headers.emplace("signature", signature);
        return Client().Get(path, headers);
    }
    httplib::Result PostReview(const std::string& body,
                               httplib::Headers headers = {{"signature", "sig-42"},
                                                           {"userid", "user1"}}) const {
        return Client().Post(kReviewPath, headers, body, kForm);
    }
    // Reads the same FILE the server writes to, moving its position, so call it only after
    // StopServer.
    std::string Log() const {
        std::fflush(log.get());
        std::rewind(log.get());
        std::string text;
        for (int c; (c = std::fgetc(log.get())) != EOF;) text.push_back(char(c));
        return text;
    }

    // The server is declared after the storage and the log it refers to, and is therefore
    // destroyed before them.
    std::string database;
    std::unique_ptr<Storage> storage;
    fs::path root;
    std::unique_ptr<std::FILE, decltype(&std::fclose)> log{std::tmpfile(), &std::fclose};
    std::unique_ptr<ServingBackend> server;
    int port = 0;
};

// The body of a refusal: a JSON object with a non-empty "detail".
void ExpectErrorBody(const httplib::Result& result) {
    // An ASSERT inside a helper ends the helper only; the calling test goes on with its next
    // statement.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
    // With exceptions switched off, a body that is not JSON parses to a discarded value, which
    // then fails the is_object check with the body shown.
    nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << result->body;
    EXPECT_FALSE(body.value("detail", "").empty()) << result->body;
}

TEST_F(BackendServerTest, AnswersTheProjectRecordTheGameReads) {
    httplib::Result result = GetProject(kProjectPath, "sig-42");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
    EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");

    // Read back as the game does: lenient, through the same reflection.
    quillon::shared::Project project;
    // Lenient reading could hide a misspelt or extra key, which is why the raw key names are
    // compared separately at the end.
    engine::ReadContext context(Types(), nullptr, "answer");
    context.policy = engine::ReadPolicy::Lenient;
    ASSERT_TRUE(Types().ReadRecord(nlohmann::json::parse(result->body), project, context))
        << context.error();
    EXPECT_TRUE(project.ProjectConfig->IsTestAdsEnabled);
    ASSERT_EQ(project.AdPlacements->size(), 3u);
    EXPECT_EQ((*project.AdPlacements)[2].PlacementName, "Banner");
    ASSERT_EQ(project.AdConfigs->size(), 2u);
    // The sample saves the Amazon config without ids, yet the answer carries the Google ones: the
    // server fills the gap.
    EXPECT_EQ((*project.AdConfigs)[1].AdIds->AdmobBannerId, "banner-google");
    ASSERT_EQ(project.CampaignsData->size(), 2u);
    // A bare file name becomes an address under /files/ on this server, while the second
    // campaign's full address is passed on unchanged.
    EXPECT_EQ((*project.CampaignsData)[0].VideoURL,
              "http://127.0.0.1:" + std::to_string(port) + "/files/racer.mp4");
    EXPECT_EQ((*project.CampaignsData)[1].VideoURL, "https://cdn.example/g.mp4");
    // Keys in the records' own names and order.
    nlohmann::ordered_json raw = nlohmann::ordered_json::parse(result->body);
    std::vector<std::string> keys;
    for (auto& [key, value] : raw.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ProjectConfig", "AdPlacements", "AdConfigs",
                                              "CampaignsData"}));
}

// Answers are kept per project revision: a change, here or by another process on the same
// database, shows in the very next answer.
TEST_F(BackendServerTest, AnswersReflectEveryChangeAtOnce) {
    // Fetches the record anew and returns only its placements as text, so two answers can be
    // compared directly.
    auto placements = [&] {
        httplib::Result result = GetProject(kProjectPath, "sig-42");
        return nlohmann::json::parse(result->body)["AdPlacements"].dump();
    };
    std::string before = placements();
    EXPECT_EQ(placements(), before);
    // A second Storage on the same file stands for another process: the server's own Storage
    // object is not told about the change.
    std::unique_ptr<Storage> other = Storage::Open(database, Types());
    ASSERT_EQ(other->SetPlacement(42, "Google", "MainMenu", false), 1);
    EXPECT_NE(placements().find(R"({"IsEnabled":false,"PlacementName":"MainMenu"})"),
              std::string::npos);
    SeedProject reseeded = SampleProject(42);
    // Leaves MainMenu alone. The answer expected below has it enabled again, so saving a project
    // replaces its placements, including the one just switched off.
    reseeded.Platforms[0].AdPlacements.resize(1);
    other->SaveProject(reseeded);
    EXPECT_EQ(placements(), R"([{"IsEnabled":true,"PlacementName":"MainMenu"}])");
    reseeded.Signature = "new-secret";
    other->SaveProject(reseeded);
    // The signature is subject to the same rule: the old one must stop working with the very next
    // request.
    EXPECT_EQ(GetProject(kProjectPath, "sig-42")->status, 401);
}

TEST_F(BackendServerTest, RefusesBadProjectRequestsWithJsonErrors) {
    struct Case {
        std::string path;
        std::string signature;
        int status;
    };
    // The order of checks shows in the statuses. Malformed, missing or repeated parameters give
    // 400, and "google" fails because platform names are case-sensitive. An unknown project gives
    // 404, and so does "Apple", a valid platform that project 42 lacks. A signature that is merely
    // the beginning of the right one must give 401 like any other.
    const std::vector<Case> cases = {
        {"/tsl/project?platform=Google&version=1", "sig-42", 400},
        {"/tsl/project?pid=abc&platform=Google&version=1", "sig-42", 400},
        {"/tsl/project?pid=-1&platform=Google&version=1", "sig-42", 400},
        {"/tsl/project?pid=42&pid=43&platform=Google&version=1", "sig-42", 400},
        {"/tsl/project?pid=42&platform=google&version=1", "sig-42", 400},
        {"/tsl/project?pid=42&platform=Google", "sig-42", 400},
        {"/tsl/project?pid=42&platform=Google&version=" + std::string(33, '1'), "sig-42", 400},
        {"/tsl/project?pid=42&platform=Google&version=1%20;drop", "sig-42", 400},
        {"/tsl/project?pid=99&platform=Google&version=1", "sig-42", 404},
        {kProjectPath, "sig-43", 401},
        {kProjectPath, "sig-4", 401},
        {kProjectPath, "", 401},
        {"/tsl/project?pid=42&platform=Apple&version=1", "sig-42", 404},
        {"/no/such/endpoint", "sig-42", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " signature '" + c.signature + "'");
        httplib::Result result = GetProject(c.path, c.signature);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        ExpectErrorBody(result);
    }
}

TEST_F(BackendServerTest, StoresAReviewWithItsUserVersionAndPlatform) {
    // The body is form-encoded: "%20" and "%21" have to arrive in the store as a space and an
    // exclamation mark.
    httplib::Result result = PostReview("rating=2&review=Too%20hard%21");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    // A rating without any words is a complete review.
    result = PostReview("rating=5&review=");
    EXPECT_EQ(result->status, 200) << result->body;
    // The game's star input runs from 0, and a feedback form opened on its own sends that.
    result = PostReview("rating=0&review=Crashes%20on%20start");
    EXPECT_EQ(result->status, 200) << result->body;

    // The reviews come back in the order they were added, which the indexes below rely on.
    std::vector<Review> reviews = storage->ListReviews(42);
    ASSERT_EQ(reviews.size(), 3u);
    EXPECT_EQ(reviews[0].rating, 2);
    EXPECT_EQ(reviews[0].text, "Too hard!");
    EXPECT_EQ(reviews[0].userId, "user1");
    EXPECT_EQ(reviews[0].version, "1.0.3");
    EXPECT_EQ(reviews[0].platform, "Google");
    EXPECT_EQ(reviews[1].text, "");
}

TEST_F(BackendServerTest, RefusesBadReviewsAndStoresNone) {
    // Rows that test the body use these headers, so the body is the only thing wrong with them.
    const httplib::Headers good = {{"signature", "sig-42"}, {"userid", "user1"}};
    struct Case {
        std::string name;
        std::string body;
        httplib::Headers headers;
        int status;
    };
    // Two rows look alike but hit different limits. 2001 characters plus the 16 before them make
    // 2017 bytes, under the 4096 allowed for a body, so the text length is refused with 400. With
    // 5000 the body has 5016 bytes and gets 413. The bytes FF and FE cannot occur in UTF-8.
    const std::vector<Case> cases = {
        {"no signature", "rating=4", {{"userid", "user1"}}, 401},
        {"wrong signature", "rating=4", {{"signature", "nope"}, {"userid", "u"}}, 401},
        {"no user id", "rating=4", {{"signature", "sig-42"}}, 400},
        {"bad user id", "rating=4", {{"signature", "sig-42"}, {"userid", "a b"}}, 400},
        {"no rating", "review=hi", good, 400},
        {"rating below 0", "rating=-1", good, 400},
        {"rating 6", "rating=6", good, 400},
        {"rating not whole", "rating=4.5", good, 400},
        {"two ratings", "rating=4&rating=5", good, 400},
        {"review too long", "rating=3&review=" + std::string(2001, 'x'), good, 400},
        {"review not UTF-8", "rating=3&review=%FF%FE", good, 400},
        {"review with NUL", "rating=3&review=a%00b", good, 400},
        {"body too large", "rating=3&review=" + std::string(5000, 'x'), good, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Result result = PostReview(c.body, c.headers);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        ExpectErrorBody(result);
    }
    // The content would be a fine review, but only form encoding is accepted, hence 415 and not
    // 400.
    httplib::Result json = Client().Post(kReviewPath, good, R"({"rating":4})", "application/json");
    ASSERT_TRUE(json);
    EXPECT_EQ(json->status, 415);
    httplib::Result unknown =
        Client().Post("/review/add?pid=99&platform=Google&version=1", good, "rating=4", kForm);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // nullopt covers all projects, so a review stored under project 99 would be noticed as well.
    EXPECT_TRUE(storage->ListReviews(std::nullopt).empty());
}

TEST_F(BackendServerTest, ServesFilesWithLengthRangesAndETag) {
    httplib::Result full = Client().Get("/files/clip.mp4");
    ASSERT_TRUE(full);
    ASSERT_EQ(full->status, 200);
    EXPECT_EQ(full->get_header_value("Content-Length"), "256");
    EXPECT_EQ(full->get_header_value("Content-Type"), "video/mp4");
    ASSERT_EQ(full->body.size(), 256u);
    // Both sides are cast to char, so the comparison holds whether char is signed or not. A byte
    // above 127 shows that the file is sent unaltered.
    EXPECT_EQ(full->body[200], char(200));
    std::string etag = full->get_header_value("ETag");
    EXPECT_FALSE(etag.empty());

    struct Range {
        std::string header;
        int status;
        std::string contentRange;
        std::string body;
    };
    // Both ends are included, as in an HTTP range: bytes(10, 13) has four bytes.
    auto bytes = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) text.push_back(char(i));
        return text;
    };
    // "-2" means the last two bytes, 256 - 2 = 254 up to 255. An end past the file is pulled back
    // to 255. Several ranges at once are answered with the whole file and 200. A start at or after
    // 256 cannot be met and gives 416, with the file size in Content-Range.
    const std::vector<Range> ranges = {
        {"bytes=10-13", 206, "bytes 10-13/256", bytes(10, 13)},
        {"bytes=-2", 206, "bytes 254-255/256", bytes(254, 255)},
        {"bytes=250-", 206, "bytes 250-255/256", bytes(250, 255)},
        {"bytes=250-1000", 206, "bytes 250-255/256", bytes(250, 255)},
        {"bytes=0-1,5-6", 200, "", bytes(0, 255)},
        {"bytes=300-400", 416, "bytes */256", ""},
    };
    for (const Range& range : ranges) {
        SCOPED_TRACE(range.header);
        httplib::Result part = Client().Get("/files/clip.mp4", {{"Range", range.header}});
        ASSERT_TRUE(part);
        EXPECT_EQ(part->status, range.status);
        // A missing header reads as an empty string, so the row with 200 also checks that no
        // Content-Range is sent.
        EXPECT_EQ(part->get_header_value("Content-Range"), range.contentRange);
        if (range.status == 416)
            ExpectErrorBody(part);
        else
            EXPECT_EQ(part->body, range.body);
    }

    // HEAD must announce the same length and tag as GET while sending no body.
    httplib::Result head = Client().Head("/files/clip.mp4");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), "256");
    EXPECT_EQ(head->get_header_value("ETag"), etag);
    EXPECT_TRUE(head->body.empty());

    // Sending the tag back says that the client already has this content, so the answer is 304
    // without a body.
    httplib::Result unchanged = Client().Get("/files/clip.mp4", {{"If-None-Match", etag}});
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->status, 304);
    EXPECT_TRUE(unchanged->body.empty());

    httplib::Result nested = Client().Get("/files/sub/nested.txt");
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->body, "nested");
}

TEST_F(BackendServerTest, RefusesFileNamesThatLeaveTheFolder) {
    struct Case {
        std::string path;
        int status;
    };
    // The names are refused by their form, not by what they lead to: "sub%2fnested.txt" would name
    // a served file, and "./clip.mp4" too, yet both get 400. The link is refused because its
    // target lies outside. A name in proper form gives 404 if nothing is there or if it is a
    // folder.
    const std::vector<Case> cases = {
        {"/files/../secret.txt", 400},
        {"/files/%2e%2e/secret.txt", 400},
        {"/files/sub/../../secret.txt", 400},
        {"/files/..%2Fsecret.txt", 400},
        {"/files/sub%2fnested.txt", 400},
        {"/files/..%5csecret.txt", 400},
        {"/files//etc/passwd", 400},
        {"/files/%2Fetc%2Fpasswd", 400},
        {"/files/./clip.mp4", 400},
        {"/files/link.txt", 400},
        {"/files/clip.mp4%00.txt", 400},
        {"/files/missing.mp4", 404},
        {"/files/sub", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        httplib::Result result = Client().Get(c.path);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
        // Checked for every row, so that even a refusal with the right status may not carry the
        // outside file's content.
        EXPECT_EQ(result->body.find("outside"), std::string::npos);
        ExpectErrorBody(result);
    }
}

TEST_F(BackendServerTest, ReportsHealthWithTheSchemaVersion) {
    httplib::Result result = Client().Get("/health");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    // Parsed values are compared, so key order does not matter. The number has to be raised here
    // whenever the schema version changes.
    EXPECT_EQ(nlohmann::json::parse(result->body),
              nlohmann::json::parse(R"({"status":"ok","schemaVersion":4})"));
}

TEST_F(BackendServerTest, RefusesOversizedHeaders) {
    httplib::Headers many;
    // Many tiny headers, together under 2 KB, so that their number and not their size is what gets
    // refused.
    for (int i = 0; i < 100; ++i) many.emplace("x-filler-" + std::to_string(i), "1");
    httplib::Result tooMany = Client().Get("/health", many);
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->status, 431);
    ExpectErrorBody(tooMany);
    httplib::Headers big;
    // The opposite case: only four headers, but 4 * 5000 = 20000 bytes of values.
    for (int i = 0; i < 4; ++i) big.emplace("x-big-" + std::to_string(i), std::string(5000, 'y'));
    httplib::Result tooBig = Client().Get("/health", big);
    ASSERT_TRUE(tooBig);
    EXPECT_EQ(tooBig->status, 431);
}

TEST_F(BackendServerTest, LogsOneLinePerRequestWithoutSecrets) {
    GetProject(kProjectPath, "sig-42");
    GetProject(kProjectPath, "sig-wrong-secret");
    PostReview("rating=1&review=private%20words");
    // A line is written after its answer is sent; stopping waits for the workers.
    StopServer();
    std::string text = Log();
    // Three requests, three lines, with the refused one logged like the others.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_NE(text.find(" GET /tsl/project 200 "), std::string::npos) << text;
    EXPECT_NE(text.find(" GET /tsl/project 401 "), std::string::npos) << text;
    EXPECT_NE(text.find(" POST /review/add 200 "), std::string::npos) << text;
    EXPECT_NE(text.find(" ms\n"), std::string::npos) << text;
    // Signatures right and wrong, the user id, the review's words and the query string must all
    // stay out of the log; "pid=" stands for the query, since the path alone is logged.
    for (const char* secret : {"sig-42", "sig-wrong", "user1", "private", "pid="})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
}

}  // namespace
}  // namespace backend::test
