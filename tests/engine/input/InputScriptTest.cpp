/*
 * Runs small input scripts against a real Runtime and checks what the game sees and which failures
 * the script reports. A script is parsed, attached to the runtime, and then advances as frames
 * run, feeding buttons, axes, touches and application events into the runtime's Input or watching
 * the log. The fixture's probe component records what arrives, by frame number. Timing is exact at
 * 60 frames a second, so the expected frames follow from the times in the script text. The last
 * tests need no fixture: they cover parse errors and loading from a file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The binding has no keys, so in these tests only a script can drive it.
InputBinding Named(const std::string& name) {
    InputBinding binding;
    binding.name = name;
    return binding;
}

// Records in which frames "Jump" went down and up, and the application events it received.
class JumpProbe : public Component {
public:
    std::vector<int64_t> downFrames, upFrames;
    std::vector<bool> pauses, focuses;
    std::string logText;  // logged once, in frame `logFrame`
    // Frames count from 1, so -1 matches none and the probe stays silent unless a test sets this.
    int64_t logFrame = -1;

protected:
    // Updates come after the frame's Input phase, so a command is recorded under the very frame in
    // which it is due. A line logged here, in turn, comes after the script has had its turn in
    // that frame.
    void Update() override {
        Input& input = runtime().input();
        int64_t frame = runtime().time().frameCount();
        if (input.GetButtonDown("Jump")) downFrames.push_back(frame);
        if (input.GetButtonUp("Jump")) upFrames.push_back(frame);
        if (frame == logFrame) Log::Info("{}", logText);
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focuses.push_back(focused); }
};

class InputScriptTest : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes that run at the same time apart. The
    // names configured here are the ones a script can use without failing its line.
    InputScriptTest()
        : m_dataDir(fs::temp_directory_path() / ("input-script-" + std::to_string(getpid()))),
          runtime(RuntimeOptions{.dataDir = m_dataDir.string()}) {
        runtime.input().Configure({Named("Horizontal")}, {Named("Jump"), Named("Fire1")});
        probe = &runtime.CreateObject("Probe").AddComponent<JumpProbe>();
        Log::SetConsoleEnabled(false);
    }
    ~InputScriptTest() override {
        Log::SetConsoleEnabled(true);
        fs::remove_all(m_dataDir);
    }

    // Parses and attaches a script; fails the test on a parse error.
    std::unique_ptr<InputScript> Start(const std::string& text) {
        std::string error;
        auto script = InputScript::Parse(text, "test.script", error);
        // EXPECT_TRUE records the failure but does not leave the function, so the null check on
        // the next line is still needed. After a parse error the caller gets a null pointer.
        EXPECT_TRUE(script) << error;
        if (script) script->Attach(runtime);
        return script;
    }

    // Must stay above runtime: members are initialised in declaration order, and the runtime's
    // options read this path.
    fs::path m_dataDir;
    Runtime runtime;
    JumpProbe* probe = nullptr;
};

TEST_F(InputScriptTest, PressLandsInTheFrameItIsDueAndEdgesFollow) {
    // 60 frames a second; script time 0 is frame 1, so 0.5 s is frame 31.
    auto script = Start(
        "# a comment, then a blank line\n"
        "\n"
        "wait 0.5\n"
        "press Jump   # trailing comment\n"
        "wait 0.25\n"
        "release \"Jump\"\n"
        "at 1\n"
        "tap Jump\n"
        "wait 0.1\n"
        "hold Jump 0.1\n");
    // Only "wait" and "at" move the script's clock here; press, release, tap and hold do not. The
    // press at 0.5 s is frame 31 and the release at 0.75 s is frame 46. The tap at 1 s goes down
    // in frame 61 and up in 62. The hold starts at 1.1 s, frame 67, and ends 0.1 s later in frame
    // 73.
    runtime.RunFor(1.5);
    EXPECT_EQ(probe->downFrames, (std::vector<int64_t>{31, 61, 67}));
    EXPECT_EQ(probe->upFrames, (std::vector<int64_t>{46, 62, 73}));
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
}

TEST_F(InputScriptTest, ScriptTimeRunsWhileTheGameIsPaused) {
    // A time scale of 0 stops game time, yet the press must still land in frame 31, as it would at
    // normal speed.
    runtime.time().SetTimeScale(0.0);
    auto script = Start("wait 0.5\npress Jump\n");
    runtime.RunFor(1.0);
    EXPECT_EQ(probe->downFrames, (std::vector<int64_t>{31}));
}

TEST_F(InputScriptTest, PauseAndFocusReachComponentsAndQuitStopsTheRun) {
    // Components start in frame 1 after the Input phase, so events at time 0 would reach none.
    auto script = Start("wait 0.1\npause\nwait 0.1\nresume\nunfocus\nfocus\nwait 0.1\nquit\n");
    // Far longer than the script needs, so that only "quit" can end the run early.
    runtime.RunFor(5.0);
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe->focuses, (std::vector<bool>{false, true}));
    EXPECT_TRUE(runtime.quitRequested());
    // Quit is due at 0.3 s, which is frame 19, and that frame still completes: 19 / 60 = 0.3 + 1 /
    // 60 s.
    EXPECT_NEAR(runtime.time().realtimeSinceStartup(), 0.3 + 1.0 / 60, 1e-6);
    EXPECT_TRUE(script->finished());
}

TEST_F(InputScriptTest, ExpectLogPassesOnALineWrittenInsideTheWindow) {
    probe->logText = "Boss spawned at gate 3";
    probe->logFrame = 40;
    auto script = Start("expect-log \"spawned at gate\" within 1\n");
    runtime.RunFrames(20);
    EXPECT_FALSE(script->finished());
    // This brings the total to 41 frames, one more than the frame that logs the line, so the
    // script gets a turn after the line was written.
    runtime.RunFrames(21);
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
    script->Finish();
    EXPECT_FALSE(script->failed());
}

TEST_F(InputScriptTest, ExpectLogFailsAfterItsWindowAndIgnoresEarlierLines) {
    probe->logText = "early bird";
    probe->logFrame = 2;
    LogCapture log;
    // The three expectations do not wait for each other: all their windows open at 0.5 s, frame
    // 31, long after the probe logged "early bird" in frame 2.
    auto script = Start(
        "wait 0.5\n"
        "expect-log \"early bird\" within 0.5\n"
        "expect-log \"Ghost\" within 0.1\n"
        "expect-log \"Ghost\" within 1\n");
    runtime.RunFor(2.0);
    EXPECT_TRUE(script->finished());
    ASSERT_EQ(script->failures().size(), 3u) << "a failure quoting the text satisfies nothing";
    EXPECT_EQ(script->failures()[0],
              "Script test.script line 3: expected log \"Ghost\" within 0.1 s");
    EXPECT_EQ(script->failures()[1],
              "Script test.script line 2: expected log \"early bird\" within 0.5 s");
    EXPECT_EQ(script->failures()[2],
              "Script test.script line 4: expected log \"Ghost\" within 1 s");
    EXPECT_EQ(log.Count("Script test.script line"), 3u);
    for (const LogLine& line : log.Lines()) {
        if (line.message.starts_with("Script test.script line")) {
            EXPECT_EQ(line.level, LogLevel::Error);
        }
    }
}

TEST_F(InputScriptTest, ExpectNoLogFailsOnTheLineAndPassesWhenTheWindowCloses) {
    probe->logText = "player died";
    probe->logFrame = 30;
    auto script = Start(
        "expect-no-log \"player died\" for 1\n"
        "expect-no-log \"enemy died\" for 1\n");
    // The run lasts 0.2 s longer than both windows. The first expectation is broken by the line
    // from frame 30, and the second passes only because its window closes without a match.
    runtime.RunFor(1.2);
    EXPECT_TRUE(script->finished());
    ASSERT_EQ(script->failures().size(), 1u);
    EXPECT_EQ(script->failures()[0],
              "Script test.script line 1: unexpected log \"player died\" within 1 s");
}

TEST_F(InputScriptTest, FinishFailsOpenExpectationsAndCommandsThatNeverRan) {
    probe->logText = "last words";
    probe->logFrame = 60;
    auto script = Start(
        "expect-log \"last words\" within 10\n"
        "expect-log \"never said\" within 10\n"
        "expect-no-log \"oops\" for 10\n"
        "wait 5\n"
        "press Jump\n");
    // Frame 60 is at script time 59 / 60 = 0.983333 s, the figure quoted in the messages below.
    // The probe logs its text in this same frame, after the script's turn, so Finish has to take
    // that line into account.
    runtime.RunFrames(60);
    EXPECT_FALSE(script->finished());
    script->Finish();
    EXPECT_TRUE(script->finished());
    std::vector<std::string> failures = script->failures();
    ASSERT_EQ(failures.size(), 3u) << "the line logged in the last frame still counts";
    EXPECT_EQ(failures[0], "Script test.script line 2: expected log \"never said\" within 10 s");
    EXPECT_EQ(failures[1],
              "Script test.script line 3: the run ended 0.983333 s into a 10 s window");
    EXPECT_EQ(
        failures[2],
        "Script test.script line 5: 'press' never ran: due at 5 s, the run ended at 0.983333 s");
    // This runs on to frame 360, past frame 301 where the press at 5 s would have been due.
    runtime.RunFrames(300);
    EXPECT_TRUE(probe->downFrames.empty()) << "a finished script feeds nothing";
}

TEST_F(InputScriptTest, UnknownNamesFailTheirLine) {
    // A failed line does not stop the script: the third command still runs and sets the axis
    // checked at the end.
    auto script = Start("press Jmup\naxis Horizontl 1\naxis Horizontal 0.5\n");
    runtime.RunFrames(2);
    ASSERT_EQ(script->failures().size(), 2u);
    EXPECT_EQ(script->failures()[0],
              "Script test.script line 1: no button named 'Jmup' in the input bindings");
    EXPECT_EQ(script->failures()[1],
              "Script test.script line 2: no axis named 'Horizontl' in the input bindings");
    EXPECT_FLOAT_EQ(runtime.input().GetAxis("Horizontal"), 0.5f);
}

TEST_F(InputScriptTest, TouchHoldsAndMovesAPointerOfItsOwnUntilLifted) {
    auto script =
        Start("touch 2 100 50\nwait 0.1\ntouch 2 140 50\nwait 0.1\ntouch-up 2\ntouch 1.5 0 0\n");
    // Looks the touch up afresh on each call, because the pointer object goes away after the touch
    // is lifted. The mouse pointer takes the first place in the list, so a live touch is the
    // second of two entries; otherwise the result is null.
    auto touch = [&]() -> const Pointer* {
        std::vector<const Pointer*> all = runtime.input().pointers();
        return all.size() == 2 && all[1]->id() == 2 ? all[1] : nullptr;
    };
    runtime.RunFrames(1);
    ASSERT_TRUE(touch());
    EXPECT_TRUE(touch()->down());
    EXPECT_EQ(touch()->position(), glm::vec2(100, 50));
    // The touch must not leak into the mouse pointer, which stays unpressed.
    EXPECT_FALSE(runtime.input().pointer().held());
    runtime.RunFrames(6);  // 0.1 s
    EXPECT_EQ(touch()->phase(), TouchPhase::Moved);
    EXPECT_EQ(touch()->position(), glm::vec2(140, 50));
    // Frame 13 is at 0.2 s, when the touch is lifted. The pointer is still listed for this one
    // frame so that the game can see the release, and is gone in the next.
    runtime.RunFrames(6);
    EXPECT_TRUE(touch()->up());
    runtime.RunFrames(1);
    EXPECT_FALSE(touch());
    ASSERT_EQ(script->failures().size(), 1u);
    EXPECT_EQ(script->failures()[0],
              "Script test.script line 6: touch id '1.5' is not a whole number 0 … 1000");
}

TEST_F(InputScriptTest, BackTapsTheBackKeysButtonAndNeedsItBound) {
    // The missing binding is reported when the command runs, not when the text is parsed, so Start
    // succeeds here.
    auto unbound = Start("back\n");
    runtime.RunFrames(1);
    ASSERT_EQ(unbound->failures().size(), 1u);
    EXPECT_EQ(unbound->failures()[0],
              "Script test.script line 1: no button named 'Back' in the input bindings");

    // Configure can be called again on a running game. The new script's time 0 is the next frame
    // to run, so the tap is down in that frame and up in the one after.
    runtime.input().Configure({}, {Named(Input::kBackButton)});
    auto script = Start("back\n");
    runtime.RunFrames(1);
    EXPECT_TRUE(runtime.input().GetButtonDown(Input::kBackButton));
    runtime.RunFrames(1);
    EXPECT_TRUE(runtime.input().GetButtonUp(Input::kBackButton));
    EXPECT_FALSE(script->failed());
}

// A registered command of the kind UI work adds: waits for a condition with a timeout.
TEST_F(InputScriptTest, RegisteredCommandsWaitForPredicatesAndScheduleFollowUps) {
    using Kind = ScriptParam::Kind;
    // Registration has to come before Start, since parsing rejects unknown command names. A third
    // value of true marks a parameter as optional, which the usage text shows in brackets.
    InputScript::RegisterCommand(
        "test-expect-jumps",
        {{Kind::Number, "COUNT"},
         {Kind::Keyword, "within", true},
         {Kind::Seconds, "SECONDS", true}},
        [](ScriptContext& c) {
            size_t count = static_cast<size_t>(c.Number(0));
            // The keyword "within" counts as an argument of its own, so the seconds are at index 2
            // and the full form has three arguments.
            double timeout = c.argumentCount() == 3 ? c.Number(2) : 0.0;
            // The predicate runs in later frames, so it holds a Ref and tests it each time instead
            // of keeping a raw pointer.
            Ref<Object> probe(c.runtime().Find("Probe"));
            c.WaitUntil(
                [probe, count] {
                    return probe && probe->GetComponent<JumpProbe>()->downFrames.size() >= count;
                },
                timeout, "expected " + c.Text(0) + " jumps");
            c.After(timeout / 2,
                    [](ScriptContext& later) { later.runtime().input().FeedButtonTap("Jump"); });
        });
    EXPECT_EQ(InputScript::Usage("test-expect-jumps"),
              "test-expect-jumps COUNT [within] [SECONDS]");

    auto script = Start("test-expect-jumps 1 within 1\ntest-expect-jumps 3 within 0.5\n");
    runtime.RunFor(2.0);
    EXPECT_TRUE(script->finished());
    ASSERT_EQ(script->failures().size(), 1u);
    EXPECT_EQ(script->failures()[0], "Script test.script line 2: expected 3 jumps");
    // Both commands start at time 0 and each taps Jump at half its timeout: the second at 0.25 s,
    // frame 16, and the first at 0.5 s, frame 31. One jump satisfies the first command, but two
    // jumps can't satisfy the second, which wants three.
    EXPECT_EQ(probe->downFrames, (std::vector<int64_t>{16, 31}));
}

TEST(InputScriptParse, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\n\n  jmup Jump\n", "s.txt:3: unknown command 'jmup'"},
        {"wait soon\n", "s.txt:1: 'soon' is not a number (SECONDS) (usage: wait SECONDS)"},
        {"wait -1\n", "s.txt:1: '-1' is negative; SECONDS must be >= 0 (usage: wait SECONDS)"},
        {"hold Jump\n", "s.txt:1: 'hold' takes 2 argument(s), got 1 (usage: hold NAME SECONDS)"},
        {"quit now\n", "s.txt:1: 'quit' takes 0 argument(s), got 1 (usage: quit)"},
        {"axis Horizontal nan\n", "s.txt:1: 'nan' is not a number (VALUE)"},
        {"expect-log \"Hello in 2\n", "s.txt:1: unterminated quoted text"},
        {"expect-log \"Hi\"there within 2\n", "s.txt:1: expected a space after the closing quote"},
        {"expect-log Hi in 2\n", "s.txt:1: expected 'within', got 'in'"},
        {"wait 5\nat 2\n", "s.txt:2: 'at 2' is earlier than the script's time there (5 s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(InputScript::Parse(c.text, "s.txt", error), nullptr) << c.text;
        // Only the start is compared, so a case may leave out the usage text that can follow.
        EXPECT_TRUE(error.starts_with(c.error)) << "wanted: " << c.error << "\n   got: " << error;
    }
}

TEST(InputScriptParse, LoadReadsAFileAndNamesAMissingOne) {
    std::string error;
    EXPECT_EQ(InputScript::Load("/nonexistent/run.script", error), nullptr);
    EXPECT_EQ(error, "/nonexistent/run.script: cannot read: No such file or directory");

    fs::path path = fs::temp_directory_path() / ("load-" + std::to_string(getpid()) + ".script");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it. With the C++ escapes removed, the script holds \" and \\, which
    // must become a plain quote and a single backslash.
    std::ofstream(path)
        << "# escapes and CRLF line ends\r\nexpect-log \"say \\\"hi\\\" \\\\ bye\" within 1\r\n";
    auto script = InputScript::Load(path.string(), error);
    // The file can go already, as Load has read the whole script; removing it before the assertion
    // leaves nothing behind on failure.
    fs::remove(path);
    ASSERT_TRUE(script) << error;

    Runtime runtime(RuntimeOptions{.dataDir = fs::temp_directory_path().string()});
    script->Attach(runtime);
    // The first frame opens the window, the line is logged between frames, and the second frame
    // lets the script find it.
    runtime.RunFrames(1);
    Log::Info("they say \"hi\" \\ bye");
    runtime.RunFrames(1);
    EXPECT_TRUE(script->finished());
    EXPECT_FALSE(script->failed());
}

}  // namespace
}  // namespace engine
