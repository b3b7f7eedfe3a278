#include "engine/replay/Replay.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/input/InputScript.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/replay/ReplayClock.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

using Kind = ScriptParam::Kind;

// Game delta times are recorded to the last digit; this absorbs nothing but printing.
constexpr double kDeltaTolerance = 1e-12;

bool ParseSeed(const std::string& text, uint64_t& seed) {
    const char* end = text.data() + text.size();
    auto [stop, status] = std::from_chars(text.data(), end, seed);
    return status == std::errc() && stop == end;
}

}  // namespace

Replay* Replay::s_active = nullptr;

Replay::Replay(std::unique_ptr<InputScript> script, std::string saveFile)
    : m_script(std::move(script)), m_saveFile(std::move(saveFile)) {
    for (const auto& args : m_script->ArgumentsOf("frame")) m_frames.push_back(std::stod(args[0]));
}

Replay::~Replay() {
    if (s_active == this) s_active = nullptr;
}

std::unique_ptr<Replay> Replay::Load(const std::string& path, std::string saveFile,
                                     std::string& error) {
    std::unique_ptr<InputScript> script = InputScript::Load(path, error);
    if (!script) return nullptr;
    auto seeds = script->ArgumentsOf("seed");
    uint64_t seed = 0;
    if (seeds.size() != 1 || !ParseSeed(seeds[0][0], seed)) {
        error = path + ": a recording holds one 'seed N' line (a whole number), found " +
                std::to_string(seeds.size());
        return nullptr;
    }
    return std::unique_ptr<Replay>(new Replay(std::move(script), std::move(saveFile)));
}

void Replay::Prepare(Runtime& runtime) {
    m_runtime = &runtime;
    s_active = this;
    uint64_t seed = 0;
    ParseSeed(m_script->ArgumentsOf("seed")[0][0], seed);
    runtime.random().Seed(seed);
    auto screens = m_script->ArgumentsOf("screen");
    if (!screens.empty() && runtime.headless())
        runtime.graphics().SetHeadlessScreenSize(
            {int(std::stod(screens[0][0])), int(std::stod(screens[0][1]))});
    LogLevel level = Log::Level();
    for (const auto& args : m_script->ArgumentsOf("log-level")) ParseLogLevel(args[0], level);
    Log::SetLevel(level);
    runtime.SetClock(std::make_unique<ReplayClock>(m_frames));
    m_probe = std::make_unique<ReplayProbe>(runtime, m_saveFile);
}

Replay* Replay::Active(ScriptContext& context) {
    if (s_active) return s_active;
    context.Fail("only a replay reads this line: run the recording with --replay");
    return nullptr;
}

void Replay::Diverge(int64_t frame, std::string message) {
    if (!m_parted || frame < m_parted->frame) m_parted = Parted{frame, std::move(message)};
}

std::optional<Replay::Parted> Replay::FirstMismatch() const {
    std::vector<ReplayCheck> actual = m_probe->ChecksFrom(0);
    for (size_t i = 0; i < std::max(actual.size(), m_expected.size()); ++i) {
        if (i >= actual.size())
            return Parted{m_expected[i].frame,
                          "the recording has " + m_expected[i].Describe() + ", the replay no more"};
        if (i >= m_expected.size())
            return Parted{actual[i].frame,
                          "the replay has " + actual[i].Describe() + ", the recording no more"};
        if (!m_expected[i].Matches(actual[i]))
            return Parted{std::min(m_expected[i].frame, actual[i].frame),
                          "the recording has " + m_expected[i].Describe() + ", the replay " +
                              actual[i].Describe()};
    }
    return std::nullopt;
}

bool Replay::Finish() {
    m_probe->Finish();
    std::optional<Parted> mismatch = FirstMismatch();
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

void Replay::RegisterCommands() {
    const ScriptParam frame{Kind::Number, "FRAME"};
    InputScript::RegisterCommand(
        "frame", {{Kind::Seconds, "REAL"}, {Kind::Seconds, "GAME"}}, [](ScriptContext& c) {
            Replay* replay = Active(c);
            if (!replay) return;
            int64_t now = c.runtime().time().frameCount();
            if (now == replay->m_lastFrameRun)
                replay->Diverge(now,
                                fmt::format("two recorded frames (line {}) ran in one", c.line()));
            replay->m_lastFrameRun = now;
            double game = c.runtime().time().deltaTime();
            if (std::abs(game - c.Number(1)) > kDeltaTolerance)
                replay->Diverge(now,
                                fmt::format("the recording's game delta time is {} s (line {}), "
                                            "the replay's {:.17g} s",
                                            c.Text(1), c.line(), game));
        });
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
            replay->m_expected.push_back(std::move(check));
        };
    };
    const ScriptParam text{Kind::Text, "TEXT"};
    InputScript::RegisterCommand("check-log", {frame, text}, expect("log", false));
    InputScript::RegisterCommand("check-scene", {frame, text}, expect("scene", false));
    InputScript::RegisterCommand("check-save", {frame, text}, expect("save", false));
    InputScript::RegisterCommand(
        "check-player", {frame, {Kind::Number, "X"}, {Kind::Number, "Y"}, {Kind::Number, "Z"}},
        expect("player", true));
}

}  // namespace engine
