#include "engine/replay/ReplayRecorder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Graphics.h"
#include "engine/replay/ReplayClock.h"
#include "engine/replay/ReplayProbe.h"
#include "engine/runtime/Runtime.h"

namespace engine {

ReplayRecorder* ReplayRecorder::s_active = nullptr;

ReplayRecorder::ReplayRecorder(Runtime& runtime, std::string saveFile)
    : m_runtime(runtime), m_saveFile(std::move(saveFile)) {}

ReplayRecorder::~ReplayRecorder() {
    if (s_active == this) s_active = nullptr;
    if (m_recording && Runtime::Current() == &m_runtime) Stop();
}

void ReplayRecorder::Start() {
    m_recording = true;
    s_active = this;
    glm::ivec2 screen = m_runtime.graphics().screenSize();
    Write("# A recorded run; replay it with: game --replay FILE");
    Write(fmt::format("seed {}", m_runtime.random().seed()));
    Write(fmt::format("screen {} {}", screen.x, screen.y));
    // Lines below the level reach no sink, so the replay must log at the same one.
    Write(fmt::format("log-level {}", LogLevelName(Log::Level())));
    m_probe = std::make_unique<ReplayProbe>(m_runtime, m_saveFile);
    m_runtime.SetClock(std::make_unique<RecordingClock>(
        m_runtime.SetClock(nullptr), [this](double seconds) { OnFrame(seconds); }));
    m_runtime.input().recorder().Start([this](std::string line) { m_feeds.push_back(line); },
                                       [this] { OnInputRead(); });
    // After the probe's system, so a save at the end of a frame holds that frame's checks.
    m_system = m_runtime.AddSystem(FramePhase::EndOfFrame, [this] {
        for (const std::string& path : std::exchange(m_pendingSaves, {})) Save(path);
    });
}

void ReplayRecorder::OnFrame(double realSeconds) {
    m_frameSeconds = realSeconds;
}

// The frame reads its input: its times and the feeds that came before it go out together, so a
// replay feeds them in the same frame.
void ReplayRecorder::OnInputRead() {
    WriteChecks();
    double now = m_runtime.time().realtimeSinceStartup();
    if (m_start < 0.0) m_start = now;
    Write(fmt::format("at {:.17g}", now - m_start));
    Write(fmt::format("frame {:.17g} {:.17g}", m_frameSeconds, m_runtime.time().deltaTime()));
    for (const std::string& feed : m_feeds) Write(feed);
    m_feeds.clear();
}

std::string ReplayRecorder::CheckLine(const ReplayCheck& check) {
    size_t space = check.what.find(' ');
    std::string line = fmt::format("check-{} {}", check.what.substr(0, space), check.frame);
    if (space != std::string::npos) line += " " + FeedRecorder::Quote(check.what.substr(space + 1));
    if (check.position)
        line += " " + FeedRecorder::Number(check.position->x) + " " +
                FeedRecorder::Number(check.position->y) + " " +
                FeedRecorder::Number(check.position->z);
    return line;
}

void ReplayRecorder::WriteChecks() {
    for (const ReplayCheck& check : m_probe->ChecksFrom(m_checksWritten)) {
        ++m_checksWritten;
        Write(CheckLine(check));
    }
}

void ReplayRecorder::Write(const std::string& line) {
    m_text += line;
    m_text += '\n';
}

void ReplayRecorder::Stop() {
    if (!m_recording) return;
    m_recording = false;
    m_runtime.input().recorder().Stop();
    m_runtime.RemoveSystem(m_system);
    m_probe->Finish();
    WriteChecks();
}

bool ReplayRecorder::Save(const std::string& path) {
    if (m_recording) WriteChecks();
    std::string text = m_text;
    if (m_recording && !m_saveFile.empty()) text += CheckLine(m_probe->SaveCheck()) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!(out << text) || !out.flush()) {
        Log::Error("Recording {}: cannot write: {}", path, std::strerror(errno));
        return false;
    }
    Log::Info("Recording {}: {} frames written", path, m_runtime.time().frameCount());
    return true;
}

std::string ReplayRecorder::SaveAtEndOfFrame() {
    std::filesystem::path folder =
        std::filesystem::path(m_runtime.application().persistentDataPath()) / "replays";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::string path =
        (folder / fmt::format("replay-{}.script", m_runtime.time().frameCount())).string();
    m_pendingSaves.push_back(path);
    return path;
}

}  // namespace engine
