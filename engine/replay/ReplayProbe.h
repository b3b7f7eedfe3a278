#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Runtime;

// One thing a replay must reproduce: a log line (of the main thread or a worker), the active
// scene or the player's position at a whole second, the save file at the end. `what` holds the
// kind and its text ("log Door opened", "worker-log Loader: done", "scene Arena", "player",
// "save 7b22…").
struct ReplayCheck {
    int64_t frame = 0;
    std::string what;
    std::optional<glm::vec3> position;

    // Positions agree to this [metres]; everything else exactly.
    static constexpr float kPositionTolerance = 1e-4f;
    // What log lines say for the run's data folder, which differs between a run and its replay.
    static constexpr std::string_view kDataFolder = "$DATA";
    // The kind of a line logged on another thread than the runtime's.
    static constexpr const char* kWorkerLog = "worker-log ";
    // Frames are compared too, but for a worker's lines, whose frame its thread's timing picks.
    bool Matches(const ReplayCheck& other) const;
    bool fromWorker() const;
    // What logged a line: its words before the first colon ("VideoPlayer 'Intro'").
    std::string source() const;
    std::string Describe() const;
};

// Watches a run for what its replay is compared on: every log line with its frame, each second of
// real time the active scene and the position of the object tagged "Player" (when there is one),
// and at Finish the bytes of the save file. The recorder writes these into the recording; the
// replay makes them again and compares. Lines of the input script and of the replay itself are
// left out, as they name the files they run.
class ReplayProbe {
public:
    // `saveFile`: the save record's file name in the data folder ("": none is compared).
    ReplayProbe(Runtime& runtime, std::string saveFile);
    ~ReplayProbe();
    ReplayProbe(const ReplayProbe&) = delete;
    ReplayProbe& operator=(const ReplayProbe&) = delete;

    // Adds the save record's check; sampling stops.
    void Finish();
    // The save record's check as it would be now.
    ReplayCheck SaveCheck() const;
    // The checks made so far from `first` on (log lines may come from worker threads).
    std::vector<ReplayCheck> ChecksFrom(size_t first) const;

    // The save record's text as a check holds it: its bytes in hex, or "absent".
    static std::string SaveRecord(const std::string& path);

private:
    struct State;
    class Sink;
    void SampleEachSecond();

    Runtime& m_runtime;
    std::string m_saveFile;
    std::shared_ptr<State> m_state;
    std::shared_ptr<Sink> m_sink;
    int m_system = 0;
    double m_start = -1.0;
    int64_t m_nextSecond = 0;
    bool m_finished = false;
};

}  // namespace engine
