/*
 * Runs a recorded script against a live runtime and finds the earliest frame where the two part.
 * Load reads the script and insists on a usable seed; Prepare puts the runtime into the recorded
 * state, installs the clock and the probe, and makes this replay the active one. During the run
 * the script's commands reach it through the shared s_active to gather expected checks, hand over
 * web answers and report differences to Diverge. Finish then compares the gathered checks with the
 * probe's, so it must come after Prepare, which makes the probe.
 */
#include "engine/replay/Replay.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/net/WebRequests.h"
#include "engine/render/Graphics.h"
#include "engine/replay/ReplayClock.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/DesktopAlertDialog.h"
#include "engine/services/DesktopLocalNotifications.h"
#include "engine/services/HeadlessAlertDialog.h"
#include "engine/services/HeadlessLocalNotifications.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

using Kind = ScriptParam::Kind;

// Game delta times are recorded to the last digit; this absorbs nothing but printing.
constexpr double kDeltaTolerance = 1e-12;

// The whole text must be digits that fit 64 bits: "12x" stops short of the end, "-1" and "" do not
// parse, and a number too large gives an error status. On false the value in `seed` is not to be
// used.
bool ParseSeed(const std::string& text, uint64_t& seed) {
    const char* end = text.data() + text.size();
    auto [stop, status] = std::from_chars(text.data(), end, seed);
    return status == std::errc() && stop == end;
}

// The recorded run's switches replace the replay's own: a replay depends on nothing but its file.
void ApplyRecordedEnvironment(const std::vector<std::vector<std::string>>& recorded) {
    // Clearing comes first, so a switch set here but absent from the recording ends up unset.
    // GameEnvironment returns copies, so unsetting while looping does not disturb the list.
    for (const auto& [name, value] : ReplayRecorder::GameEnvironment()) unsetenv(name.c_str());
    for (const auto& args : recorded) setenv(args[0].c_str(), args[1].c_str(), 1);
}

// The concrete type of the installed service is the only sign of which kind is in use; the
// recorder makes the same test when it writes the native-services line.
bool InGameAlerts(Services& services) {
    return dynamic_cast<DesktopAlertDialog*>(&services.alerts()) != nullptr;
}

// Alerts and the notification prompt as the recorded run presented them, so a click recorded on
// the in-game alert lands on the same buttons.
void UseNativeServices(Services& services, bool window) {
    // A matching service stays installed. Only the alerts are tested, and the notifications are
    // exchanged together with them.
    if (InGameAlerts(services) == window) return;
    if (window) {
        services.SetAlerts(std::make_unique<DesktopAlertDialog>(services));
        services.SetNotifications(std::make_unique<DesktopLocalNotifications>(services));
    } else {
        services.SetAlerts(std::make_unique<HeadlessAlertDialog>(services));
        services.SetNotifications(std::make_unique<HeadlessLocalNotifications>(services));
    }
}

// Inverts WebResultName by trying each finished result. InProgress is not among the candidates, so
// its name is refused like an unknown one, and `result` keeps its value on false.
bool ParseWebResult(const std::string& text, WebResult& result) {
    for (WebResult candidate : {WebResult::Success, WebResult::ConnectionError,
                                WebResult::ProtocolError, WebResult::DataProcessingError}) {
        if (WebResultName(candidate) != text) continue;
        result = candidate;
        return true;
    }
    return false;
}

// A body the recording keeps in its folder: a plain file name there, nothing outside it.
bool ReadRecordedBody(const std::string& recording, const std::string& name, std::string& body,
                      std::string& error) {
    std::string path = ReplayRecorder::BodyFolder(recording) + "/" + name;
    // The name is judged before the file is opened: "web-3.body" passes, while "a/b", ".." and an
    // empty name are refused.
    if (name.empty() || name.find('/') != std::string::npos || name == "..") {
        error = "'" + name + "' is not a file name in " + ReplayRecorder::BodyFolder(recording);
        return false;
    }
    // Binary mode keeps the body's bytes as they were recorded, line ends included.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the body " + path;
        return false;
    }
    body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

// The script's commands are registered without a Replay to hold on to, so they find the running
// one here. Prepare sets it and the destructor clears it.
Replay* Replay::s_active = nullptr;

// The clock needs the real frame times before the first frame line runs, so they are collected
// from the loaded script up front. Only the first argument is taken; the second, the game delta,
// is compared when the line runs.
Replay::Replay(std::unique_ptr<InputScript> script, std::string saveFile)
    : m_script(std::move(script)), m_saveFile(std::move(saveFile)) {
    for (const auto& args : m_script->ArgumentsOf("frame")) m_frames.push_back(std::stod(args[0]));
}

// Another replay may have been prepared since, and its registration must survive this one's end.
Replay::~Replay() {
    if (s_active == this) s_active = nullptr;
}

std::unique_ptr<Replay> Replay::Load(const std::string& path, std::string saveFile,
                                     std::string& error) {
    std::unique_ptr<InputScript> script = InputScript::Load(path, error);
    if (!script) return nullptr;
    auto seeds = script->ArgumentsOf("seed");
    uint64_t seed = 0;
    // The count is tested first, so seeds[0] is read only when there is exactly one line. No seed
    // line and two of them are refused alike. The parsed number is dropped here, and Prepare
    // parses it again.
    if (seeds.size() != 1 || !ParseSeed(seeds[0][0], seed)) {
        error = path + ": a recording holds one 'seed N' line (a whole number), found " +
                std::to_string(seeds.size());
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach.
    return std::unique_ptr<Replay>(new Replay(std::move(script), std::move(saveFile)));
}

// Brings the runtime to the recorded starting state. The clock and the probe come last, so log
// lines written by the earlier steps do not become checks of the replay.
void Replay::Prepare(Runtime& runtime) {
    m_runtime = &runtime;
    s_active = this;
    uint64_t seed = 0;
    // Load has already proved that there is one seed line and that it parses, so neither is tested
    // again.
    ParseSeed(m_script->ArgumentsOf("seed")[0][0], seed);
    runtime.random().Seed(seed);
    auto screens = m_script->ArgumentsOf("screen");
    // Only a headless run takes the recorded size; a run with a window keeps its own.
    if (!screens.empty() && runtime.headless())
        runtime.graphics().SetHeadlessScreenSize(
            {int(std::stod(screens[0][0])), int(std::stod(screens[0][1]))});
    // Starting from the current level leaves it as it is when the recording has no log-level line.
    LogLevel level = Log::Level();
    for (const auto& args : m_script->ArgumentsOf("log-level")) ParseLogLevel(args[0], level);
    Log::SetLevel(level);
    ApplyRecordedEnvironment(m_script->ArgumentsOf("env"));
    for (const auto& args : m_script->ArgumentsOf("native-services"))
        UseNativeServices(runtime.services(), args[0] == "window");
    // The recording holds every answer the network gave; a replay asks it nothing.
    runtime.web().SetOffline(true);
    // The clock gets a copy of the frame times, as frameCount() and the final report still read
    // m_frames.
    runtime.SetClock(std::make_unique<ReplayClock>(m_frames));
    m_probe = std::make_unique<ReplayProbe>(runtime, m_saveFile);
}

// On null the script has already been failed with a message, so a caller only has to return.
Replay* Replay::Active(ScriptContext& context) {
    if (s_active) return s_active;
    context.Fail("only a replay reads this line: run the recording with --replay");
    return nullptr;
}

// Keeps the report with the lowest frame, and the first one on a tie. Reports for frames 40, 12
// and 12 leave the first of frame 12.
void Replay::Diverge(int64_t frame, std::string message) {
    if (!m_parted || frame < m_parted->frame) m_parted = Parted{frame, std::move(message)};
}

// Compares the two lists index by index. One check too many shifts all that follow, so only the
// first difference means anything. With three expected and two actual that agree so far, index 2
// reports the recording's third check as missing from the replay.
std::optional<Replay::Parted> Replay::FirstMismatchIn(const std::vector<ReplayCheck>& expected,
                                                      const std::vector<ReplayCheck>& actual) {
    for (size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        if (i >= actual.size())
            return Parted{expected[i].frame,
                          "the recording has " + expected[i].Describe() + ", the replay no more"};
        if (i >= expected.size())
            return Parted{actual[i].frame,
                          "the replay has " + actual[i].Describe() + ", the recording no more"};
        // The same event early or late parts the runs at the earlier of the two frames: recorded
        // in frame 10 but replayed in frame 8, it is reported at 8.
        if (!expected[i].Matches(actual[i]))
            return Parted{std::min(expected[i].frame, actual[i].frame),
                          "the recording has " + expected[i].Describe() + ", the replay " +
                              actual[i].Describe()};
    }
    return std::nullopt;
}

// The main thread's checks in order; a worker's lines in order among those of their source.
std::optional<Replay::Parted> Replay::FirstMismatch() const {
    using Checks = std::vector<ReplayCheck>;
    // The "@" put before a worker's source keeps a line whose source is empty, such as ": done",
    // out of the main thread's stream.
    std::map<std::string, std::pair<Checks, Checks>> streams;  // "" is the main thread's
    auto divide = [&](const Checks& checks, bool recorded) {
        for (const ReplayCheck& check : checks) {
            auto& [expected, actual] = streams[check.fromWorker() ? "@" + check.source() : ""];
            (recorded ? expected : actual).push_back(check);
        }
    };
    divide(m_expected, true);
    // Taking them from 0 gives all the checks of the run, including the save check if Finish has
    // closed the probe.
    divide(m_probe->ChecksFrom(0), false);
    std::optional<Parted> first;
    for (const auto& [source, checks] : streams) {
        std::optional<Parted> parted = FirstMismatchIn(checks.first, checks.second);
        // The strict comparison leaves a tie to the stream that sorts first, and the main thread's
        // empty key sorts before the others.
        if (parted && (!first || parted->frame < first->frame)) first = std::move(parted);
    }
    return first;
}

bool Replay::Finish() {
    // Closing the probe first adds the save file's check, which would otherwise count as missing
    // from the replay.
    m_probe->Finish();
    std::optional<Parted> mismatch = FirstMismatch();
    // Going through Diverge lets a difference seen during the run win when it came no later: a
    // game delta that differed in frame 50 is reported before a log line that differed in frame
    // 52.
    if (mismatch) Diverge(mismatch->frame, mismatch->message);
    if (!m_parted) {
        Log::Info("Replay {}: matched the recording: {} frames, {} checks", m_script->file(),
                  m_frames.size(), m_expected.size());
        return true;
    }
    m_divergence = fmt::format("Replay {}: diverged at frame {}: {}", m_script->file(),
                               m_parted->frame, m_parted->message);
    Log::Error(m_divergence);
    return false;
}

// web-answer N METHOD URL STATUS RESULT text|file BODY [ERROR]
void Replay::AnswerWeb(ScriptContext& c) {
    Replay* replay = Active(c);
    if (!replay) return;
    // Argument 7 is the error and 6 the body, the reverse of their order in the script line.
    // InProgress holds only until ParseWebResult fills in the recorded result. For a "file" answer
    // the body is at first the file's name, which ReadRecordedBody replaces with the contents.
    WebAnswer answer{uint64_t(c.Number(0)), c.Text(1), c.Text(2), WebResult::InProgress,
                     long(c.Number(3)),     c.Text(7), c.Text(6)};
    if (!ParseWebResult(c.Text(4), answer.result))
        return c.Fail("'" + c.Text(4) + "' is not the result of a finished request");
    if (c.Text(5) != "file" && c.Text(5) != "text")
        return c.Fail("expected text or file, not '" + c.Text(5) + "'");
    std::string error;
    if (c.Text(5) == "file" &&
        !ReadRecordedBody(replay->m_script->file(), c.Text(6), answer.body, error))
        return c.Fail(error);
    // An empty string means the answer was taken. A refusal counts as a divergence and not as a
    // script error, so the run goes on and can still be compared.
    std::string refused = c.runtime().web().Answer(answer);
    if (!refused.empty())
        replay->Diverge(c.runtime().time().frameCount(),
                        fmt::format("the recording answers a web request (line {}), but {}",
                                    c.line(), refused));
}

void Replay::RegisterCommands() {
    const ScriptParam frame{Kind::Number, "FRAME"};
    InputScript::RegisterCommand(
        "frame", {{Kind::Seconds, "REAL"}, {Kind::Seconds, "GAME"}}, [](ScriptContext& c) {
            Replay* replay = Active(c);
            if (!replay) return;
            int64_t now = c.runtime().time().frameCount();
            // Each frame line belongs to a frame of its own, so a second one in the same frame
            // shows that the script and the clock have slipped apart. m_lastFrameRun starts at -1,
            // which lets frame 0 pass.
            if (now == replay->m_lastFrameRun)
                replay->Diverge(now,
                                fmt::format("two recorded frames (line {}) ran in one", c.line()));
            replay->m_lastFrameRun = now;
            double game = c.runtime().time().deltaTime();
            // Only the game delta is compared, as the real time in argument 0 is what the clock
            // itself handed out. The recorder prints 17 significant digits, enough for a double to
            // read back as the same value.
            if (std::abs(game - c.Number(1)) > kDeltaTolerance)
                replay->Diverge(now,
                                fmt::format("the recording's game delta time is {} s (line {}), "
                                            "the replay's {:.17g} s",
                                            c.Text(1), c.line(), game));
        });
    // Checks the seed but does not set it. In a replay Prepare has already seeded the run, so this
    // passes; a plain script run fails here unless its seed happens to be the same.
    InputScript::RegisterCommand("seed", {{Kind::Text, "N"}}, [](ScriptContext& c) {
        uint64_t seed = 0;
        if (!ParseSeed(c.Text(0), seed)) return c.Fail("'" + c.Text(0) + "' is not a seed");
        if (c.runtime().random().seed() != seed)
            c.Fail("the run was not seeded with " + c.Text(0) +
                   ": run the recording with --replay");
    });
    InputScript::RegisterCommand("screen", {{Kind::Number, "WIDTH"}, {Kind::Number, "HEIGHT"}},
                                 [](ScriptContext& c) {
                                     glm::ivec2 size = c.runtime().graphics().screenSize();
                                     // With a window the size is not compared, just as Prepare
                                     // does not impose it there.
                                     if (c.runtime().headless() &&
                                         (size.x != int(c.Number(0)) || size.y != int(c.Number(1))))
                                         c.Fail(
                                             fmt::format("the screen is {}x{}, not {}x{}: run "
                                                         "the recording with --replay",
                                                         size.x, size.y, c.Text(0), c.Text(1)));
                                 });
    InputScript::RegisterCommand(
        "log-level", {{Kind::Text, "info|warning|error"}}, [](ScriptContext& c) {
            if (LogLevelName(Log::Level()) != c.Text(0))
                c.Fail("the run logs from " + std::string(LogLevelName(Log::Level())) +
                       " on, not " + c.Text(0) + ": run the recording with --replay");
        });
    InputScript::RegisterCommand("env", {{Kind::Text, "NAME"}, {Kind::Text, "VALUE"}},
                                 [](ScriptContext& c) {
                                     const char* value = std::getenv(c.Text(0).c_str());
                                     // getenv gives null for an unset name, which is tested before
                                     // the comparison. Text(1) makes that comparison one of
                                     // contents, not of pointers.
                                     if (!value || value != c.Text(1))
                                         c.Fail(c.Text(0) + " is not \"" + c.Text(1) +
                                                "\": run the recording with --replay");
                                 });
    InputScript::RegisterCommand(
        "native-services", {{Kind::Text, "window|headless"}}, [](ScriptContext& c) {
            // Without this test a misspelt word would count as headless in the comparison below.
            if (c.Text(0) != "window" && c.Text(0) != "headless")
                return c.Fail("expected window or headless, not '" + c.Text(0) + "'");
            if (InGameAlerts(c.runtime().services()) != (c.Text(0) == "window"))
                c.Fail("the run's alerts are not the " + c.Text(0) +
                       " ones: run the recording with --replay");
        });
    InputScript::RegisterCommand("web-answer",
                                 {{Kind::Number, "N"},
                                  {Kind::Text, "METHOD"},
                                  {Kind::Text, "URL"},
                                  {Kind::Number, "STATUS"},
                                  {Kind::Text, "RESULT"},
                                  {Kind::Text, "text|file"},
                                  {Kind::Text, "BODY"},
                                  {Kind::Text, "ERROR", true}},
                                 AnswerWeb);
    // Builds the handler for one kind of check. The text must come out as ReplayProbe writes it,
    // since Matches compares it exactly: kind "log" with "Door opened" gives "log Door opened",
    // while a player check stays "player" and carries its position apart.
    auto expect = [](std::string kind, bool position) {
        return [kind, position](ScriptContext& c) {
            Replay* replay = Active(c);
            if (!replay) return;
            ReplayCheck check{int64_t(c.Number(0)), kind, std::nullopt};
            if (position)
                check.position =
                    glm::vec3(float(c.Number(1)), float(c.Number(2)), float(c.Number(3)));
            else
                check.what += " " + c.Text(1);
            // Checks are kept in the order their lines run, which is the order FirstMismatchIn
            // relies on.
            replay->m_expected.push_back(std::move(check));
        };
    };
    const ScriptParam text{Kind::Text, "TEXT"};
    InputScript::RegisterCommand("check-log", {frame, text}, expect("log", false));
    // The kind and the space added after it make up kWorkerLog, by which fromWorker knows these
    // lines.
    InputScript::RegisterCommand("check-worker-log", {frame, text}, expect("worker-log", false));
    InputScript::RegisterCommand("check-scene", {frame, text}, expect("scene", false));
    InputScript::RegisterCommand("check-save", {frame, text}, expect("save", false));
    InputScript::RegisterCommand(
        "check-player", {frame, {Kind::Number, "X"}, {Kind::Number, "Y"}, {Kind::Number, "Z"}},
        expect("player", true));
}

}  // namespace engine
