#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/replay/Replay.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Clock.h"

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

// Draws from the game's generator when it wakes, walks with the Horizontal axis, logs its jumps
// and where the second pointer pressed.
class ReplayWalker : public Component {
protected:
    void Awake() override { Log::Info("Walker drew {}", runtime().random().Range(1, 1000000)); }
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

class ReplayTest : public ::testing::Test {
protected:
    ReplayTest() : m_dir(fs::temp_directory_path() / ("replay-" + std::to_string(getpid()))) {
        fs::create_directories(m_dir);
        Log::SetConsoleEnabled(false);
        Replay::RegisterCommands();
    }
    ~ReplayTest() override {
        Log::SetConsoleEnabled(true);
        fs::remove_all(m_dir);
    }

    // What a game start does before its first scene: bindings, then the scene's objects.
    static void LoadArena(Runtime& runtime) {
        runtime.input().Configure({NamedBinding("Horizontal")}, {NamedBinding("Jump", {"space"})});
        Object& walker = runtime.CreateObject("Walker");
        walker.SetTag("Player");
        walker.AddComponent<ReplayWalker>();
    }

    RuntimeOptions Options(const std::string& data) const {
        return {.dataDir = (m_dir / data).string()};
    }

    // Plays `script` on uneven frame times, recording into recording.script; returns its text.
    std::string Record(const std::string& script, double seconds) {
        Runtime runtime(Options("recorded"));
        runtime.SetClock(std::make_unique<UnevenClock>());
        ReplayRecorder recorder(runtime, "");
        recorder.Start();
        LoadArena(runtime);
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

    // Replays `recording`; returns the divergence ("" when it matched).
    std::string ReplayOf(const std::string& recording) {
        fs::path path = m_dir / "replayed.script";
        std::ofstream(path) << recording;
        std::string error;
        auto replay = Replay::Load(path.string(), "", error);
        EXPECT_TRUE(replay) << error;
        if (!replay) return error;
        Runtime runtime(Options("replayed"));
        replay->Prepare(runtime);
        LoadArena(runtime);
        replay->script().Attach(runtime);
        runtime.RunFrames(int(replay->frameCount()));
        replay->script().Finish();
        EXPECT_FALSE(replay->script().failed()) << replay->script().failures().front();
        replay->Finish();
        return replay->divergence();
    }

    fs::path m_dir;
};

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

}  // namespace
}  // namespace engine
