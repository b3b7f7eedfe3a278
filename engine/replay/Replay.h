#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/replay/ReplayProbe.h"

namespace engine {

class InputScript;
class ScriptContext;
class Runtime;

// Plays a recording (ReplayRecorder) back: the recorded seed and screen size before the first
// scene loads, the recorded frame times as the clock, the recorded feeds through the input
// script, and at the end a comparison of what the run did (ReplayProbe) with the checks the
// recording holds. The first divergence is reported with its frame; a replay past an edit of the
// recording runs on, so the report names where the paths parted.
class Replay {
public:
    ~Replay();
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    // The recording's own commands (frame, seed, screen, check-…); register before loading any
    // script, so a recording run with --script says what it needs.
    static void RegisterCommands();
    // Null on failure, with `error` as InputScript::Load gives it.
    static std::unique_ptr<Replay> Load(const std::string& path, std::string saveFile,
                                        std::string& error);

    // After the window opened and before the first scene loads; attach script() once it has.
    void Prepare(Runtime& runtime);
    // Frames the recording holds: the replay stops after as many.
    int64_t frameCount() const { return static_cast<int64_t>(m_frames.size()); }
    InputScript& script() { return *m_script; }

    // Compares and logs the outcome; false on a divergence, whose report is in divergence().
    bool Finish();
    const std::string& divergence() const { return m_divergence; }

private:
    struct Parted {
        int64_t frame;
        std::string message;
    };
    Replay(std::unique_ptr<InputScript> script, std::string saveFile);
    static Replay* Active(ScriptContext& context);
    static void AnswerWeb(ScriptContext& context);
    void Diverge(int64_t frame, std::string message);
    static std::optional<Parted> FirstMismatchIn(const std::vector<ReplayCheck>& expected,
                                                 const std::vector<ReplayCheck>& actual);
    std::optional<Parted> FirstMismatch() const;

    static Replay* s_active;
    std::unique_ptr<InputScript> m_script;
    std::string m_saveFile;
    std::vector<double> m_frames;
    std::unique_ptr<ReplayProbe> m_probe;
    Runtime* m_runtime = nullptr;
    std::vector<ReplayCheck> m_expected;
    std::optional<Parted> m_parted;  // earliest divergence seen while running
    int64_t m_lastFrameRun = -1;
    std::string m_divergence;
};

}  // namespace engine
