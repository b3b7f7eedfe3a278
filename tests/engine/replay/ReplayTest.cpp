#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "../ScopedEnv.h"
#include "../net/LoopbackServer.h"
#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/DesktopAlertDialog.h"
#include "engine/services/DesktopLocalNotifications.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/ServiceScriptCommands.h"
#include "engine/services/Services.h"
#include "engine/time/Clock.h"
#include "engine/ui/UIScriptCommands.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Frame times that change from frame to frame, as a window's do.
class UnevenClock final : public Clock {
public:
    double BeginFrame() override {
        double frame = 1.0 / 60.0 + 0.004 * double(m_frames++ % 3);
        m_now += frame;
        return frame;
    }
    double Now() const override { return m_now; }
    void EndFrame(int) override {}

private:
    int m_frames = 0;
    double m_now = 0.0;
};

// Draws from the game's generator when it wakes, names its data folder, walks with the Horizontal
// axis, logs its jumps and where the second pointer pressed.
class ReplayWalker : public Component {
protected:
    void Awake() override {
        Log::Info("Walker drew {}", runtime().random().Range(1, 1000000));
        // Each run has a data folder of its own; the replay still sees the same line.
        Log::Info("Walker keeps its files in {}", runtime().application().persistentDataPath());
    }
    void Update() override {
        Input& input = runtime().input();
        glm::vec3 at = transform().position();
        at.x += input.GetAxis("Horizontal") * float(runtime().time().deltaTime());
        transform().SetPosition(at);
        if (input.GetButtonDown("Jump")) Log::Info("Jumped at {:.4f}", at.x);
        const Pointer& finger = input.pointer(1);
        if (finger.down()) Log::Info("Finger at {} {}", finger.position().x, finger.position().y);
    }
};

InputBinding NamedBinding(const std::string& name, std::vector<std::string> keys = {}) {
    InputBinding binding;
    binding.name = name;
    binding.positiveKeys = std::move(keys);
    return binding;
}

// What a game start does before its first scene: bindings, then the scene's objects.
void LoadArena(Runtime& runtime) {
    runtime.input().Configure({NamedBinding("Horizontal")}, {NamedBinding("Jump", {"space"})});
    Object& walker = runtime.CreateObject("Walker");
    walker.SetTag("Player");
    walker.AddComponent<ReplayWalker>();
}

// How a run starts: `prepare` before the recorder or replay, `load` as the first scene.
struct ReplayStart {
    std::function<void(Runtime&)> prepare = [](Runtime&) {};
    std::function<void(Runtime&)> load = LoadArena;
};

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() : m_dir(fs::temp_directory_path() / ("replay-" + std::to_string(getpid()))) {
        fs::create_directories(m_dir);
        Log::SetConsoleEnabled(false);
        Replay::RegisterCommands();
        RegisterServiceScriptCommands();
        RegisterUIScriptCommands();
    }
    ~ReplayTest() override {
        Log::SetConsoleEnabled(true);
        fs::remove_all(m_dir);
    }

    // A fresh data folder for each run, so no run finds another's preferences.
    RuntimeOptions Options(const std::string& data) {
        return {.dataDir = (m_dir / (data + "-" + std::to_string(m_runs++))).string()};
    }

    // Plays `script` on uneven frame times, recording into recording.script; returns its text.
    std::string Record(const std::string& script, double seconds, const ReplayStart& start = {}) {
        Runtime runtime(Options("recorded"));
        runtime.SetClock(std::make_unique<UnevenClock>());
        start.prepare(runtime);
        ReplayRecorder recorder(runtime, "");
        recorder.Start();
        start.load(runtime);
        std::string error;
        auto driver = InputScript::Parse(script, "play.script", error);
        EXPECT_TRUE(driver) << error;
        driver->Attach(runtime);
        runtime.RunFor(seconds);
        recorder.Stop();
        EXPECT_TRUE(recorder.Save((m_dir / "recording.script").string()));
        std::ifstream in(m_dir / "recording.script");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Replays `recording` (with the recorded bodies beside it); returns the divergence ("" when
    // it matched).
    std::string ReplayOf(const std::string& recording, const ReplayStart& start = {}) {
        fs::path path = m_dir / "replayed.script";
        std::ofstream(path) << recording;
        fs::path bodies = ReplayRecorder::BodyFolder((m_dir / "recording.script").string());
        fs::remove_all(ReplayRecorder::BodyFolder(path.string()));
        if (fs::exists(bodies)) fs::copy(bodies, ReplayRecorder::BodyFolder(path.string()));
        std::string error;
        auto replay = Replay::Load(path.string(), "", error);
        EXPECT_TRUE(replay) << error;
        if (!replay) return error;
        Runtime runtime(Options("replayed"));
        start.prepare(runtime);
        replay->Prepare(runtime);
        m_replayedData = runtime.application().persistentDataPath();
        start.load(runtime);
        replay->script().Attach(runtime);
        runtime.RunFrames(int(replay->frameCount()));
        replay->script().Finish();
        EXPECT_FALSE(replay->script().failed()) << replay->script().failures().front();
        replay->Finish();
        return replay->divergence();
    }

    fs::path m_dir;
    int m_runs = 0;
    std::string m_replayedData;  // the last replay's data folder
};

// The text of `recording` from `line` on.
std::string RecordingFrom(const std::string& recording, const std::string& line) {
    size_t at = recording.find(line);
    return at == std::string::npos ? std::string() : recording.substr(at);
}

// The frame of the first check line after `line` holding `text`.
std::string FrameOfCheckAfter(const std::string& recording, const std::string& line,
                              const std::string& text = "") {
    std::string rest = RecordingFrom(recording, line);
    std::regex check(R"(\ncheck-[\w-]+ (\d+)[^\n]*)");
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), check);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[0].str().find(text) != std::string::npos) return (*it)[1].str();
    }
    return "no check after " + line;
}

// `recording` without its first line starting with `line`.
std::string RecordingWithout(std::string recording, const std::string& line) {
    size_t at = recording.find(line);
    if (at == std::string::npos) return recording;
    return recording.erase(at, recording.find('\n', at) - at + 1);
}

const char* const kPlay = R"(
wait 0.3
axis Horizontal 1
wait 0.5
tap Jump
touch 1 120 80
wait 0.2
touch-up 1
key space down
wait 0.1
key space up
axis Horizontal -0.5
pause
resume
wait 1.2
axis Horizontal 0
)";

TEST_F(ReplayTest, ARecordedRunReplaysOnTheSamePath) {
    std::string recording = Record(kPlay, 3.0);
    // What came from outside is in the recording, each feed as the device or script gave it.
    for (const char* line :
         {"axis \"Horizontal\" 1", "tap \"Jump\"", "pointer 1 120 80", "pointer-down 1",
          "pointer-up 1", "key \"space\" down", "pause", "resume", "check-player "})
        EXPECT_NE(recording.find(line), std::string::npos) << line;
    EXPECT_EQ(ReplayOf(recording), "");
}

// One line edited in the recording: the replay follows the recording up to the edit and
// reports where the runs parted.
TEST_F(ReplayTest, AnEditedRecordingDivergesAtTheFrameItChanged) {
    std::string recording = Record(kPlay, 3.0);
    // The frame of the first check written after `line`.
    auto firstCheckAfter = [&](const std::string& line) {
        std::smatch match;
        std::string rest = recording.substr(recording.find(line));
        EXPECT_TRUE(std::regex_search(rest, match, std::regex(R"(\ncheck-\w+ (\d+))")));
        return match[1].str();
    };
    auto without = [&](const std::string& line) {
        std::string edited = recording;
        return edited.erase(edited.find(line), line.size() + 1);
    };
    std::string seedLine = recording.substr(recording.find("seed "));
    seedLine = seedLine.substr(0, seedLine.find('\n'));
    std::smatch frameLine;
    ASSERT_TRUE(std::regex_search(recording, frameLine, std::regex(R"(frame (\S+) (\S+)\n)")));
    struct Case {
        const char* name;
        std::string edited;
        std::string frame;
    } cases[] = {
        // A jump that never happened: its log line is missing from the frame it was in.
        {"tap removed", without("tap \"Jump\""), firstCheckAfter("tap \"Jump\"")},
        // The walker stands still: the first position checked after it differs.
        {"axis removed", without("axis \"Horizontal\" 1"),
         firstCheckAfter("axis \"Horizontal\" 1")},
        // Another seed: the walker's draw when the scene loads differs.
        {"seed changed",
         std::string(recording).replace(recording.find(seedLine), seedLine.size(), "seed 7"), "0"},
        // A slower first frame: its game delta time is no longer the recorded one.
        {"frame time changed",
         std::string(recording).replace(frameLine.position(1), frameLine.length(1), "0.05"), "1"},
    };
    for (const Case& c : cases) {
        std::string divergence = ReplayOf(c.edited);
        EXPECT_NE(divergence.find("diverged at frame " + c.frame + ":"), std::string::npos)
            << c.name << ": " << divergence;
    }
}

// Sends four requests when it starts (a JSON answer, a binary download, a missing page and a
// port nobody listens on) and logs each answer in the frame it comes, with what it brought.
class ReplayFetcher : public Component {
public:
    static inline std::string s_server;
    static inline std::string s_closed;

protected:
    void Start() override {
        std::string clip = runtime().application().persistentDataPath() + "/clip.bin";
        m_requests = {WebRequest::Get(s_server + "/project"), WebRequest::Get(s_server + "/clip"),
                      WebRequest::Get(s_server + "/missing"), WebRequest::Get(s_closed + "/x")};
        m_requests[1]->SetDownloadFile(clip);
        for (auto& request : m_requests) request->Send();
    }
    void Update() override {
        for (auto& request : m_requests) {
            if (!request || !request->isDone()) continue;
            std::string body = request->text();
            if (!request->downloadPath().empty()) {
                std::ifstream in(request->downloadPath(), std::ios::binary);
                body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                body = std::to_string(body.size()) + " bytes, " +
                       std::to_string(std::hash<std::string>()(body));
            }
            Log::Info("Fetched {}: {} {} {}", request->url(), request->responseCode(),
                      WebResultName(request->result()), body);
            request.reset();
        }
    }

private:
    std::vector<std::shared_ptr<WebRequest>> m_requests;
};

// Bytes no script line can hold: a line break, a quote, a zero, bytes above ASCII.
std::string ReplayBinaryClip() {
    std::string clip;
    for (int i = 0; i < 5000; ++i) clip += char(i * 7 % 256);
    return clip + std::string("\n\"\0end", 6);
}

TEST_F(ReplayTest, WebAnswersReplayAtTheirFramesWithoutTheNetwork) {
    test::LoopbackServer server;
    std::atomic<int> served = 0;
    server.http.Get("/project", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.set_content(R"({"name": "Quay", "levels": 5})", "application/json");
    });
    server.http.Get("/clip", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.set_content(ReplayBinaryClip(), "video/mp4");
    });
    server.http.Get("/missing", [&](const httplib::Request&, httplib::Response& response) {
        ++served;
        response.status = 404;
        response.set_content("no such page", "text/plain");
    });
    server.Start();
    ReplayFetcher::s_server = server.baseUrl();
    ReplayFetcher::s_closed = test::ClosedPortUrl();
    ReplayStart fetching{.load = [](Runtime& runtime) {
        LoadArena(runtime);
        runtime.CreateObject("Fetcher").AddComponent<ReplayFetcher>();
    }};
    std::string recording = Record(kPlay, 2.0, fetching);
    ASSERT_EQ(served.load(), 3);
    for (const char* logged : {"/project: 200 success {", "/missing: 404 protocol error no such",
                               "/x: 0 connection error", "/clip: 200 success 5006 bytes"})
        EXPECT_NE(recording.find(logged), std::string::npos) << logged;
    // Short text answers stand in the line; the binary one went to the folder beside it.
    std::string project = "web-answer 0 GET \"" + server.baseUrl() + "/project\" 200 ";
    EXPECT_NE(recording.find(project + "\"success\" text "), std::string::npos) << recording;
    EXPECT_NE(recording.find("web-answer 1 GET"), std::string::npos);
    std::ifstream body(
        ReplayRecorder::BodyFolder((m_dir / "recording.script").string()) + "/web-1.body",
        std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(body), {}), ReplayBinaryClip());

    EXPECT_EQ(ReplayOf(recording, fetching), "");
    EXPECT_EQ(served.load(), 3) << "the replay asked the network";
    std::ifstream downloaded(m_replayedData + "/clip.bin", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(downloaded), {}), ReplayBinaryClip());

    // An answer edited or cut: the replay parts where the game read it.
    std::string answered = FrameOfCheckAfter(recording, project, "/project: 200");
    std::string missing = "web-answer 2 GET";
    struct Case {
        const char* name;
        std::string edited;
        std::string frame;
    } cases[] = {
        {"status changed",
         std::string(recording).replace(recording.find(project) + project.size() - 4, 3, "500"),
         answered},
        {"answer removed", RecordingWithout(recording, missing),
         FrameOfCheckAfter(recording, missing, "/missing: 404")},
    };
    for (const Case& c : cases) {
        std::string divergence = ReplayOf(c.edited, fetching);
        EXPECT_NE(divergence.find("diverged at frame " + c.frame + ":"), std::string::npos)
            << c.name << ": " << divergence;
    }
}

// Asks for the notification permission when it starts, shows an alert a second in, and logs
// both answers.
class ReplayAsker : public Component {
protected:
    void Start() override {
        runtime().services().notifications().RequestPermission(
            NotificationOptions::Alert, false, [](NotificationPermission status) {
                Log::Info("Permission: {}", NotificationPermissionName(status));
            });
    }
    void Update() override {
        if (runtime().time().frameCount() != 60) return;
        std::vector<AlertButton> buttons;
        buttons.push_back({"Later", [] { Log::Info("Alert: Later chosen"); }});
        buttons.push_back({"Rate", [] { Log::Info("Alert: Rate chosen"); }});
        runtime().services().alerts().Show("Rate us", "Enjoying the game?", std::move(buttons));
    }
};

void LoadReplayAsker(Runtime& runtime) {
    LoadArena(runtime);
    runtime.CreateObject("Asker").AddComponent<ReplayAsker>();
}

// What answered the prompt and the alert in the recorded run answers them in the replay, though
// the replay's own environment would answer otherwise.
TEST_F(ReplayTest, AnswersToAlertsAndPermissionPromptsReplay) {
    auto inGame = [](Runtime& runtime) {
        Services& services = runtime.services();
        services.SetAlerts(std::make_unique<DesktopAlertDialog>(services));
        services.SetNotifications(std::make_unique<DesktopLocalNotifications>(services));
    };
    struct Case {
        const char* name;
        std::function<void(Runtime&)> prepare;
        std::optional<std::string> preset;  // QUILLON_PERMISSION_ANSWER while recording
        std::string script;
        std::vector<std::string> recorded;  // lines the recording must hold
    } cases[] = {
        {"clicked on the in-game alerts",
         inGame,
         std::nullopt,
         "wait 0.5\ntap AlertDialog/Panel/Allow\nwait 1\ntap AlertDialog/Panel/Rate\n",
         {"native-services window", "pointer-down 0", "Permission: Authorized",
          "Alert: Rate chosen"}},
        {"answered by the script",
         [](Runtime&) {},
         std::nullopt,
         "wait 0.5\nanswer-permission denied\nwait 1\nanswer-alert Later within 1\n",
         {"answer-permission denied", "answer-alert \"Later\"", "Permission: Denied",
          "Alert: Later chosen"}},
        {"answered ahead by the environment",
         [](Runtime&) {},
         "granted",
         "wait 1.5\nanswer-alert Rate within 1\n",
         {"env QUILLON_PERMISSION_ANSWER \"granted\"", "Permission: Authorized"}},
    };
    for (const Case& c : cases) {
        std::string recording;
        {
            test::ScopedEnv preset("QUILLON_PERMISSION_ANSWER", c.preset);
            recording = Record(c.script, 2.5, {.prepare = c.prepare, .load = LoadReplayAsker});
        }
        for (const std::string& line : c.recorded)
            EXPECT_NE(recording.find(line), std::string::npos) << c.name << ": " << line;
        test::ScopedEnv otherwise("QUILLON_PERMISSION_ANSWER", "denied");
        EXPECT_EQ(ReplayOf(recording, {.load = LoadReplayAsker}), "") << c.name;
    }
}

// Logs from two worker threads in a frame and an order the run is told, as loaders finishing on
// their own time do.
class ReplayWorkers : public Component {
public:
    static inline int64_t s_frame = 30;
    static inline bool s_bFirst = false;
    static inline std::string s_bLine = "Loader B: ready";

protected:
    void Update() override {
        if (runtime().time().frameCount() != s_frame) return;
        auto onWorker = [](std::string line) { std::thread([line] { Log::Info(line); }).join(); };
        if (s_bFirst) onWorker(s_bLine);
        onWorker("Loader A: done");
        if (!s_bFirst) onWorker(s_bLine);
    }
};

TEST_F(ReplayTest, WorkerLinesAreComparedInOrderWithinTheirSourceNotByFrame) {
    ReplayStart withWorkers{.load = [](Runtime& runtime) {
        LoadArena(runtime);
        runtime.CreateObject("Workers").AddComponent<ReplayWorkers>();
    }};
    ReplayWorkers::s_frame = 30;
    ReplayWorkers::s_bFirst = false;
    ReplayWorkers::s_bLine = "Loader B: ready";
    std::string recording = Record(kPlay, 2.0, withWorkers);
    EXPECT_NE(recording.find("check-worker-log 30 \"Loader A: done\""), std::string::npos);
    struct Case {
        const char* name;
        int64_t frame;
        bool bFirst;
        const char* bLine;
        bool diverges;
    } cases[] = {
        {"as recorded", 30, false, "Loader B: ready", false},
        {"later, the sources in another order", 75, true, "Loader B: ready", false},
        {"another line", 30, false, "Loader B: failed", true},
    };
    for (const Case& c : cases) {
        ReplayWorkers::s_frame = c.frame;
        ReplayWorkers::s_bFirst = c.bFirst;
        ReplayWorkers::s_bLine = c.bLine;
        std::string divergence = ReplayOf(recording, withWorkers);
        EXPECT_EQ(divergence.find("Loader B: failed") != std::string::npos, c.diverges)
            << c.name << ": " << divergence;
        EXPECT_EQ(divergence.empty(), !c.diverges) << c.name << ": " << divergence;
    }
}

}  // namespace
}  // namespace engine
