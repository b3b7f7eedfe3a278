/*
 * Runs WebRequest against HTTP servers on the local machine and checks what a finished request
 * reports: result, status, body, error text, log output and files on disk. A test builds a
 * request, sets its headers, limits or download path, sends it, and then steps a Runtime until
 * isDone holds; the outcome is read after that. WebFixture supplies a server with fixed answers
 * for the ordinary outcomes, while silent, slow, closed and half-finished servers are set up by
 * the tests that need them. The last test awaits the request inside a routine instead of polling
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Runtime.h"
#include "tests/engine/net/LoopbackServer.h"

namespace engine {
namespace {

using test::LoopbackServer;
using test::StepUntil;

struct WebFixture {
    WebFixture() {
        server.http.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        server.http.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content(R"({"error": "no such project"})", "application/json");
        });
        server.http.Get("/big", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(4096, 'x'), "text/plain");
        });
        // Joins content type, one header and the body with '|', so a single string comparison
        // covers everything the client sent that the test cares about.
        server.http.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("Content-Type") + "|" +
                                     request.get_header_value("userid") + "|" + request.body,
                                 "text/plain");
        });
        server.Start();
    }
    // Anything that configures the request must be done before this call, because it sends at
    // once. A wait that runs out is an EXPECT, so the caller still goes on to its own checks, with
    // the URL in the message.
    std::shared_ptr<WebRequest> Finish(std::shared_ptr<WebRequest> request) {
        request->Send();
        EXPECT_TRUE(StepUntil(runtime, [&] { return request->isDone(); })) << request->url();
        return request;
    }

    // Declared before the runtime and therefore destroyed after it, so the server outlives the
    // runtime's side of a transfer.
    LoopbackServer server;
    Runtime runtime;
};

TEST(WebRequest, ResultsStatusAndBodyByOutcome) {
    WebFixture fixture;
    struct Case {
        std::string url;
        int64_t cap;
        WebResult result;
        long status;
        std::string body;
    };
    const std::string base = fixture.server.baseUrl();
    // The last two rows never get an HTTP response, one for want of a listener and one for its
    // scheme, hence status 0. In the /big row 4096 bytes meet a cap of 1024, yet the status stays
    // 200 because the server did answer.
    const Case cases[] = {
        {base + "/ok", 1024, WebResult::Success, 200, "hello"},
        {base + "/missing", 1024, WebResult::ProtocolError, 404, R"({"error": "no such project"})"},
        {base + "/big", 1024, WebResult::DataProcessingError, 200, ""},
        {test::ClosedPortUrl() + "/ok", 1024, WebResult::ConnectionError, 0, ""},
        {"ftp://127.0.0.1/file", 1024, WebResult::ConnectionError, 0, ""},
    };
    for (const Case& c : cases) {
        auto request = WebRequest::Get(c.url);
        request->maxBodyBytes = c.cap;
        fixture.Finish(request);
        EXPECT_EQ(request->result(), c.result) << c.url << ": " << request->error();
        EXPECT_EQ(request->responseCode(), c.status) << c.url;
        // What text() holds after the cap was exceeded is left open, so the empty body in that row
        // is not compared.
        if (c.result != WebResult::DataProcessingError) {
            EXPECT_EQ(request->text(), c.body) << c.url;
        }
        // The error text must be empty for a success and filled for every other result, including
        // a 404 that arrived with a body.
        EXPECT_EQ(request->error().empty(), c.result == WebResult::Success) << c.url;
    }
}

TEST(WebRequest, PostSendsAnEscapedFormAndItsHeaders) {
    WebFixture fixture;
    auto request = WebRequest::PostForm(fixture.server.baseUrl() + "/echo",
                                        {{"rating", "3"}, {"review", "too hard & slow = 50%"}});
    request->SetRequestHeader("userid", "U1");
    fixture.Finish(request);
    ASSERT_EQ(request->result(), WebResult::Success) << request->error();
    // Spaces must become %20 rather than '+', and '&', '=' and '%' inside a value must be escaped,
    // or the server would split the review into further fields. The pairs keep the order in which
    // they were given.
    EXPECT_EQ(request->text(),
              "application/"
              "x-www-form-urlencoded|U1|rating=3&review=too%20hard%20%26%20slow%20%3D%2050%25");
    // Dots and digits stay as they are, the slash is escaped, and the ä turns into its two UTF-8
    // bytes, C3 and A4.
    EXPECT_EQ(WebRequest::EscapeURL("1.0.3 beta/ä"), "1.0.3%20beta%2F%C3%A4");
}

TEST(WebRequest, ServerThatNeverAnswersEndsAtTheTimeoutWhileFramesGoOn) {
    test::SilentServer silent;
    Runtime runtime;
    auto request = WebRequest::Get(silent.baseUrl() + "/tsl/project");
    // Far below the limit of 5.0 given to StepUntil, so a timeout that fails to fire ends in a
    // failed assertion and not in an endless wait.
    request->timeout = 0.3;
    request->Send();
    // Read after Send, so the difference below counts just the frames that ran while the request
    // was waiting.
    int64_t firstFrame = runtime.time().frameCount();
    ASSERT_TRUE(StepUntil(
        runtime, [&] { return request->isDone(); }, 5.0))
        << "a hang";
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
    EXPECT_GT(runtime.time().frameCount() - firstFrame, 10) << "frames must not wait for the net";
}

// A headless frame with a transfer in flight waits up to its own length for the network, so the
// simulated clock keeps pace with the server: an answer 300 ms away arrives about 0.3 simulated
// seconds later whatever else the machine is doing, not after thousands of instant frames.
TEST(WebRequest, HeadlessClockKeepsPaceWithASlowServer) {
    test::LoopbackServer server;
    server.http.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("late", "text/plain");
    });
    server.Start();
    Runtime runtime;
    auto request = WebRequest::Get(server.baseUrl() + "/slow");
    request->Send();
    // This is the runtime's simulated clock, not wall time; the bounds below are loose around the
    // server's delay of 0.3 s.
    double sent = runtime.time().time();
    ASSERT_TRUE(StepUntil(runtime, [&] { return request->isDone(); }));
    EXPECT_EQ(request->text(), "late");
    EXPECT_GT(runtime.time().time() - sent, 0.2);
    EXPECT_LT(runtime.time().time() - sent, 3.0);
}

TEST(WebRequest, SignatureAndSecretHeadersNeverReachTheLog) {
    Runtime runtime;
    // Must exist before Send, as the lines it is searched for are logged when the request to the
    // closed port fails.
    LogCapture capture;
    auto request = WebRequest::Get(test::ClosedPortUrl() + "/tsl/project");
    request->SetRequestHeader("signature", "sig-value-123");
    // The third argument marks this header as secret, whereas "signature" above has to be hidden
    // without it.
    request->SetRequestHeader("x-token", "token-value-456", true);
    request->SetRequestHeader("x-plain", "plain-value");
    request->Send();
    ASSERT_TRUE(StepUntil(runtime, [&] { return request->isDone(); }));
    // Without this check the loop below would also pass if no headers were logged at all.
    ASSERT_TRUE(capture.Contains("x-plain: plain-value")) << "the failure is logged with headers";
    for (const LogLine& line : capture.Lines()) {
        EXPECT_EQ(line.message.find("sig-value-123"), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find("token-value-456"), std::string::npos) << line.message;
    }
}

// Serves 2 × 1000 bytes and holds back the second half until released.
struct HeldDownload {
    std::atomic<bool> release = false;
    // An ASSERT that fails leaves the test before its own release; setting the flag here lets the
    // waiting handler go on.
    ~HeldDownload() { release = true; }
    void Serve(LoopbackServer& server) {
        server.http.Get("/video", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                2000, "video/mp4", [this](size_t offset, size_t, httplib::DataSink& sink) {
                    // The offset is the number of bytes already sent. At 0 the first thousand go
                    // out at once; at 1000 the handler polls every 2 ms until release is set.
                    while (offset >= 1000 && !release)
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    sink.write(std::string(1000, offset < 1000 ? 'a' : 'b').data(), 1000);
                    return true;
                });
        });
    }
};

// Directory order is unspecified, so a comparison with a fixed list works here because at most one
// name is expected.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(WebRequest, DownloadAppearsUnderItsNameOnlyWhenComplete) {
    WebFixture fixture;
    HeldDownload held;
    held.Serve(fixture.server);
    // The process id keeps test processes that run side by side out of each other's folder, and
    // remove_all clears what an earlier run with the same id left.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("webrequest-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::path target = folder / "video.mp4";

    auto request = WebRequest::Get(fixture.server.baseUrl() + "/video");
    request->SetDownloadFile(target.string());
    request->Send();
    // The one file that appears now is the partial download, under some name other than the
    // target.
    ASSERT_TRUE(StepUntil(fixture.runtime, [&] { return FilesIn(folder).size() == 1; }));
    // Gives the first half another 100 ms to arrive. The predicate is a plain clock, so the result
    // of StepUntil carries no information.
    auto halfway = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    StepUntil(fixture.runtime, [&] { return std::chrono::steady_clock::now() > halfway; });
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(std::filesystem::exists(target)) << "half a file under the final name";
    held.release = true;
    ASSERT_TRUE(StepUntil(fixture.runtime, [&] { return request->isDone(); }));
    ASSERT_EQ(request->result(), WebResult::Success) << request->error();
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"video.mp4"});
    std::stringstream content;
    content << std::ifstream(target).rdbuf();
    EXPECT_EQ(content.str(), std::string(1000, 'a') + std::string(1000, 'b'));
    // The body went to the file, so none of it is kept as text.
    EXPECT_TRUE(request->text().empty());

    // The body of 4096 bytes breaks the cap of 100. The folder must then still hold the first
    // video alone, with neither big.bin nor a partial file beside it.
    auto capped = WebRequest::Get(fixture.server.baseUrl() + "/big");
    capped->maxBodyBytes = 100;
    capped->SetDownloadFile((folder / "big.bin").string());
    fixture.Finish(capped);
    EXPECT_EQ(capped->result(), WebResult::DataProcessingError);
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"video.mp4"}) << "no partial file left";
    std::filesystem::remove_all(folder);
}

class Fetcher : public Component {
public:
    std::string seen;
    // The URL is taken by value because a coroutine copies its parameters into its own frame; a
    // reference to the caller's temporary string would dangle after a suspension.
    Routine Fetch(std::string url) {
        auto request = WebRequest::Get(std::move(url))->Send();
        co_await request;
        // Written after the co_await, so a non-empty value tells the test that the routine was
        // resumed.
        seen = std::string(WebResultName(request->result())) + " " + request->text();
    }
};

TEST(WebRequest, RoutineResumesWhenItsRequestIsDone) {
    WebFixture fixture;
    auto& fetcher = fixture.runtime.CreateObject("Fetcher").AddComponent<Fetcher>();
    fetcher.StartRoutine(fetcher.Fetch(fixture.server.baseUrl() + "/ok"));
    ASSERT_TRUE(StepUntil(fixture.runtime, [&] { return !fetcher.seen.empty(); }));
    EXPECT_EQ(fetcher.seen, "success hello");
}

}  // namespace
}  // namespace engine
