/*
 * Collects what a run did as a list of checks and decides whether two checks agree. Log lines come
 * in through a sink on whichever thread logs them, samples through a system at the end of a frame,
 * and the save file through Finish. They all end up in one list in State, which the probe and the
 * sink own together and a mutex guards. Readers take copies with ChecksFrom, and Finish ends the
 * collecting.
 */
#include "engine/replay/ReplayProbe.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "engine/app/Application.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

namespace engine {

bool ReplayCheck::Matches(const ReplayCheck& other) const {
    // After this either both checks have a position or neither has, so the loop below may read
    // both.
    if (what != other.what || position.has_value() != other.position.has_value()) return false;
    if (fromWorker() != other.fromWorker() || (!fromWorker() && frame != other.frame)) return false;
    if (!position) return true;
    for (int axis = 0; axis < 3; ++axis) {
        // Written as a negated <= so that a NaN coordinate counts as a difference; a plain > would
        // let it pass.
        if (!(std::abs((*position)[axis] - (*other.position)[axis]) <= kPositionTolerance))
            return false;
    }
    return true;
}

bool ReplayCheck::fromWorker() const {
    return what.starts_with(kWorkerLog);
}

// "worker-log Loader: done" gives "Loader". With no colon the whole text after the kind is the
// source.
std::string ReplayCheck::source() const {
    std::string_view text = std::string_view(what).substr(what.find(' ') + 1);
    return std::string(text.substr(0, text.find(':')));
}

std::string ReplayCheck::Describe() const {
    // A save record runs to kilobytes of hex; its start tells enough.
    std::string text = what;
    if (text.size() > 120) {
        text.resize(120);
        text += "…";
    }
    if (position)
        text += fmt::format(" at {:.6f}, {:.6f}, {:.6f}", position->x, position->y, position->z);
    return fmt::format("{} in frame {}", text, frame);
}

struct ReplayProbe::State {
    std::mutex mutex;
    std::vector<ReplayCheck> checks;
    Runtime* runtime = nullptr;
    // State is made in the probe's constructor, so the thread that builds the probe counts as the
    // main one.
    std::thread::id mainThread = std::this_thread::get_id();
    std::string dataFolder;  // each run has its own, so lines name it by kDataFolder

    void Add(ReplayCheck check) {
        std::lock_guard lock(mutex);
        checks.push_back(std::move(check));
    }
};

class ReplayProbe::Sink final : public LogSink {
public:
    explicit Sink(std::shared_ptr<State> state) : m_state(std::move(state)) {}
    void Write(LogLevel, std::string_view message) override {
        // The recorder logs a "Recording" line when it saves, which a replay would not repeat.
        if (message.starts_with("Script ") || message.starts_with("Replay ") ||
            message.starts_with("Recording "))
            return;
        std::string text(message);
        // A recording holds one line per check; a break inside reads back as a space.
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        const std::string& folder = m_state->dataFolder;
        // An empty folder would match at each position, so it is skipped. The search goes on after
        // the inserted name, so replaced text is not searched again. With the folder "/tmp/a",
        // "/tmp/a/x.txt" becomes "$DATA/x.txt".
        for (size_t at = text.find(folder); !folder.empty() && at != std::string::npos;
             at = text.find(folder, at + ReplayCheck::kDataFolder.size()))
            text.replace(at, folder.size(), ReplayCheck::kDataFolder);
        // A worker's line comes in whatever frame its thread reached it; the frame is kept for
        // the reader, the replay compares the line by its order among its source's.
        bool worker = std::this_thread::get_id() != m_state->mainThread;
        m_state->Add({m_state->runtime->time().frameCount(),
                      std::string(worker ? ReplayCheck::kWorkerLog : "log ") + text, std::nullopt});
    }

private:
    std::shared_ptr<State> m_state;
};

ReplayProbe::ReplayProbe(Runtime& runtime, std::string saveFile)
    : m_runtime(runtime), m_saveFile(std::move(saveFile)), m_state(std::make_shared<State>()) {
    m_state->runtime = &runtime;
    m_state->dataFolder = runtime.application().persistentDataPath();
    m_sink = std::make_shared<Sink>(m_state);
    Log::AddSink(m_sink);
    m_system = runtime.AddSystem(FramePhase::EndOfFrame, [this] { SampleEachSecond(); });
}

ReplayProbe::~ReplayProbe() {
    Log::RemoveSink(m_sink);
    // Finish may already have removed the system, and a runtime that is no longer current must not
    // be touched through the reference.
    if (!m_finished && Runtime::Current() == &m_runtime) m_runtime.RemoveSystem(m_system);
}

void ReplayProbe::SampleEachSecond() {
    double now = m_runtime.time().realtimeSinceStartup();
    // Seconds count from the first sampled frame, which is itself sampled as second 0; -1 marks
    // that none has been yet.
    if (m_start < 0.0) m_start = now;
    // The same tolerance as the script timeline, so both runs sample in the same frames.
    if (now - m_start + 1e-6 < double(m_nextSecond)) return;
    // Rises by one per sample, so after a frame of three seconds the missed samples follow one per
    // frame.
    ++m_nextSecond;
    int64_t frame = m_runtime.time().frameCount();
    Scene* scene = m_runtime.activeScene();
    m_state->Add({frame, "scene " + (scene ? scene->name() : std::string("(none)")), std::nullopt});
    if (Object* player = m_runtime.FindWithTag("Player"))
        m_state->Add({frame, "player", player->transform().position()});
}

std::vector<ReplayCheck> ReplayProbe::ChecksFrom(size_t first) const {
    // Workers may be appending, so the copy is made under the lock and the caller then reads it
    // without one.
    std::lock_guard lock(m_state->mutex);
    if (first >= m_state->checks.size()) return {};
    return {m_state->checks.begin() + static_cast<std::ptrdiff_t>(first), m_state->checks.end()};
}

std::string ReplayProbe::SaveRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "absent";
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The unsigned type makes byte 255 print as "ff" and not as a negative number. An existing but
    // empty file gives "", distinct from "absent".
    for (unsigned char byte : bytes) hex += fmt::format("{:02x}", byte);
    return hex;
}

// A second call does nothing, so the save check is added once. It comes after the sink is removed
// and is therefore the last check.
void ReplayProbe::Finish() {
    if (m_finished) return;
    m_finished = true;
    m_runtime.RemoveSystem(m_system);
    Log::RemoveSink(m_sink);
    if (!m_saveFile.empty()) m_state->Add(SaveCheck());
}

ReplayCheck ReplayProbe::SaveCheck() const {
    std::string path = m_runtime.application().persistentDataPath() + "/" + m_saveFile;
    return {m_runtime.time().frameCount(), "save " + SaveRecord(path), std::nullopt};
}

}  // namespace engine
